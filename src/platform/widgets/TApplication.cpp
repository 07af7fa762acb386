#include "TApplication.h"

#include "TForm.h"
#include "platform/system/Running_Program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPixmapCache>
#include <optional>

TApplication* Application = nullptr;

namespace {
// The posted request to end the message loop; whichever dispatch delivers it marks the
// application.
const QEvent::Type Terminate_Request = static_cast<QEvent::Type>(QEvent::registerEventType());
constexpr int Style_Cache_KB = 1024;
} // namespace

struct TApplication::Impl {
    Impl(int argc, char** argv, bool& terminated) : receiver(terminated) {
        // The program reads no command line: Qt sees the program's name alone, so options
        // such as -reverse or -platform change nothing (Qt's environment variables still
        // work). A test program may already run its own Qt application; use that one then.
        if (argc > 0 && argv && argv[0])
            qt_argv[0] = argv[0];
        else
            qt_argc = 0;
        if (!QCoreApplication::instance())
            app.emplace(qt_argc, qt_argv);
    }
    // Qt keeps both for the application's lifetime.
    int qt_argc{1};
    char* qt_argv[2]{nullptr, nullptr};
    std::optional<QApplication> app;
    struct Receiver : QObject {
        explicit Receiver(bool& flag) : terminated(flag) {}
        bool event(QEvent* e) override {
            if (e->type() != Terminate_Request)
                return QObject::event(e);
            terminated = true;
            return true;
        }
        bool& terminated;
    } receiver;
};

TApplication::TApplication(int& argc, char** argv) : m_impl(new Impl(argc, argv, m_terminated)) {
    Application = this;
}

TApplication::~TApplication() {
    // Forms and other owned components go while the Qt application still exists.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    if (Application == this)
        Application = nullptr;
    delete m_impl;
}

void TApplication::Initialize() {
    // The style keeps what it drew of track bars, scroll bars and buttons, a picture for every
    // size they have had, up to 10 MB by default; a window resized often would hold on to all
    // of it. The pictures of the present sizes fit in much less.
    QPixmapCache::setCacheLimit(Style_Cache_KB);
}

void TApplication::SetTitle(const std::string& title) {
    m_title = title;
    // Not the display name: Qt would append that to every window caption.
    QCoreApplication::setApplicationName(QString::fromLatin1(title.c_str()));
}

std::string TApplication::ExeName() const {
    // The path as the bytes the system holds: a folder name that is not in the locale's
    // encoding would not survive the way through QString. A path too long to be told could not
    // be opened either; the running image can, where Qt would guess from the command line.
    std::string name = Running_Program_Name();
    if (!name.empty())
        return name;
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

void TApplication::Form_Created(TForm* form) {
    if (!m_main_form)
        m_main_form = form;
    form->Load_Stored_Form();
    if (form->OnCreate)
        form->OnCreate(form);
}

void TApplication::Run() {
    if (m_main_form)
        m_main_form->Show_Maximized();
    // Block for events rather than poll, so that an idle program uses no processor time.
    while (!m_terminated)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
    QCoreApplication::postEvent(&m_impl->receiver, new QEvent(Terminate_Request));
}
