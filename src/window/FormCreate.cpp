// Start-up of the main window: the 88 constellation boxes, German captions, the picture
// buffers, idle priority, the first selection and the first view. The window does not exist
// yet, so these redraws are never seen and use the picture centre (0, 0); the first resize
// lays the window out and draws the first visible picture.

#include "TForm_Main.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/system/Process_Priority.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"
#include "state/Main_Window_Globals.h"
#include "view/Draw_View.h"
#include "view/Rotate_Lines.h"
#include "view/Rotate_Stars.h"

#include <string>

namespace {

// Every picture of Panel_Bild starts as a black 3000 x 2000 bitmap that fills the panel once
// the window lays it out.
void Prepare_Picture(TImage* image, TPanel* panel) {
    image->SetParent(panel);
    image->SetIncrementalDisplay(false);
    image->SetStretch(true);
    image->SetLeft(0);
    image->SetTop(0);
    image->SetAlign(TAlign::alClient);
    image->SetWidth(3000);
    image->SetHeight(2000);
    // The first canvas request makes the bitmap at the control's present size.
    image->Canvas()->Brush.Color = clBlack;
    image->Canvas()->FillRect(Rect(0, 0, 3000, 2000));
}

} // namespace

void TForm_Main::FormCreate(TObject*) {
    // Restoring the maximised window puts it at the screen's top-left corner.
    SetTop(0);
    SetLeft(0);

    // Four columns of 22 boxes, numbered like the catalogue, none of them checked yet.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 22; ++j) {
            const int k = (i - 1) * 22 + j;
            auto* box = new TCheckBox(nullptr); // Panel_Rght destroys it
            CheckBox_Const[k] = box;
            box->SetParent(Panel_Rght);
            const std::string abbrev(Const_Stars[k].Abbrev.View());
            box->SetName("Checkbox_" + abbrev);
            box->SetCaption(abbrev);
            box->SetBounds((i - 1) * 56 + 28, (j - 1) * 22 + 4, 50, 20);
            box->SetVisible(true);
            box->OnClick = [this](TObject* sender) { CheckBox_ConstClick(sender); };
        }

    Opt_DeutschClick(this);
    Panel_About->Hide();

    Buffer_Index = 0;
    for (int b = 0; b <= 1; ++b) {
        Image_Buffer[b] = new TImage(this);
        Prepare_Picture(Image_Buffer[b], Panel_Bild);
    }
    Prepare_Picture(Image1, Panel_Bild);

    // A viewer in the background must not slow down the user's other work. The result does not
    // matter: at the old priority the program works just the same.
    SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS);

    CheckBox_Const[60]->SetChecked(true); // Orion; its click redraws

    TrackBar_InclChange(this);
    TrackBar_AzimChange(this);
    ScrollBar_ZoomChange(this);
    Rotate_Stars();
    Rotate_Lines();
    ScrollBar_AngleChange(this);
}

void TForm_Main::CheckBox_ConstClick(TObject*) {
    Draw_View();
}
