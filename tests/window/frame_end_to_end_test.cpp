// The real program on an X server, with window frames that other clients state: a frame no
// window could wear, written again and again while openbox restores the window or before the
// about panel is centred on the window, and a program on the second of two X screens.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Openbox_On_X11.h"
#include "Panel_Corner.h"
#include "Uxmar_On_X11.h"
#include "X11_Look.h"
#include "X11_Session.h"

#include <QProcess>
#include <QRect>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;

// Starts the program on the session with another display name, the second screen's say.
bool Start_On_Display(const X11_Session& x11, const std::string& display, QProcess& program) {
    QProcessEnvironment environment = Program_Environment(x11);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(UXMAR_EXE));
    return program.waitForStarted(Hang_Guard_ms);
}

std::string Sides(const std::vector<std::uint32_t>& frame) {
    std::string text;
    for (std::uint32_t side : frame)
        text += (text.empty() ? "" : ",") + std::to_string(side);
    return text;
}

// Closes the program as a window manager's close box does; it ends with 0.
void Close(const X11_Session& x11, QProcess& program, xcb_window_t window) {
    x11.Ask_To_Close(window);
    if (!program.waitForFinished(Hang_Guard_ms))
        program.kill();
    program.waitForFinished(5000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Restored frames that no restored window (1024 x 807, frame included) could wear with a client
// area left, although each pair of sides fits the 1280 x 1024 screen or comes near it. Each
// would leave no client width, which the toolkit meets by unmapping the window (a height of 0
// it raises to the menu bar's).
const std::vector<std::uint32_t> Unwearable[] = {
    {640, 640, 512, 512}, // the screen's width and height: nothing left of it either
    {600, 600, 500, 500}, // fits the screen, not the window
    {1024, 0, 20, 4},     // exactly the window's width
};

// Each round starts the program maximised under openbox and restores it the first time, which
// gives it the stored outer size within the restored frame; meanwhile another client states one
// of the frames above, racing openbox's own statement of the frame. It states it a number of
// times before the restore is asked for, then until openbox has restored the window, and as many
// times again right after: the frame the program reads as it takes the restore in is that
// client's nearly always, and the last one stated is. The writes are counted, not timed: a
// sanitized program at idle priority beside busy processes took 80 s a round to work through a
// writer that wrote for as long as the program took. Frames taken unchecked lost the window in
// the first round of 74 runs out of 75, and in the second round of the other; the eight rounds
// give each frame to a few starts of the program, each at its own timing.
constexpr int Rounds = 8;
// The frame is stated in batches, each followed by a round trip, which keeps what the writer has
// sent and the server has not yet carried out small. While openbox restores the window the
// batches go on until it has, or at most so many: openbox runs at normal priority, and it took
// up to 12 of them in 16 runs.
constexpr int Frames_A_Batch = 16;
constexpr int Batches_Before = 4;
constexpr int Most_Batches_During = 64;
constexpr int Batches_After = 4;

// Another client states the frame on the window in up to `batches` batches, and no more once
// `done` holds after one.
template <typename Done>
void State_Frame(const X11_Look& writer, xcb_window_t window,
                 const std::vector<std::uint32_t>& frame, int batches, Done done) {
    for (int batch = 0; batch < batches && !done(); ++batch) {
        for (int i = 0; i < Frames_A_Batch; ++i)
            writer.Set_Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, frame);
        writer.Round_Trip();
    }
}

TEST(FrameEndToEnd, AFrameThatAnotherClientWritesDuringTheRestoreNeverTakesTheWindowAway) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"openbox"}));
    X11_Look look(x11);
    X11_Look writer(x11); // the other client, on a connection of its own
    const Openbox_On_X11 openbox(x11);
    ASSERT_TRUE(openbox.Up()) << "openbox did not start";

    for (int round = 1; round <= Rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<std::uint32_t>& frame = Unwearable[round % std::size(Unwearable)];
        QProcess program;
        ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
        const auto pid = static_cast<std::uint32_t>(program.processId());
        xcb_window_t window = 0;
        ASSERT_TRUE(Wait_For(program, [&] {
            window = look.Client_Of(pid);
            return window != 0 && look.Maximized(window) &&
                   look.Outer_Rect(window) == QRect(0, 0, Screen_W, Screen_H);
        })) << "the window did not open maximised";
        // The program has taken in the maximised window, as it has when a user restores it.
        look.Watch(window);
        ASSERT_TRUE(look.Ping_Twice(program));

        const auto never = [] { return false; };
        State_Frame(writer, window, frame, Batches_Before, never);
        look.Set_Maximized(window, false);
        State_Frame(writer, window, frame, Most_Batches_During,
                    [&] { return !look.Maximized(window); });
        const ::testing::AssertionResult restored =
            Wait_For(program, [&] { return !look.Maximized(window); });
        State_Frame(writer, window, frame, Batches_After, never);
        // The program has handled the restore and every frame stated.
        const ::testing::AssertionResult answered = look.Ping_Twice(program);

        const QRect client = look.Client_Rect(window);
        EXPECT_TRUE(restored) << "openbox did not restore the window";
        EXPECT_TRUE(answered);
        EXPECT_TRUE(look.Viewable(window) && look.Listed(window) && client.width() >= 1 &&
                    client.height() >= 1)
            << "frame " << Sides(frame) << ": the window is "
            << (look.Viewable(window) ? "" : "not ") << "mapped, "
            << (look.Listed(window) ? "" : "not ") << "listed by openbox, client area "
            << Text(client);
        Close(x11, program, window);
    }
}

