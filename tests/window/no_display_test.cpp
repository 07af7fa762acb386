// The real program where its display cannot be opened: it says so in one line and ends with
// status 1, where Qt's X11 platform would abort. And the probe that asks, where the display is
// there.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"
#include "platform/system/Display_Check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// A display name that no server answers: no lock file and no socket of that number (the
// end-to-end servers take the lowest free numbers).
QString Display_Without_Server() {
    for (int number = 40000; number < 41000; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    return {};
}

struct No_Display_Case {
    const char* Name;
    bool Display_Set;
    const char* Qt_Platform; // null: unset, Qt picks its default
    const char* Line;        // what the line says after the display name is filled in
};

TEST(NoDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    const QString display = Display_Without_Server();
    ASSERT_FALSE(display.isEmpty());
    const No_Display_Case cases[] = {
        {"DISPLAY names a display without a server", true, nullptr,
         "uxmar: cannot open display \"%1\"\n"},
        {"the same with Qt's X11 platform asked for", true, "xcb",
         "uxmar: cannot open display \"%1\"\n"},
        {"the same with an option for Qt's X11 platform", true, "xcb:nograb",
         "uxmar: cannot open display \"%1\"\n"},
        {"DISPLAY not set", false, nullptr, "uxmar: cannot open a display: DISPLAY is not set\n"},
    };
    for (const No_Display_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QProcessEnvironment env = Program_Environment_Without_Display();
        if (c.Display_Set)
            env.insert(QStringLiteral("DISPLAY"), display);
        if (c.Qt_Platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.Qt_Platform));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(UXMAR_EXE), {});
        ASSERT_TRUE(program.waitForStarted(Hang_Guard_ms));
        ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms));
        // An abort or any other signal would be a crash exit, and a core dump where enabled.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError().toStdString(),
                  QString::fromLatin1(c.Line).arg(display).toStdString());
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// Sets an environment variable for the scope, and restores it on every way out.
class Scoped_Env {
public:
    Scoped_Env(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Scoped_Env() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    Scoped_Env(const Scoped_Env&) = delete;
    Scoped_Env& operator=(const Scoped_Env&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The process's open sockets, counted in /proc, where the kernel names them "socket:[inode]":
// the probe's connection shows nowhere else.
int Open_Sockets() {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::System))
        count += fd.symLinkTarget().contains(QStringLiteral("socket:"));
    return count;
}

// An X server resets when its last client leaves and drops the connections that come meanwhile
// (on a bare Xvfb, about half of those made right after a lone probe had closed). So the probe
// keeps its connection until it is let go, after Qt has connected.
TEST(DisplayProbe, HoldsItsConnectionUntilLetGo) {
    X11_Session x11(320, 240);
    END_TO_END_NEEDS(x11.Missing());
    const Scoped_Env display("DISPLAY", x11.Display());
    const Scoped_Env platform("QT_QPA_PLATFORM", "xcb");
    const int before = Open_Sockets();
    {
        const Display_Probe probe;
        EXPECT_EQ(probe.Failure(), "");
        EXPECT_EQ(Open_Sockets(), before + 1);
    }
    EXPECT_EQ(Open_Sockets(), before);
}

} // namespace
