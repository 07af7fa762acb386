#pragma once

class TPanel;
class TImage;

// The two controls of the main form that the sky view draws into: the picture panel, whose size
// less its bevel is the visible picture's, and the visible picture on it. The main form carries
// them as a base, so they keep their names as its members; while a main form exists,
// Main_Sky_Picture points at its pair (there is one main form at a time).
class Sky_Picture {
public:
    TPanel* Panel_Bild{nullptr};
    TImage* Image1{nullptr};

    Sky_Picture(const Sky_Picture&) = delete;
    Sky_Picture& operator=(const Sky_Picture&) = delete;

protected:
    Sky_Picture();
    ~Sky_Picture();
};

// The picture controls of the main form of the moment; null while there is none.
extern Sky_Picture* Main_Sky_Picture;
