// The real program on an X server, as a user starts it: with options on its command line, from
// a folder whose name is no UTF-8, and under a window manager that maximises, frames and
// restores it.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Openbox_On_X11.h"
#include "Orion_On_Screen.h"
#include "Panel_Corner.h"
#include "Uxmar_On_X11.h"
#include "X11_Look.h"
#include "X11_Session.h"
#include "catalogue/Uxmar_Unit_Variables.h"

#include <QDir>
#include <QProcess>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;

void Save_Artifact(const QImage& shot, const char* name) {
    const QString artifacts = QStringLiteral(UXMAR_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    shot.save(artifacts + QStringLiteral("/") + QString::fromLatin1(name));
}

// Runs the program with the arguments until the screen shows what `expected` looks for, and
// closes it; the last screen it saw, and in `reached` whether that was the one looked for (else
// why not). The wait only guards against a hang: a sanitized program on a busy machine has taken
// over 20 s to its first frame.
template <typename Expected>
QImage Screen_Of_A_Run(const X11_Session& x11, const QStringList& arguments, Expected expected,
                       ::testing::AssertionResult& reached) {
    reached = ::testing::AssertionFailure() << "the program did not start";
    QProcess program;
    if (!Start_On(x11, program, QStringLiteral(UXMAR_EXE), arguments))
        return {};
    QImage shot;
    reached = Wait_For(program, [&] {
        shot = x11.Grab();
        return expected(shot);
    });
    const std::uint32_t window = x11.Window_Of(program.processId());
    if (window)
        x11.Ask_To_Close(window);
    if (!program.waitForFinished(Hang_Guard_ms))
        program.kill();
    program.waitForFinished(5000);
    return shot;
}

int Differing_Pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

TEST(EndToEnd, OptionsOnTheCommandLineChangeNothing) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing());
    Fill_Catalogue();
    // Without options: the first frame, Orion where the start view puts it on the maximised
    // window.
    ::testing::AssertionResult reached(false);
    const QImage plain = Screen_Of_A_Run(
        x11, {}, [](const QImage& shot) { return Check_Orion(shot).Complete(); }, reached);
    Free_Globals();
    Save_Artifact(plain, "uxmar_without_options.png");
    ASSERT_TRUE(reached) << "no first frame without options";
    // Qt's own options would mirror the window, widen its font or set its style; the program
    // reads no command line, so it comes to look exactly the same.
    const QImage with_options = Screen_Of_A_Run(
        x11, {QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("Windows")},
        [&](const QImage& shot) { return shot == plain; }, reached);
    Save_Artifact(with_options, "uxmar_with_options.png");
    EXPECT_TRUE(reached) << Differing_Pixels(plain, with_options)
                         << " pixels differ from the run without options";
}

