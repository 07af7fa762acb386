// Closing the real program during a swing and during the damped stop, on a bare X server, with
// the swing box clicked through the X test extension (xdotool) and the window closed as a
// window manager's close box does it. Whether a stop played out is told by the frames the
// program drew, as the X server counted them, not by the time it took: the program runs at idle
// priority, and on a busy machine a frame may take any time.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Program_Watch.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;
// A stop draws 437 frames: its amplitude starts at 0.04 and shrinks by 1 % a frame down to
// 0.0005.
constexpr long Stop_Frames = 437;
// What a close during a swing may let through once the program has read it: the frame it is
// drawing then, which it may still put on the screen. A frame goes there in one drawing request,
// which the X server reports once: a stop's 437 frames came as 438 to 441 reports, the last few
// its return to the centre, and each frame a planted fault drew after the close added one.
constexpr long Frames_After_The_Close = 1;

class Swing_Close : public ::testing::Test {
protected:
    void SetUp() override {
        END_TO_END_NEEDS(x11.Missing({"xdotool"}));
        ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
        // The first frame: the picture below the menu bar, with Orion's blue lines in it.
        ASSERT_TRUE(Wait_For(program, [&] {
            const QImage shot = x11.Grab();
            client_top = Client_Top(shot);
            return client_top > 0 && Blue_In_Picture(shot) > 100;
        })) << "no first frame";
        window = x11.Window_Of(program.processId());
        ASSERT_NE(window, 0u);
        watch = std::make_unique<Program_Watch>(x11, window, Picture());
        ASSERT_EQ(watch->Failure(), "");
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    QRect Picture() const {
        return {1, client_top + 1, Screen_W - 246, Screen_H - client_top - 36};
    }
    int Blue_In_Picture(const QImage& shot) const {
        int n = 0;
        const QRect r = Picture();
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                n += Is(shot.pixel(x, y), 0, 0, 255);
        return n;
    }

    // A left click on the swing box, at the stored place on the right-hand panel.
    void Click_Swing_Box() {
        const int x = Screen_W - 244 + 31 + 8, y = client_top + 663 + 10;
        QProcess xdotool;
        xdotool.setProcessEnvironment(Program_Environment(x11));
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                       QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(xdotool.waitForFinished(Hang_Guard_ms));
        ASSERT_EQ(xdotool.exitCode(), 0);
    }

    // The swing box clicked until the picture is being redrawn frame after frame: the scene rocks.
    void Start_Swing() {
        watch->Restart_Frames();
        Click_Swing_Box();
        ASSERT_TRUE(Wait_For(program, [&] { return watch->Frames() >= 3; }))
            << "the picture did not rock";
    }

    void Save(const QImage& shot, const char* name) {
        const QString artifacts = QStringLiteral(UXMAR_ARTIFACTS_DIR);
        QDir().mkpath(artifacts);
        shot.save(artifacts + QStringLiteral("/") + QString::fromLatin1(name));
    }

    X11_Session x11{Screen_W, Screen_H};
    QProcess program;
    int client_top{-1};
    std::uint32_t window{0};
    std::unique_ptr<Program_Watch> watch;
};

TEST_F(Swing_Close, CloseBoxDuringASwingEndsTheProgramWithoutAStop) {
    Start_Swing();
    Save(x11.Grab(), "uxmar_swinging.png");

    watch->Ask_To_Close_And_Count_After();
    // The swing ends after the wait of its current frame; a stop would draw its frames first.
    ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms))
        << "still running after " << watch->Frames() << " frames";
    const long frames = watch->Frames();
    std::cout << "[ uxmar    ] frames drawn after the close during a swing was read: " << frames
              << "\n";
    EXPECT_LE(frames, Frames_After_The_Close)
        << (watch->Close_Read() ? "counted from the program's answer to the ping after the close"
                                : "counted from the close on: the program never answered the "
                                  "ping after it");
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(Swing_Close, CloseBoxDuringAStopLetsTheStopFinishFirst) {
    Start_Swing();
    watch->Restart_Frames();
    Click_Swing_Box(); // unchecks the box: the damped stop
    x11.Ask_To_Close(window);

    // The program has taken the close in while the stop had drawn a few of its frames, and
    // still runs.
    ASSERT_TRUE(watch->Ping_Twice(program));
    const long by_close = watch->Frames();
    EXPECT_LT(by_close, Stop_Frames);
    EXPECT_EQ(How_It_Ended(program), "");
    Save(x11.Grab(), "uxmar_stopping_after_close.png");

    // Then the stop plays out before the program ends.
    ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms))
        << "still running after " << watch->Frames() << " frames";
    const long frames = watch->Frames();
    std::cout << "[ uxmar    ] frames drawn from the stop's click to the end, closed meanwhile: "
              << frames << " (" << by_close << " by the close)\n";
    // A frame whose whole wait passed while the program was not running (a busy machine) is
    // never put on the screen: the next one replaces it. A stop cut short by the close would
    // end with about the frames it had drawn by the close.
    EXPECT_GE(frames, Stop_Frames * 9 / 10);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
