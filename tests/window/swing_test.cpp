// The swing box on the real main window, clicked with the mouse while the swing runs on a clock
// the test advances: every frame's angle, the damped stop of 437 frames and its return to angle
// 0, nested calls, the space bar, closing, the wrap of the counter and the nesting bound.

#include "Interaction_Fixture.h"
#include "Scripted_Clock.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TScrollBar.h"
#include "state/View_State.h"
#include "window/Swing.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <climits>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>

namespace {

using Scripted_Clock::At_Frame;
using Scripted_Clock::Frame;

constexpr int Stop_Frames = 437;

// The angle of a frame: the phase from the counter in extended precision, stored as a double.
double Angle(std::int32_t counter, long double amplitude) {
    return static_cast<double>(std::sin(static_cast<long double>(counter) / 50) * amplitude);
}

// The amplitude of the k-th frame of a stop (k from 1), rounded to a double at every step.
double Stop_Amplitude(int k) {
    double a = 0.04;
    for (int i = 1; i < k; ++i)
        a = static_cast<double>(a * 0.99L);
    return a;
}

class Swing : public Interaction {
protected:
    void SetUp() override {
        Interaction::SetUp();
        Scripted_Clock::Install();
    }
    void TearDown() override {
        Scripted_Clock::Uninstall();
        Interaction::TearDown();
    }

    QWidget* Box() const { return form->CheckBox_Swing1->Widget(); }
    // A click on the box; its handler runs, and so the whole swing, before this returns.
    void Click_Box(Qt::MouseButton button = Qt::LeftButton) {
        Real_Input::Click(Box(), {8, 10}, button);
    }
    // The same click delivered from the message queue during the wait of frame `counter`.
    void Click_Box_At(std::int32_t counter, Qt::MouseButton button = Qt::LeftButton) {
        At_Frame(counter, [this, button] { Click_Box(button); });
    }

    const std::vector<Frame>& Frames() const { return Scripted_Clock::Frames(); }
    void Close_During_Swing(const std::function<void()>& close);