// A started process outside QProcess, whose program path QString could not carry.
class Spawned {
public:
    Spawned(const std::string& program, const QProcessEnvironment& environment) {
        std::vector<std::string> env;
        for (const QString& e : environment.toStringList())
            env.push_back(e.toLocal8Bit().toStdString());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~Spawned() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_pid; }
    // As a wait watches it for its end.
    Watched_Process Watched() {
        return {[this] { return How_It_Ended(); }, "the program"};
    }
    // The exit code once it has ended within the time, else -1.
    int Wait(int seconds) {
        if (!Wait_For([&] { return !How_It_Ended().empty(); }, seconds))
            return -1;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

private:
    // Empty while it runs, else how it ended.
    std::string How_It_Ended() {
        if (!m_ended && m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        if (!m_ended)
            return {};
        return WIFEXITED(m_status)
                   ? "the program ended with exit code " + std::to_string(WEXITSTATUS(m_status))
                   : "the program crashed (signal " + std::to_string(WTERMSIG(m_status)) + ")";
    }

    pid_t m_pid{0};
    bool m_ended{false};
    int m_status{0};
};

// A text property of a window, through a connection of its own.
std::string Text_Property(const X11_Session& x11, std::uint32_t window, const char* name) {
    xcb_connection_t* c = xcb_connect(x11.Display().c_str(), nullptr);
    std::string text;
    if (!xcb_connection_has_error(c)) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        if (atom) {
            xcb_get_property_reply_t* value = xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr);
            if (value)
                text.assign(static_cast<const char*>(xcb_get_property_value(value)),
                            static_cast<std::size_t>(xcb_get_property_value_length(value)));
            std::free(value);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return text;
}

TEST(EndToEnd, CaptionReadsTheVersionOfAProgramInAFolderWhoseNameIsNoUtf8) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing());
    std::string base = (std::filesystem::temp_directory_path() / "uxmar-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const std::filesystem::path folder = std::filesystem::path(base) / "sterne-\xFF\xFE";
    std::filesystem::create_directory(folder);
    const std::filesystem::path copy = folder / "uxmar";
    std::filesystem::copy_file(UXMAR_EXE, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    {
        Spawned program(copy.string(), Program_Environment(x11));
        ASSERT_GT(program.Pid(), 0);
        std::uint32_t window = 0;
        ASSERT_TRUE(Wait_For(program.Watched(),
                             [&] { return (window = x11.Window_Of(program.Pid())) != 0; }));
        std::string caption;
        EXPECT_TRUE(Wait_For(program.Watched(), [&] {
            return (caption = Text_Property(x11, window, "WM_NAME")) == "Uxmar 1.8.0.0";
        })) << caption;
        x11.Ask_To_Close(window);
        EXPECT_EQ(program.Wait(Hang_Guard_s), 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

// Whether the window comes to the state and its outer rectangle to the expected one while the
// program runs; the rectangle it has then in `outer`.
::testing::AssertionResult Outer_Comes_To(QProcess& program, const X11_Look& look, xcb_window_t w,
                                          bool maximized, const QRect& expected, QRect& outer) {
    return Wait_For(program, [&] {
        outer = look.Outer_Rect(w);
        return look.Maximized(w) == maximized && outer == expected;
    });
}

// Openbox on the session, then the program, until its window stands maximised and framed.
void Start_Maximised_Under_Openbox(X11_Session& x11, X11_Look& look, const Openbox_On_X11& openbox,
                                   QProcess& program, xcb_window_t& window) {
    ASSERT_TRUE(openbox.Up()) << "openbox did not start";
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
    ASSERT_TRUE(Wait_For(program, [&] {
        window = look.Client_Of(static_cast<std::uint32_t>(program.processId()));
        return window != 0 && look.Maximized(window) && look.Outer_Rect(window).isValid();
    })) << "the window did not open maximised";
}

TEST(EndToEnd, RestoringUnderAWindowManagerGivesTheStoredOuterSize) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"openbox"}));
    X11_Look look(x11);
    const Openbox_On_X11 openbox(x11);
    QProcess program;
    xcb_window_t window = 0;
    Start_Maximised_Under_Openbox(x11, look, openbox, program, window);
    if (::testing::Test::HasFatalFailure())
        return;
    const QRect screen(0, 0, Screen_W, Screen_H);
    QRect outer;
    ASSERT_TRUE(Outer_Comes_To(program, look, window, true, screen, outer)) << Text(outer);
    // The user restores the window once it shows its picture: the program has then taken in the
    // maximised size and drawn Orion for it.
    Fill_Catalogue();
    const auto picture_drawn = [&] {
        return Check_Orion(x11.Grab().copy(look.Client_Rect(window))).Complete();
    };
    ASSERT_TRUE(Wait_For(program, picture_drawn)) << "no first frame in the maximised window";

    // Restored, the window lies at the screen's top-left corner with the stored size of 1024 x
    // 807, frame and title bar included; maximised and restored again, the same.
    for (int round = 1; round <= 2; ++round) {
        look.Set_Maximized(window, false);
        ASSERT_TRUE(Outer_Comes_To(program, look, window, false, QRect(0, 0, 1024, 807), outer))
            << "round " << round << ": " << Text(outer) << ", client area "
            << look.Client_Rect(window).width() << "x" << look.Client_Rect(window).height();
        if (round == 1)
            Save_Artifact(x11.Grab(), "uxmar_restored_under_openbox.png");
        look.Set_Maximized(window, true);
        ASSERT_TRUE(Outer_Comes_To(program, look, window, true, screen, outer))
            << "round " << round << ": " << Text(outer);
        ASSERT_TRUE(Wait_For(program, picture_drawn))
            << "round " << round << ": no picture maximised";
    }
    Free_Globals();

    x11.Ask_To_Close(window);
    EXPECT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitCode(), 0);
}

