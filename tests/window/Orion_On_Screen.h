#pragma once

#include <QImage>

// The real program's first frame on a screen grab of its maximised window: Orion's stars and
// the middles of its blue lines where the start view puts them, worked out from the catalogue
// (Fill_Catalogue first) for the picture panel that the grab's size gives.
struct Frame_Check {
    int Client_Top{-1};
    int Stars_Found{0}, Stars{0};
    int Lines_Found{0}, Lines{0};
    bool Complete() const {
        return Client_Top > 0 && Stars > 0 && Stars_Found == Stars && Lines > 0 &&
               Lines_Found == Lines;
    }
};

Frame_Check Check_Orion(const QImage& shot);
