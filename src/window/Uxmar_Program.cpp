// The program: the catalogue first, then the application object, the main window from its
// stored form, and the message loop until the window is closed.

#include "TForm_Main.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"

#include <QGuiApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    Fill_Catalogue();
    {
        TApplication application(argc, argv);
        // The program icon, for the window and the task bar.
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/uxmar/MAINICON.png")));
        Application->Initialize();
        Application->SetHelpFile("UxmarDE.chm");
        Application->SetTitle("Uxmar");
        Application->CreateForm(Form_Main);
        Application->Run();
        // Leaving the block destroys the form with all its controls.
    }
    Free_Globals();
    return 0;
}
