// The program: the catalogue, filled beside Qt's own start-up and complete before the
// application is initialised; then the main window from its stored form, while Qt's font list
// and session bus are made ready beside it, and the message loop until the window is closed.

#include "TForm_Main.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/system/Font_Configuration.h"
#include "platform/system/Session_Bus.h"
#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"

#include <QGuiApplication>
#include <QIcon>
#include <system_error>
#include <thread>

namespace {

// Work done on a thread of its own, which is joined at the latest when this goes out of scope;
// with no thread to be had the work is done at once, in line.
class Work_Beside {
public:
    template <typename Work> explicit Work_Beside(Work work) {
        try {
            m_thread = std::thread(work);
        } catch (const std::system_error&) {
            work();
        }
    }
    Work_Beside(const Work_Beside&) = delete;
    Work_Beside& operator=(const Work_Beside&) = delete;
    ~Work_Beside() { Join(); }
    void Join() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

} // namespace

int main(int argc, char* argv[]) {
    // The catalogue, the font configuration and the black that new pictures start from need
    // nothing of Qt, and Qt spends its start-up loading its display plug-in and waiting for the
    // X server: they are prepared on a second thread meanwhile, and the program goes on only
    // once that thread is done, before the application is initialised.
    Work_Beside start_up([] {
        Fill_Catalogue();
        Load_Font_Configuration();
        Prepare_Pixel_Images();
    });
    {
        TApplication application(argc, argv);
        start_up.Join();
        // Qt reads its list of the installed fonts at the form's first font, and connects to the
        // session bus for its accessibility layer at the first control that shows a text: both
        // are done beside the icon and the form's making instead, in the order they are needed.
        Work_Beside qt_ahead([] {
            Load_Font_List();
            Connect_Session_Bus();
        });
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
