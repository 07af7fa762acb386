#include "Draw_View.h"

#include "Draw_Lines.h"
#include "Draw_Stars.h"
#include "platform/widgets/Not_Negative.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"
#include "state/Main_Window_Globals.h"
#include "state/Sky_Picture.h"

#include <cstdint>

void Draw_View() {
    Image_Buffer[Buffer_Index]->Hide();
    // Only a resize sizes the back buffers: one left without pixels by a memory shortage then
    // tries again here (set to the size it has, a bitmap with pixels does nothing).
    TBitmap* back = Image_Buffer[Buffer_Index]->Picture()->Bitmap();
    back->SetSize(back->Width(), back->Height());
    Draw_Lines(Image_Buffer[Buffer_Index]);
    Draw_Stars(Image_Buffer[Buffer_Index]);

    // The picture's extent inside the panel's bevel.
    const int w = Not_Negative(Main_Sky_Picture->Panel_Bild->Width() - 2);
    const int h = Not_Negative(Main_Sky_Picture->Panel_Bild->Height() - 2);
    Main_Sky_Picture->Image1->Picture()->Bitmap()->SetWidth(w);
    Main_Sky_Picture->Image1->Picture()->Bitmap()->SetHeight(h);
    const TRect source = Rect(0, 0, w, h);
    const TRect dest = Rect(0, 0, w, h);
    Main_Sky_Picture->Image1->Picture()->Bitmap()->Canvas()->CopyRect(
        dest, Image_Buffer[Buffer_Index]->Canvas(), source);

    Buffer_Index = static_cast<std::uint8_t>(1 - Buffer_Index);
}
