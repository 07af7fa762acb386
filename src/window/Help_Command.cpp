// The help command: opens the help file of the interface language at its contents.

#include "HtmlHelpAPI.h"
#include "TForm_Main.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"

void TForm_Main::Help2Click(TObject*) {
    if (Language == 0)
        Application->SetHelpFile("UxmarDE.chm");
    if (Language == 1)
        Application->SetHelpFile("UxmarEN.chm");
    HtmlHelp_ShowContents();
}
