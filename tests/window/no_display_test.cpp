// The real program where its display cannot be opened: it says so in one line and ends with
// status 1, where Qt's X11 platform would abort.

#include "Uxmar_On_X11.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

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
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(program.waitForFinished(30000));
        // An abort or any other signal would be a crash exit, and a core dump where enabled.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError().toStdString(),
                  QString::fromLatin1(c.Line).arg(display).toStdString());
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
