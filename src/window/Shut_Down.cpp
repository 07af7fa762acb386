// The end of the program, from the File menu or the window's close box. Both stop a running
// swing; the program ends once every handler on the stack has returned to the main loop.

#include "TForm_Main.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"

void TForm_Main::Exit1Click(TObject*) {
    Stop_Swing = true;
    Application->ProcessMessages();
    Form_Main->Close();
}

void TForm_Main::FormClose(TObject*, TCloseAction&) {
    Application->ProcessMessages();
    Stop_Swing = true;
    Application->Terminate();
}