    // Frames [from, from + count) are swing frames at full amplitude, one counter apart.
    void Expect_Swing_Frames(std::size_t from, std::size_t count) {
        const auto& f = Frames();
        ASSERT_LE(from + count, f.size());
        for (std::size_t i = from; i < from + count; ++i) {
            ASSERT_EQ(f[i].Counter, f[from].Counter + static_cast<std::int32_t>(i - from)) << i;
            ASSERT_EQ(f[i].Rot_Angle, Angle(f[i].Counter, 0.04L)) << i;
        }
    }
    // Frames [from, from + count) are frames first_k, first_k + 1, ... of a stop.
    void Expect_Stop_Frames(std::size_t from, std::size_t count, int first_k = 1) {
        const auto& f = Frames();
        ASSERT_LE(from + count, f.size());
        for (std::size_t i = from; i < from + count; ++i) {
            const int k = first_k + static_cast<int>(i - from);
            ASSERT_EQ(f[i].Counter, f[from].Counter + static_cast<std::int32_t>(i - from)) << i;
            ASSERT_EQ(f[i].Rot_Angle, Angle(f[i].Counter, Stop_Amplitude(k))) << i;
        }
    }
    void Expect_Heliocentric() {
        EXPECT_EQ(Rot_Angle, 0.0);
        EXPECT_EQ(Sin_Rot, 0.0);
        EXPECT_EQ(Cos_Rot, 1.0);
        EXPECT_EQ(form->ScrollBar_Angle->Position(), 31416);
        EXPECT_EQ(form->Label_Angle->Caption(), "0.00000");
    }
};

TEST_F(Swing, LeftClickSwingsAndTheNextLeftClickPlaysTheDampedStopBackToAngleZero) {
    Click_Box_At(100);
    // The bar and its label keep the angle last set with the bar, here the centre.
    At_Frame(50, [this] {
        EXPECT_TRUE(form->CheckBox_Swing1->Checked());
        EXPECT_EQ(form->ScrollBar_Angle->Position(), 31416);
        EXPECT_EQ(form->Label_Angle->Caption(), "0.00000");
    });
    Click_Box();

    const auto& f = Frames();
    ASSERT_EQ(f.size(), 100u + Stop_Frames);
    // The first frame: counter 1, angle 0.04 sin(0.02), the sine and cosine of the stored angle.
    EXPECT_EQ(f[0].Counter, 1);
    EXPECT_NEAR(f[0].Rot_Angle, 0.0008, 0.00001);
    EXPECT_EQ(f[0].Sin_Rot,
              static_cast<double>(std::sin(static_cast<long double>(f[0].Rot_Angle))));
    EXPECT_EQ(f[0].Cos_Rot,
              static_cast<double>(std::cos(static_cast<long double>(f[0].Rot_Angle))));
    Expect_Swing_Frames(0, 100);
    // The stop takes up the phase where the swing left it, at the same amplitude: no jump.
    EXPECT_EQ(f[100].Counter, 101);
    Expect_Stop_Frames(100, Stop_Frames);
    EXPECT_NEAR(Stop_Amplitude(Stop_Frames), 0.0005000401, 1e-10);
    EXPECT_EQ(f[99].Nesting, 1);
    EXPECT_EQ(f[100].Nesting, 2);
    EXPECT_TRUE(f[100].Stopping);

    // 437 frames and the counter 437 higher than at the click, then the return to angle 0: the
    // angle handler's redraw and the heliocentric button's (its bar already at the centre).
    EXPECT_EQ(Swing_Counter, 100 + Stop_Frames);
    EXPECT_EQ(Redraws, 100 + Stop_Frames + 2);
    Expect_Heliocentric();
    EXPECT_FALSE(form->CheckBox_Swing1->Checked());
    EXPECT_EQ(Swing_Nesting(), 0);
}

TEST_F(Swing, RightClickOnTheUncheckedBoxPlaysAFullStopAndAnotherSwingGoesOnWithThePhase) {
    form->ScrollBar_Angle->SetPosition(20000); // an angle set with the bar
    Redraws = 0;
    Click_Box(Qt::RightButton);
    ASSERT_EQ(Frames().size(), static_cast<std::size_t>(Stop_Frames));
    EXPECT_EQ(Frames()[0].Counter, 1);
    Expect_Stop_Frames(0, Stop_Frames);
    // The return runs the angle handler (the bar's angle), then moves the bar to the centre,
    // which runs it again, and redraws: three redraws after the frames.
    EXPECT_EQ(Redraws, Stop_Frames + 3);
    Expect_Heliocentric();
    EXPECT_FALSE(form->CheckBox_Swing1->Checked());

    // A new swing continues the counter; the box's left click after the stop set the request.
    ASSERT_TRUE(Stop_Swing);
    Click_Box_At(Stop_Frames + 3);
    Click_Box();
    ASSERT_EQ(Frames().size(), static_cast<std::size_t>(Stop_Frames + 3 + Stop_Frames));
    EXPECT_EQ(Frames()[Stop_Frames].Counter, Stop_Frames + 1);
    Expect_Swing_Frames(Stop_Frames, 3);
    Expect_Stop_Frames(Stop_Frames + 3, Stop_Frames);
}

TEST_F(Swing, RightClickDuringASwingNestsAnotherSwingAndOneLeftClickStopsThemAll) {
    Click_Box_At(10, Qt::RightButton);
    Click_Box_At(20);
    Click_Box();
    const auto& f = Frames();
    ASSERT_EQ(f.size(), 20u + Stop_Frames); // no swing frame after the stop
    Expect_Swing_Frames(0, 20);             // the nested swing goes on as before
    EXPECT_EQ(f[9].Nesting, 1);
    EXPECT_EQ(f[10].Nesting, 2);
    Expect_Stop_Frames(20, Stop_Frames);
    EXPECT_EQ(f[20].Nesting, 3);
    EXPECT_EQ(Redraws, 20 + Stop_Frames + 2); // one return to angle 0
    Expect_Heliocentric();
    EXPECT_EQ(Swing_Nesting(), 0);
}

TEST_F(Swing, TwoQuickLeftClicksStopAndRestartThenTheRestOfTheFirstStopFollowsTheSecond) {
    // Swing frames 1..10; the first click stops (frame 11, the stop's first), the second, in that
    // frame's wait, checks the box again: a swing inside the suspended stop.
    Click_Box_At(10);
    Click_Box_At(11);
    At_Frame(20, [this] {
        EXPECT_TRUE(form->CheckBox_Swing1->Checked());
        EXPECT_EQ(Swing_Nesting(), 3);
    });
    Click_Box_At(30); // the next left click: a full stop of 437 frames
    Click_Box();

    const auto& f = Frames();
    const std::size_t first_stop_rest = Stop_Frames - 1;
    ASSERT_EQ(f.size(), 10u + 1u + 19u + Stop_Frames + first_stop_rest);
    Expect_Swing_Frames(0, 10);
    Expect_Stop_Frames(10, 1);
    Expect_Swing_Frames(11, 19); // counters 12..30, at full amplitude
    Expect_Stop_Frames(30, Stop_Frames);
    // Then the first stop goes on with its second frame's amplitude and the running counter.
    Expect_Stop_Frames(30 + Stop_Frames, first_stop_rest, 2);
    EXPECT_EQ(f[30 + Stop_Frames].Counter, 31 + Stop_Frames);
    EXPECT_EQ(f[30 + Stop_Frames].Nesting, 2);
    // Each stop returned to angle 0: two redraws each, the bar standing at the centre.
    EXPECT_EQ(Redraws, static_cast<int>(f.size()) + 4);
    EXPECT_EQ(f[30 + Stop_Frames].Redraws, 30 + Stop_Frames + 2 + 1); // and its own frame
    Expect_Heliocentric();
    EXPECT_FALSE(form->CheckBox_Swing1->Checked());
}

TEST_F(Swing, SpaceBarTogglesTheBoxAndNothingElse) {
    Box()->setFocus();
    // Checking the box by keyboard starts no swing.
    Real_Input::Key(Box(), Qt::Key_Space);
    EXPECT_TRUE(form->CheckBox_Swing1->Checked());
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Redraws, 0);
    Real_Input::Key(Box(), Qt::Key_Space);
    EXPECT_FALSE(form->CheckBox_Swing1->Checked());

