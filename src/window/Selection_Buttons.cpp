// The selection buttons: all, none and the zodiac. Each box that changes redraws through its own
// click event, and a last redraw follows even when no box changed; only that last picture is
// seen, since the window repaints after the handler has returned.

#include "TForm_Main.h"
#include "Zodiac_Set.h"
#include "platform/widgets/TCheckBox.h"
#include "state/Main_Window_Globals.h"
#include "view/Draw_View.h"

void TForm_Main::Button_AlleClick(TObject*) {
    for (int k = 1; k <= Max_Const; ++k)
        CheckBox_Const[k]->SetChecked(true);
    Draw_View();
}

void TForm_Main::Button_keineClick(TObject*) {
    for (int k = 1; k <= Max_Const; ++k)
        CheckBox_Const[k]->SetChecked(false);
    Draw_View();
}

void TForm_Main::Button_TierkreisClick(TObject*) {
    // No comparison with the old selection: a zodiac box that was checked is unchecked and
    // checked again, and each change redraws.
    for (int k = 1; k <= Max_Const; ++k)
        CheckBox_Const[k]->SetChecked(false);
    for (int k = 1; k <= Max_Const; ++k)
        if (Zodiac_Set[k])
            CheckBox_Const[k]->SetChecked(true);
    Draw_View();
}