// The frame extents as the tests write them: left, right, top, bottom.
struct Extents_Case {
    const char* What;
    xcb_atom_t Type;
    std::uint8_t Format;
    std::vector<std::uint32_t> Values;
};

TEST(EndToEnd, FrameExtentsNoWindowManagerCouldMeanCountAsNoFrameAtTheRestore) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing());
    X11_Look look(x11);
    QProcess program;
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
    const auto pid = static_cast<std::uint32_t>(program.processId());
    xcb_window_t window = 0;
    ASSERT_TRUE(Wait_For(program, [&] {
        window = look.Client_Of(pid);
        return window != 0 && look.Maximized(window) &&
               look.Client_Rect(window) == QRect(0, 0, Screen_W, Screen_H);
    })) << "the window did not open maximised";
    // The program has taken the maximised window in, as it has by the time a user restores it.
    look.Watch(window);
    ASSERT_TRUE(look.Ping_Twice(program));

    // The test restores the window as a window manager would: the state without maximised,
    // and the stored outer size given back as the client size, as long as no frame is known.
    look.Set_Property(window, "_NET_WM_STATE", XCB_ATOM_ATOM, 32, {});
    const QRect restored(0, 0, 1024, 807);
    look.Configure(window, restored);
    ASSERT_TRUE(Wait_For(program, [&] { return look.Client_Rect(window) == restored; }));
    ASSERT_TRUE(look.Ping_Twice(program));
    look.Configured();

    // Each of these counts as no frame known, so the program leaves the window where it is.
    const std::uint32_t all = 0xFFFFFFFF, most = 0x7FFFFFFF, least = 0x80000000;
    const Extents_Case hostile[] = {
        {"2^31 - 1 on each side", XCB_ATOM_CARDINAL, 32, {most, most, most, most}},
        {"2^32 - 1 on each side", XCB_ATOM_CARDINAL, 32, {all, all, all, all}},
        {"2^31 on the left", XCB_ATOM_CARDINAL, 32, {least, 0, 0, 0}},
        {"wider than the screen", XCB_ATOM_CARDINAL, 32, {700, 581, 20, 4}},
        {"taller than the screen", XCB_ATOM_CARDINAL, 32, {1, 1, 1000, 25}},
        {"not of type CARDINAL", XCB_ATOM_INTEGER, 32, {1, 1, 20, 4}},
        {"of format 16", XCB_ATOM_CARDINAL, 16, {1, 1, 20, 4, 0, 0, 0, 0}},
        {"three values", XCB_ATOM_CARDINAL, 32, {1, 1, 20}},
        {"2^32 - 1 and 2 across, 1 in 32 bits", XCB_ATOM_CARDINAL, 32, {all, 2, 20, 4}},
        {"wider than the restored window", XCB_ATOM_CARDINAL, 32, {600, 600, 20, 4}},
        {"as wide as the restored window", XCB_ATOM_CARDINAL, 32, {1024, 0, 20, 4}},
        {"taller than the restored window", XCB_ATOM_CARDINAL, 32, {1, 1, 500, 400}},
    };
    for (const Extents_Case& c : hostile) {
        look.Set_Property(window, "_NET_FRAME_EXTENTS", c.Type, c.Format, c.Values);
        ASSERT_TRUE(look.Ping_Twice(program)) << c.What;
        std::string moves;
        for (const QRect& r : look.Configured())
            moves += " " + Text(r);
        EXPECT_EQ(moves, "") << c.What;
        EXPECT_TRUE(look.Viewable(window)) << c.What << ": the window was unmapped";
    }
    // A frame that fits: the window now takes the stored outer size, frame included.
    look.Set_Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, {1, 1, 20, 4});
    const QRect placed(1, 20, 1022, 783);
    EXPECT_TRUE(Wait_For(program, [&] {
        const std::vector<QRect> moves = look.Configured();
        return std::find(moves.begin(), moves.end(), placed) != moves.end();
    })) << "the window did not take its place within the frame";

    x11.Ask_To_Close(window);
    EXPECT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(EndToEnd, AboutPanelAfterTheFirstRestoreUnderAWindowManagerIsCentredOnTheOuterSize) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"openbox", "xdotool"}));
    X11_Look look(x11);
    const Openbox_On_X11 openbox(x11);
    QProcess program;
    xcb_window_t window = 0;
    Start_Maximised_Under_Openbox(x11, look, openbox, program, window);
    if (::testing::Test::HasFatalFailure())
        return;
    // The program has taken the maximised window in (the first restore comes after that, as
    // a user's would) and then the restored one, frame and all.
    ASSERT_TRUE(Wait_For(
        program, [&] { return look.Outer_Rect(window) == QRect(0, 0, Screen_W, Screen_H); }));
    look.Watch(window);
    ASSERT_TRUE(look.Ping_Twice(program));
    look.Set_Maximized(window, false);
    ASSERT_TRUE(Wait_For(program, [&] {
        return !look.Maximized(window) && look.Outer_Rect(window) == QRect(0, 0, 1024, 807);
    })) << Text(look.Outer_Rect(window));
    ASSERT_TRUE(look.Ping_Twice(program));

    // Help menu (Alt+H, "&Hilfe"), then its version entry ("Uxmar &Versionsinformationen").
    const QString id = QString::number(window);
    Run_Tool(x11, "xdotool", {"key", "--window", id, "alt+h"});
    ASSERT_TRUE(Wait_For(program, [&] { return x11.Popup_Of(program.processId()) != 0; }))
        << "the help menu did not open";
    Run_Tool(x11, "xdotool", {"key", "v"});

    // The form's client area begins below the menu bar, where the picture panel's bevel is the
    // row above the black picture. An outer size of 1024 x 807 puts the 345 x 473 panel at
    // (1024 - 345) div 2, (807 - 473) div 2 in it.
    const QRect client = look.Client_Rect(window);
    QImage shot;
    int form_top = -1;
    QPoint corner;
    const QPoint stored(339, 167);
    const ::testing::AssertionResult settled = Wait_For(program, [&] {
        shot = x11.Grab();
        form_top = -1;
        for (int y = client.top() + 1; y < client.bottom() && form_top < 0; ++y)
            if (Is(shot.pixel(client.left() + 4, y), 0, 0, 0))
                form_top = y - 1;
        if (form_top < 0)
            return false;
        corner = Panel_Corner(shot, QPoint(client.left(), form_top) + stored);
        return corner == QPoint(client.left(), form_top) + stored;
    });
    Save_Artifact(shot, "uxmar_about_panel_after_restore_under_openbox.png");
    ASSERT_GT(form_top, 0);
    EXPECT_TRUE(settled) << "the panel stands at client " << corner.x() - client.left() << ","
                         << corner.y() - form_top << ", not at 339,167";

    x11.Ask_To_Close(window);
    EXPECT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(EndToEnd, AboutPanelIsCentredOnAFrameThatCameWithoutAMove) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"xdotool"}));
    X11_Look look(x11);
    QProcess program;
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
    xcb_window_t window = 0;
    ASSERT_TRUE(Wait_For(program, [&] {
        window = look.Client_Of(static_cast<std::uint32_t>(program.processId()));
        return window != 0 && look.Client_Rect(window) == QRect(0, 0, Screen_W, Screen_H);
    }));
    // A frame stated after the window's last move: the outer size is 1282 x 1048 from then on.
    look.Watch(window);
    look.Set_Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, {1, 1, 20, 4});
    ASSERT_TRUE(look.Ping_Twice(program));
    Run_Tool(x11, "xdotool", {"key", "--window", QString::number(window), "alt+h"});
    ASSERT_TRUE(Wait_For(program, [&] { return x11.Popup_Of(program.processId()) != 0; }))
        << "the help menu did not open";
    Run_Tool(x11, "xdotool", {"key", "v"});

    const QPoint stored((1282 - 345) / 2, (1048 - 473) / 2);
    QImage shot;
    int form_top = -1;
    QPoint corner;
    const ::testing::AssertionResult placed = Wait_For(program, [&] {
        shot = x11.Grab();
        form_top = Client_Top(shot);
        corner = Panel_Corner(shot, QPoint(0, form_top) + stored);
        return form_top > 0 && corner == QPoint(0, form_top) + stored;
    });
    EXPECT_TRUE(placed) << "the panel stands at client " << corner.x() << ","
                        << corner.y() - form_top << ", not at " << stored.x() << "," << stored.y();
    x11.Ask_To_Close(window);
    EXPECT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
