// Closing the real program during a swing and during the damped stop, on a bare X server, with
// the swing box clicked through the X test extension (xdotool) and the window closed as a
// window manager's close box does it.

#include "End_To_End_Skip.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"

#include <QDir>
#include <QProcess>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;
// A stop draws 437 frames, each followed by a wait of at least 15 ms by the monotonic clock.
constexpr double Stop_At_Least_ms = 437 * 15;

double Ms_Since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class Swing_Close : public ::testing::Test {
protected:
    void SetUp() override {
        END_TO_END_NEEDS(x11.Missing({"xdotool"}));
        ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
        // The first frame: the picture below the menu bar, with Orion's blue lines in it.
        const auto deadline = Clock::now() + 30s;
        while (Clock::now() < deadline && program.state() == QProcess::Running) {
            const QImage shot = x11.Grab();
            client_top = Client_Top(shot);
            if (client_top > 0 && Blue_In_Picture(shot) > 100)
                break;
            client_top = -1;
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_GT(client_top, 0) << "no first frame";
        window = x11.Window_Of(program.processId());
        ASSERT_NE(window, 0u);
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
        const QRect r(1, client_top + 1, Screen_W - 246, Screen_H - client_top - 36);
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
        ASSERT_TRUE(xdotool.waitForFinished(10000));
        ASSERT_EQ(xdotool.exitCode(), 0);
    }

    // Whether the picture changes within `within`: the scene is rocking.
    bool Animating(std::chrono::milliseconds within = 5000ms) {
        const QImage first = x11.Grab().copy(Picture());
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(30ms);
            if (x11.Grab().copy(Picture()) != first)
                return true;
        }
        return false;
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
};

TEST_F(Swing_Close, CloseBoxDuringASwingEndsTheProgramWithoutAStop) {
    Click_Swing_Box();
    ASSERT_TRUE(Animating()) << "the swing did not start";
    Save(x11.Grab(), "uxmar_swinging.png");

    const auto closed = Clock::now();
    x11.Ask_To_Close(window);
    // The swing ends after the wait of its current frame; a stop would keep the program
    // running for at least 437 frames of 15 ms.
    ASSERT_TRUE(program.waitForFinished(30000));
    const double ms = Ms_Since(closed);
    std::cout << "[ uxmar    ] close during a swing to exit: " << ms << " ms\n";
    EXPECT_LT(ms, Stop_At_Least_ms);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(Swing_Close, CloseBoxDuringAStopLetsTheStopFinishFirst) {
    Click_Swing_Box();
    ASSERT_TRUE(Animating()) << "the swing did not start";
    const auto stop_clicked = Clock::now();
    Click_Swing_Box(); // unchecks the box: the damped stop
    x11.Ask_To_Close(window);

    // The window stays open and keeps rocking while the stop plays out.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(Animating(2000ms)) << "the stop did not go on after the close";
    Save(x11.Grab(), "uxmar_stopping_after_close.png");

    ASSERT_TRUE(program.waitForFinished(60000));
    const double ms = Ms_Since(stop_clicked);
    std::cout << "[ uxmar    ] stop clicked to exit, closed meanwhile: " << ms << " ms\n";
    EXPECT_GE(ms, Stop_At_Least_ms);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
