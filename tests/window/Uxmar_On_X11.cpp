/*
 * Builds the environment the real program and X tools run with, reads colours off screen grabs,
 * starts processes and tells how they ended. Program_Environment starts from the system
 * environment stripped of every display and platform variable. It then adds only the session's
 * DISPLAY and the xcb platform, so a child reaches only the private display. Start_On and Run_Tool
 * both use it.
 */
#include "Uxmar_On_X11.h"

#include <QProcess>

QProcessEnvironment Program_Environment(const X11_Session& x11) {
    QProcessEnvironment env = Program_Environment_Without_Display();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x11.Display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QProcessEnvironment Program_Environment_Without_Display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without WAYLAND_DISPLAY and XDG_SESSION_TYPE, nothing points Qt at another session.
    for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    // Under AddressSanitizer: the X keyboard library copies names with strndup from buffers
    // without a terminating zero, which is correct but trips the strict string check.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty()) {
        // Only the exact text "strict_string_checks=1" is changed; the other options stay as they
        // were.
        asan.replace(QStringLiteral("strict_string_checks=1"),
                     QStringLiteral("strict_string_checks=0"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    }
    return env;
}

bool Is(QRgb p, int r, int g, int b) {
    return qRed(p) == r && qGreen(p) == g && qBlue(p) == b;
}

int Client_Top(const QImage& shot) {
    // Scans column 4 from row 1 to half the height for the first black pixel under a non-black
    // one. If rows 0 to 21 are lit and row 22 is black, it returns 21, the bevel row.
    for (int y = 1; y < shot.height() / 2; ++y)
        if (Is(shot.pixel(4, y), 0, 0, 0) && !Is(shot.pixel(4, y - 1), 0, 0, 0))
            return y - 1;
    return -1;
}

QString Run_Tool(const X11_Session& x11, const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.setProcessEnvironment(Program_Environment(x11));
    p.start(tool, arguments);
    // On a timeout the output is not read and the result is empty.
    if (!p.waitForFinished(Hang_Guard_ms))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

std::string How_It_Ended(QProcess& process, const std::string& name) {
    // The zero wait lets QProcess notice an end that has already happened; a process still running
    // gives an empty text.
    if (!process.waitForFinished(0) && process.state() != QProcess::NotRunning)
        return {};
    if (process.error() == QProcess::FailedToStart)
        return name + " did not start";
    // After a crash QProcess gives the signal that ended the process as its exit code.
    if (process.exitStatus() == QProcess::CrashExit)
        return name + " crashed (signal " + std::to_string(process.exitCode()) + ")";
    return name + " ended with exit code " + std::to_string(process.exitCode());
}

bool Start_On(const X11_Session& x11, QProcess& program, const QString& exe,
              const QStringList& arguments) {
    program.setProcessEnvironment(Program_Environment(x11));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(exe, arguments);
    // Returns false when the program failed to start or did not start within Hang_Guard_ms.
    return program.waitForStarted(Hang_Guard_ms);
}
