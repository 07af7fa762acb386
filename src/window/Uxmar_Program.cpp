// The program: the catalogue, filled beside Qt's own start-up and complete before the
// application is initialised; then the main window from its stored form, and the message loop
// until the window is closed.

#include "TForm_Main.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/system/Font_Configuration.h"
#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"

#include <QGuiApplication>
#include <QIcon>
#include <system_error>
#include <thread>

int main(int argc, char* argv[]) {
    // The catalogue, the font configuration and the black that new pictures start from need
    // nothing of Qt, and Qt spends its start-up loading its display plug-in and waiting for the
    // X server: they are prepared on a second thread meanwhile, and the program goes on only
    // once that thread is done, before the application is initialised.
    const auto prepare = [] {
        Fill_Catalogue();
        Load_Font_Configuration();
        Prepare_Pixel_Images();
    };
    std::jthread start_up;
    try {
        start_up = std::jthread(prepare);
    } catch (const std::system_error&) {
        prepare(); // no thread to be had: the same work, before Qt's start-up
    }
    {
        TApplication application(argc, argv);
        if (start_up.joinable())
            start_up.join();
        // Qt reads its list of the installed fonts at the form's first font; it is read beside
        // the icon and the form's making instead. Should no thread be had, that first font
        // reads it as always.
        std::jthread font_list;
        try {
            font_list = std::jthread(Load_Font_List);
        } catch (const std::system_error&) {
        }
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