TEST(FrameEndToEnd, OnTheSecondScreenTheWindowIsFoundWhereItIsAndItsFrameCheckedAgainstThatScreen) {
    X11_Session x11(Screen_W, Screen_H, 800, 600);
    END_TO_END_NEEDS(x11.Missing());
    const std::string second = x11.Display() + ".1";
    X11_Look look(second);
    QProcess program;
    ASSERT_TRUE(Start_On_Display(x11, second, program));

    // Without a window manager the program maximises its window itself, on its own screen.
    const auto pid = static_cast<std::uint32_t>(program.processId());
    xcb_window_t window = 0;
    ASSERT_TRUE(Wait_For(program, [&] {
        window = look.Client_Of(pid);
        return window != 0 && look.Maximized(window) &&
               look.Client_Rect(window) == QRect(0, 0, 800, 600);
    })) << "the window did not open maximised on the second screen";
    look.Watch(window);
    ASSERT_TRUE(look.Ping_Twice(program));

    // The test restores the window as a window manager would that keeps a window within a
    // screen smaller than its stored size: the maximised size, at another place. Only the place
    // tells the restored window from the maximised one.
    look.Set_Property(window, "_NET_WM_STATE", XCB_ATOM_ATOM, 32, {});
    const QRect restored(40, 30, 800, 600);
    look.Configure(window, restored);
    ASSERT_TRUE(Wait_For(program, [&] { return look.Client_Rect(window) == restored; }));
    ASSERT_TRUE(look.Ping_Twice(program));
    look.Configured();

    // Wider than this screen, though not than the first one nor than the stored width of 1024:
    // no frame known, and the window stays where it is.
    look.Set_Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, {700, 200, 20, 4});
    ASSERT_TRUE(look.Ping_Twice(program));
    std::string moves;
    for (const QRect& r : look.Configured())
        moves += " " + Text(r);
    EXPECT_EQ(moves, "") << "a frame wider than the screen was taken";

    // A frame that fits: the window takes the stored outer size of 1024 x 807 at the screen's
    // top-left corner, frame included.
    look.Set_Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, {1, 1, 20, 4});
    const QRect placed(1, 20, 1022, 783);
    EXPECT_TRUE(Wait_For(program,
                         [&] {
                             for (const QRect& r : look.Configured())
                                 moves += " " + Text(r);
                             return look.Client_Rect(window) == placed;
                         }))
        << "the window did not take its place within the frame; it was given" << moves;

    Close(x11, program, window);
}

// A window manager runs on the first screen alone (openbox manages the screen of its display):
// on the second nobody maximises the program's window, so the program must see that its own
// screen has none and give its window that screen's area itself.
TEST(FrameEndToEnd, AWindowManagerOnAnotherScreenLeavesTheProgramToMaximiseItself) {
    X11_Session x11(Screen_W, Screen_H, 800, 600);
    END_TO_END_NEEDS(x11.Missing({"openbox"}));
    const Openbox_On_X11 openbox(x11);
    ASSERT_TRUE(openbox.Up()) << "openbox did not start";

    const std::string second = x11.Display() + ".1";
    X11_Look look(second);
    ASSERT_FALSE(look.Window_Manager_Up()) << "openbox took the second screen as well";
    QProcess program;
    ASSERT_TRUE(Start_On_Display(x11, second, program));
    const auto pid = static_cast<std::uint32_t>(program.processId());
    xcb_window_t window = 0;
    ASSERT_TRUE(Wait_For(program, [&] { return (window = look.Client_Of(pid)) != 0; }))
        << "the window did not open on the second screen";
    // Once it answers, it has placed itself as it will stay.
    look.Watch(window);
    ASSERT_TRUE(look.Ping_Twice(program));
    EXPECT_EQ(Text(look.Client_Rect(window)), Text(QRect(0, 0, 800, 600)))
        << "the window did not take the whole of its screen";

    Close(x11, program, window);
}

TEST(FrameEndToEnd, AboutPanelIsCentredOnTheClientAreaWhenTheStoredSizeCannotWearTheFrame) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"xdotool"}));
    X11_Look look(x11);
    QProcess program;
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
    const auto pid = static_cast<std::uint32_t>(program.processId());
    xcb_window_t window = 0;
    ASSERT_TRUE(Wait_For(program, [&] {
        window = look.Client_Of(pid);
        return window != 0 && look.Client_Rect(window) == QRect(0, 0, Screen_W, Screen_H);
    }));
    // 1200 pixels across fit the screen, not the stored width of 1024: no frame is known, and
    // the outer size is the client area's, 1280 x 1024.
    look.Watch(window);
    look.Set_Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, {600, 600, 20, 4});
    ASSERT_TRUE(look.Ping_Twice(program));
    // Help menu (Alt+H), and once it is open its version entry.
    const QString id = QString::number(window);
    Run_Tool(x11, "xdotool", {"key", "--window", id, "alt+h"});
    ASSERT_TRUE(Wait_For(program, [&] { return x11.Popup_Of(pid) != 0; }))
        << "the help menu did not open";
    Run_Tool(x11, "xdotool", {"key", "v"});

    const QPoint stored((Screen_W - 345) / 2, (Screen_H - 473) / 2);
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
    Close(x11, program, window);
}

} // namespace
