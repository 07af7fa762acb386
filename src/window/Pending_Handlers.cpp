// Handlers that the stored form binds and whose behaviour is not built yet: mouse steering, the
// selection buttons, the swing, the help command and the about panel. Each does nothing until
// its own file replaces it here.

#include "TForm_Main.h"

void TForm_Main::Image1MouseMove(TObject*, TShiftState, int, int) {}

void TForm_Main::FormMouseWheel(TObject*, TShiftState, int, const TPoint&, bool& Handled) {
    Handled = false;
}

void TForm_Main::Button_AlleClick(TObject*) {}
void TForm_Main::Button_keineClick(TObject*) {}
void TForm_Main::Button_TierkreisClick(TObject*) {}

void TForm_Main::CheckBox_Swing1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