    // During a swing it unchecks the box and the swing goes on; checking it again nests nothing.
    At_Frame(5, [this] { Real_Input::Key(Box(), Qt::Key_Space); });
    At_Frame(10, [this] { EXPECT_FALSE(form->CheckBox_Swing1->Checked()); });
    At_Frame(15, [this] { Real_Input::Key(Box(), Qt::Key_Space); });
    Click_Box_At(30); // a left click on the checked box stops as usual
    Click_Box();
    const auto& f = Frames();
    ASSERT_EQ(f.size(), 30u + Stop_Frames);
    Expect_Swing_Frames(0, 30);
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(f[i].Nesting, 1) << i;
}

// Closes the window during the wait of swing frame 50, as `close` does it.
void Swing::Close_During_Swing(const std::function<void()>& close) {
    At_Frame(50, close);
    Click_Box();
    EXPECT_EQ(Frames().size(), 50u);
    EXPECT_EQ(Swing_Counter, 50);
    EXPECT_EQ(Rot_Angle, Angle(50, 0.04L)); // no stop and no return to angle 0
    EXPECT_EQ(form->ScrollBar_Angle->Position(), 31416);
    EXPECT_EQ(Redraws, 50);
    EXPECT_TRUE(Stop_Swing);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(Swing_Nesting(), 0);
    app->Run(); // back in the main loop, which ends at once
}

TEST_F(Swing, CloseBoxDuringASwingEndsItAfterTheCurrentFramesWait) {
    Close_During_Swing([this] { form->Window()->close(); });
}

TEST_F(Swing, ExitCommandDuringASwingEndsItAfterTheCurrentFramesWait) {
    Close_During_Swing([this] { form->Exit1->Click(); });
}

TEST_F(Swing, ClosingDuringAStopLetsItPlayOutAndReturnToAngleZero) {
    Click_Box_At(10);                                  // the stop: frames 11..447
    At_Frame(20, [this] { form->Window()->close(); }); // the close box
    At_Frame(30, [this] { EXPECT_TRUE(app->Terminated()); });
    Click_Box_At(40); // a swing again, inside the stop
    Click_Box_At(60); // and its own stop
    Click_Box();
    const auto& f = Frames();
    // The first stop drew 29 frames before the swing, the rest after the second stop.
    ASSERT_EQ(f.size(), 10u + 30u + 20u + Stop_Frames + (Stop_Frames - 30));
    Expect_Stop_Frames(10, 30);
    Expect_Swing_Frames(40, 20);
    Expect_Stop_Frames(60, Stop_Frames);
    Expect_Stop_Frames(60 + Stop_Frames, Stop_Frames - 30, 31);
    Expect_Heliocentric();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(Swing_Nesting(), 0);
}

