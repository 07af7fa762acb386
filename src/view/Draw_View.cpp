#include "Draw_View.h"

#include "Draw_Lines.h"
#include "Draw_Stars.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"
#include "state/Main_Window_Globals.h"
#include "state/Sky_Picture.h"

#include <cstdint>

namespace {
// The picture's extent inside the panel's bevel. A panel narrower or lower than the bevel gives
// an empty picture rather than a negative size.
int Inside_Bevel(int panel_extent) {
    return panel_extent > 2 ? panel_extent - 2 : 0;
}
} // namespace

void Draw_View() {
    Image_Buffer[Buffer_Index]->Hide();
    Draw_Lines(Image_Buffer[Buffer_Index]);
    Draw_Stars(Image_Buffer[Buffer_Index]);

    const int w = Inside_Bevel(Main_Sky_Picture->Panel_Bild->Width());
    const int h = Inside_Bevel(Main_Sky_Picture->Panel_Bild->Height());
    Main_Sky_Picture->Image1->Picture()->Bitmap()->SetWidth(w);
    Main_Sky_Picture->Image1->Picture()->Bitmap()->SetHeight(h);
    const TRect source = Rect(0, 0, w, h);
    const TRect dest = Rect(0, 0, w, h);
    Main_Sky_Picture->Image1->Picture()->Bitmap()->Canvas()->CopyRect(
        dest, Image_Buffer[Buffer_Index]->Canvas(), source);

    Buffer_Index = static_cast<std::uint8_t>(1 - Buffer_Index);
}
