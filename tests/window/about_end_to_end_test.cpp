// The real program on a bare X server: the window caption as the window system holds it, also
// for a program deeper in folders than any path; and the about panel opened from the keyboard
// and closed with its OK button.

#include "Deep_Folder.h"
#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;

int Count_Colour(const QImage& shot, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += shot.pixel(x, y) == colour;
    return n;
}

TEST(EndToEnd, CaptionReadsTheFileVersionAndTheAboutPanelOpensAndCloses) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"xdotool", "xprop"}));

    QProcess program;
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));

    std::uint32_t window = 0;
    ASSERT_TRUE(
        Wait_For(program, [&] { return (window = x11.Window_Of(program.processId())) != 0; }));
    const QString id = QString::number(window);

    // The name the window system holds, exactly: nothing appended by the toolkit.
    QString name;
    EXPECT_TRUE(Wait_For(program, [&] {
        name = Run_Tool(x11, "xprop", {"-id", id, "WM_NAME"});
        return name == QStringLiteral("WM_NAME(STRING) = \"Uxmar 1.8.0.0\"");
    })) << name.toStdString();

    int client_top = -1;
    ASSERT_TRUE(Wait_For(program, [&] { return (client_top = Client_Top(x11.Grab())) > 0; }));

    // Help menu (Alt+H, "&Hilfe"), then its version entry ("Uxmar &Versionsinformationen").
    Run_Tool(x11, "xdotool", {"key", "--window", id, "alt+h"});
    ASSERT_TRUE(Wait_For(program, [&] { return x11.Popup_Of(program.processId()) != 0; }))
        << "the help menu did not open";
    Run_Tool(x11, "xdotool", {"key", "v"});

    // Centred on the window's outer size; its OK button at 133, 416 inside it, 89 x 33.
    const QRect panel((Screen_W - 345) / 2, client_top + (Screen_H - 473) / 2, 345, 473);
    const QRect ok(panel.left() + 133, panel.top() + 416, 89, 33);
    QImage shot;
    const QRgb black = qRgb(0, 0, 0);
    const ::testing::AssertionResult shown = Wait_For(program, [&] {
        shot = x11.Grab();
        // The panel's own colour covers the black picture around the OK button (whose caption
        // may hold black pixels).
        return Count_Colour(shot, ok.adjusted(-4, -4, 4, 4), black) ==
               Count_Colour(shot, ok, black);
    });
    const QString artifacts = QStringLiteral(UXMAR_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    shot.save(artifacts + QStringLiteral("/uxmar_about_panel.png"));
    ASSERT_TRUE(shown) << "the about panel did not show";
    // Below the logo (a night-sky picture) only the grid's text is black: the panel covers the
    // picture.
    const QRect below_logo = panel.adjusted(2, 43, -2, -2);
    EXPECT_LT(Count_Colour(shot, below_logo, black), below_logo.width() * below_logo.height() / 20);

    // OK hides it: the black picture shows again where it lay.
    Run_Tool(x11, "xdotool",
             {"mousemove", QString::number(ok.center().x()), QString::number(ok.center().y()),
              "click", "1"});
    EXPECT_TRUE(Wait_For(program, [&] {
        return Count_Colour(x11.Grab(), ok.adjusted(-4, -4, 4, 4), black) > ok.width() * 10;
    })) << "the about panel did not hide";

    x11.Ask_To_Close(window);
    ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitCode(), 0);
}

// A user went down a chain of folders deeper than any path the system takes (PATH_MAX) and
// started the program there as ./uxmar: the kernel cannot tell the program's path, yet the file
// is untouched, and the caption reads the program's own file version.
TEST(EndToEnd, CaptionReadsTheFileVersionOfAProgramDeeperThanAnyPath) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"xprop"}));
    const Deep_Folder folder(5000);
    folder.Put_Copy(UXMAR_EXE, "uxmar");

    QProcess program;
    // The folder is entered by its descriptor, as no path can name it.
    const int deepest = folder.Fd();
    program.setChildProcessModifier([deepest] {
        if (::fchdir(deepest) != 0)
            ::_exit(127);
    });
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral("./uxmar")));

    // The waits only guard against a hang: a sanitized program on a busy machine has taken
    // over 18 s to its first frame.
    std::uint32_t window = 0;
    ASSERT_TRUE(
        Wait_For(program, [&] { return (window = x11.Window_Of(program.processId())) != 0; }));
    // The stored caption "Uxmar" until the activation appends the version and a space before it.
    QString name;
    EXPECT_TRUE(Wait_For(program, [&] {
        name = Run_Tool(x11, "xprop", {"-id", QString::number(window), "WM_NAME"});
        return name.startsWith(QStringLiteral("WM_NAME(STRING) = \"Uxmar "));
    })) << name.toStdString();
    EXPECT_EQ(name.toStdString(), "WM_NAME(STRING) = \"Uxmar 1.8.0.0\"");

    x11.Ask_To_Close(window);
    ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
