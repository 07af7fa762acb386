// The program: the catalogue, filled beside Qt's own start-up and complete before the
// application is initialised; a display that does not open, said in one line; Qt's font list,
// read beside the icon; then the main window from its stored form, and the message loop until
// the window is closed.

#include "TForm_Main.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/system/Display_Check.h"
#include "platform/system/Font_Configuration.h"
#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"

#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
#include <optional>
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
    // Qt would abort, leaving a core dump, where its platform cannot open the display.
    std::optional<Display_Probe> display(std::in_place);
    if (!display->Failure().empty()) {
        start_up.Join();
        std::fprintf(stderr, "uxmar: %s\n", display->Failure().c_str());
        return 1;
    }
    {
        TApplication application(argc, argv);
        display.reset(); // Qt holds its own connection now.
        start_up.Join();
        // Qt reads its list of the installed fonts at the form's first font; it is read beside
        // the icon instead, and is complete before the form is made.
        Work_Beside font_list(Load_Font_List);
        // The program icon, for the window and the task bar.
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/uxmar/MAINICON.png")));
        Application->Initialize();
        Application->SetHelpFile("UxmarDE.chm");
        Application->SetTitle("Uxmar");
        font_list.Join();
        Application->CreateForm(Form_Main);
        Application->Run();
        // Leaving the block destroys the form with all its controls.
    }
    Free_Globals();
    return 0;
}
