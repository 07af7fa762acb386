// The layout at every change of the window's size: dock the three panels anew, fit the few
// controls that follow the size, size the buffers to the picture, centre the projection, and
// recompute and redraw the view.

#include "TForm_Main.h"
#include "platform/widgets/Not_Negative.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TTrackBar.h"
#include "state/Main_Window_Globals.h"
#include "state/View_State.h"

void TForm_Main::FormResize(TObject*) {
    Panel_Bild->SetAlign(TAlign::alNone);
    Panel_Rght->SetAlign(TAlign::alNone);
    Panel_Bttm->SetAlign(TAlign::alNone);
    Panel_Bttm->SetAlign(TAlign::alBottom);
    Panel_Rght->SetAlign(TAlign::alRight);
    Panel_Bild->SetAlign(TAlign::alClient);
    // Qt paints every widget through the window's back buffer, so the picture panel is double
    // buffered already and cannot flicker.

    // A window lower or narrower than the controls need leaves them empty, never negative.
    TrackBar_Incl->SetHeight(Not_Negative(Panel_Rght->Height() - 25));
    Label_Incl->SetTop(Panel_Rght->Height() - 15);
    TrackBar_Azim->SetLeft(4);
    TrackBar_Azim->SetWidth(Not_Negative(Panel_Bild->Width() - 40));
    Label_Azim->SetLeft(Panel_Bild->Width() - 15);
    Button_Heliozentrisch->SetTop(TrackBar_Azim->Top() + 14);
    Button_Heliozentrisch->SetLeft(Panel_Bild->Width() + 50);

    // The picture inside the panel's bevel; a window too small for it leaves an empty picture.
    const int picture_width = Not_Negative(Panel_Bild->Width() - 2);
    const int picture_height = Not_Negative(Panel_Bild->Height() - 2);
    // Both sides at once: the same bitmap as setting the width and then the height, without
    // making and filling one of the intermediate size first.
    for (TImage* buffer : Image_Buffer)
        buffer->Picture()->Bitmap()->SetSize(picture_width, picture_height);

    Center_X = Panel_Bild->Width() / 2;
    Center_Y = Panel_Bild->Height() / 2;

    TrackBar_AzimChange(this);
    TrackBar_InclChange(this);
    ScrollBar_ZoomChange(this);
}
