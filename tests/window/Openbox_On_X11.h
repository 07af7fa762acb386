#pragma once

#include "Hang_Guard.h"
#include "Uxmar_On_X11.h"
#include "X11_Look.h"
#include "X11_Session.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Openbox managing the session's first screen for the object's life. Up() once it has taken the
// screen: it names its check window on the root then.
class Openbox_On_X11 {
public:
    explicit Openbox_On_X11(const X11_Session& x11) {
        m_process.setProcessEnvironment(Program_Environment(x11));
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("openbox")),
                        {QStringLiteral("--sm-disable")});
        const X11_Look look(x11);
        m_up = m_process.waitForStarted(Hang_Guard_ms) &&
               Wait_For([&] { return look.Window_Manager_Up(); });
    }
    ~Openbox_On_X11() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    Openbox_On_X11(const Openbox_On_X11&) = delete;
    Openbox_On_X11& operator=(const Openbox_On_X11&) = delete;

    bool Up() const { return m_up; }

private:
    QProcess m_process;
    bool m_up{false};
};
