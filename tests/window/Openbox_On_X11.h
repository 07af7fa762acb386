#pragma once

#include "Hang_Guard.h"
#include "Uxmar_On_X11.h"
#include "X11_Look.h"
#include "X11_Session.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Openbox managing the session's first screen for the object's life. Up() once it has taken the
// screen: it names its check window on the root then. Its start is given up at once when it ends
// meanwhile, and Up() says how it ended.
class Openbox_On_X11 {
public:
    explicit Openbox_On_X11(const X11_Session& x11) {
        m_process.setProcessEnvironment(Program_Environment(x11));
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("openbox")),
                        {QStringLiteral("--sm-disable")});
        const X11_Look look(x11);
        m_up = Wait_For(Watched_Process(m_process, "openbox"),
                        [&] { return look.Window_Manager_Up(); });
    }
    ~Openbox_On_X11() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    Openbox_On_X11(const Openbox_On_X11&) = delete;
    Openbox_On_X11& operator=(const Openbox_On_X11&) = delete;

    // Whether it took the screen; when not, why not.
    const ::testing::AssertionResult& Up() const { return m_up; }

private:
    QProcess m_process;
    ::testing::AssertionResult m_up{false};
};