TEST_F(Swing, CounterWrapsFromTheLargestValueToTheSmallest) {
    Swing_Counter = INT_MAX - 2;
    Click_Box_At(INT_MIN + 1);
    Click_Box();
    const auto& f = Frames();
    ASSERT_EQ(f.size(), 4u + Stop_Frames);
    const std::int32_t want[] = {INT_MAX - 1, INT_MAX, INT_MIN, INT_MIN + 1, INT_MIN + 2};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(f[i].Counter, want[i]);
    EXPECT_EQ(f[2].Rot_Angle, Angle(INT_MIN, 0.04L));
    Expect_Stop_Frames(4, Stop_Frames);
    EXPECT_EQ(Swing_Counter, INT_MIN + 1 + Stop_Frames);
}

TEST_F(Swing, PivotDistanceAndAngleBarsDuringASwing) {
    // A click on the pivot-distance bar's right arrow, and one in the angle bar's trough right
    // of its thumb (one large change, 20).
    const auto click_bar = [](TScrollBar* bar, QStyle::SubControl part) {
        auto* w = static_cast<QScrollBar*>(bar->Widget());
        QStyleOptionSlider option;
        option.initFrom(w);
        option.orientation = w->orientation();
        option.minimum = w->minimum();
        option.maximum = w->maximum();
        option.sliderPosition = w->sliderPosition();
        option.sliderValue = w->value();
        option.singleStep = w->singleStep();
        option.pageStep = w->pageStep();
        option.upsideDown = w->invertedAppearance();
        option.subControls = QStyle::SC_All;
        const QRect r = w->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, w);
        Real_Input::Click(w, r.center());
    };
    At_Frame(10, [&] { click_bar(form->ScrollBar_Dist, QStyle::SC_ScrollBarAddLine); });
    At_Frame(11, [this] { EXPECT_EQ(Dist_Pivot, 501.0); }); // the next frame used it
    At_Frame(20, [&] { click_bar(form->ScrollBar_Angle, QStyle::SC_ScrollBarAddPage); });
    At_Frame(21, [this] {
        EXPECT_EQ(form->ScrollBar_Angle->Position(), 31436);
        EXPECT_EQ(form->Label_Angle->Caption(), "0.00100");
    });
    Click_Box_At(30);
    Click_Box();
    const auto& f = Frames();
    // The angle bar's redraw came between frames 20 and 21 (f[i] has counter i + 1); the swing
    // went on about angle 0.
    EXPECT_EQ(f[20].Redraws - f[19].Redraws, 2);
    Expect_Swing_Frames(0, 30);
    EXPECT_EQ(Dist_Pivot, 501.0);
    Expect_Heliocentric(); // the stop puts the bar back to the centre
}

TEST_F(Swing, ReleasesBeyondTheNestingBoundDoNothing) {
    // Right clicks on the checked box nest one swing each, up to the bound; a few more do
    // nothing, and so does a left click that unchecks the box: the swing goes on about angle 0
    // until the window is closed.
    const int extra = 5;
    const int beyond_stop = Swing_Nesting_Limit + extra;
    for (int c = 1; c < beyond_stop; ++c)
        Click_Box_At(c, Qt::RightButton);
    Click_Box_At(beyond_stop);
    At_Frame(beyond_stop + 1, [this] { EXPECT_FALSE(form->CheckBox_Swing1->Checked()); });
    At_Frame(beyond_stop + 20, [this] { form->Window()->close(); });
    Click_Box();

    const auto& f = Frames();
    ASSERT_EQ(f.size(), static_cast<std::size_t>(beyond_stop + 20));
    Expect_Swing_Frames(0, f.size()); // no damped frame anywhere
    for (int c = 1; c <= beyond_stop + 20; ++c)
        EXPECT_EQ(f[c - 1].Nesting, std::min(c, Swing_Nesting_Limit)) << c;
    // The close ended every swing loop after its wait, without a return to angle 0.
    EXPECT_EQ(Redraws, static_cast<int>(f.size()));
    EXPECT_EQ(Rot_Angle, Angle(f.back().Counter, 0.04L));
    EXPECT_EQ(Swing_Nesting(), 0);
    EXPECT_TRUE(app->Terminated());

    // How much stack one level of nesting takes, for the record.
    const double per_level = static_cast<double>(f[0].Stack - f[Swing_Nesting_Limit - 1].Stack) /
                             (Swing_Nesting_Limit - 1);
    std::cout << "[ nesting  ] " << per_level << " bytes of stack per level, "
              << per_level * Swing_Nesting_Limit / 1024 << " KiB at the bound\n";
    RecordProperty("stack_bytes_per_level", static_cast<int>(per_level));
    app->Run(); // back in the main loop, which ends at once
}

} // namespace
