// Dragging the picture and turning the wheel, with real input at the window.

#include "Interaction_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"
#include "state/View_State.h"

#include <vector>

namespace {

using Mouse_Steering = Interaction;

QWidget* Picture(TForm_Main* form) {
    return form->Image1->Widget();
}

TEST_F(Mouse_Steering, FirstDragAfterStartUpMeasuresFromThePicturesCorner) {
    // Nothing has been recorded yet: the drag measures from (0, 0).
    ASSERT_EQ(Mouse_X_Old, 0);
    ASSERT_EQ(Mouse_Y_Old, 0);
    Real_Input::Press(Picture(form), {0, 0});
    Redraws = 0;
    Real_Input::Move(Picture(form), {300, 200});
    EXPECT_EQ(form->TrackBar_Azim->Position(), 2100);
    EXPECT_EQ(form->TrackBar_Incl->Position(), 1100);
    EXPECT_EQ(Azim_Deg, -30.0);
    EXPECT_EQ(Incl_Deg, -20.0);
    EXPECT_EQ(form->Label_Azim->Caption(), "-30.0");
    EXPECT_EQ(form->Label_Incl->Caption(), "-20.0");
    EXPECT_EQ(Redraws, 2); // azimuth, then inclination: two turns and two redraws
    EXPECT_EQ(Mouse_X_Old, 300);
    EXPECT_EQ(Mouse_Y_Old, 200);
    Real_Input::Release(Picture(form), {300, 200});
}

// One step of a drag: which buttons and keys are held as the pointer reaches (x, y), and what the
// two bars and the redraw count show afterwards.
struct Drag_Step {
    const char* what;
    std::vector<Qt::MouseButton> press, release; // before the move
    Qt::KeyboardModifiers keys;
    int x, y;
    int azim, incl, redraws;
};

TEST_F(Mouse_Steering, OnlyTheLeftButtonAloneTurnsAndEveryMoveRecordsThePosition) {
    const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    const Drag_Step steps[] = {
        {"no button", {}, {}, {}, 100, 100, 1800, 900, 0},
        {"right alone", {R}, {}, {}, 120, 110, 1800, 900, 0},
        {"left down, right up, no move", {L}, {R}, {}, 120, 110, 1800, 900, 0},
        {"horizontal drag", {}, {}, {}, 130, 110, 1810, 900, 1},
        {"vertical drag", {}, {}, {}, 130, 105, 1810, 895, 1},
        {"diagonal drag", {}, {}, {}, 125, 108, 1805, 898, 2},
        {"no movement", {}, {}, {}, 125, 108, 1805, 898, 0},
        {"shift pauses", {}, {}, Qt::ShiftModifier, 165, 148, 1805, 898, 0},
        {"resumes without a jump", {}, {}, {}, 167, 148, 1807, 898, 1},
        {"ctrl pauses", {}, {}, Qt::ControlModifier, 200, 200, 1807, 898, 0},
        {"alt pauses", {}, {}, Qt::AltModifier, 220, 220, 1807, 898, 0},
        {"right as well pauses", {R}, {}, {}, 260, 260, 1807, 898, 0},
        {"middle as well pauses", {M}, {R}, {}, 280, 280, 1807, 898, 0},
        {"left alone again", {}, {M}, {}, 281, 279, 1808, 897, 2},
        {"out past the left edge", {}, {}, {}, -19, 279, 1508, 897, 1},
        {"and above the top", {}, {}, {}, -19, -21, 1508, 597, 1},
        {"released outside", {}, {L}, {}, -19, -21, 1508, 597, 0},
        {"moves without a button", {}, {}, {}, 400, 400, 1508, 597, 0},
    };
    QWidget* picture = Picture(form);
    int x = 0, y = 0;
    for (const Drag_Step& s : steps) {
        for (Qt::MouseButton b : s.press)
            Real_Input::Press(picture, {x, y}, b);
        for (Qt::MouseButton b : s.release)
            Real_Input::Release(picture, {x, y}, b);
        Redraws = 0;
        Real_Input::Move(picture, {s.x, s.y}, s.keys);
        x = s.x;
        y = s.y;
        EXPECT_EQ(form->TrackBar_Azim->Position(), s.azim) << s.what;
        EXPECT_EQ(form->TrackBar_Incl->Position(), s.incl) << s.what;
        EXPECT_EQ(Redraws, s.redraws) << s.what;
        EXPECT_EQ(Mouse_X_Old, s.x) << s.what;
        EXPECT_EQ(Mouse_Y_Old, s.y) << s.what;
    }
}

TEST_F(Mouse_Steering, BarsStopAtTheirEndsAndKeepNoOvershoot) {
    QWidget* picture = Picture(form);
    form->TrackBar_Azim->SetPosition(3590);
    form->TrackBar_Incl->SetPosition(10);
    Real_Input::Move(picture, {100, 100});
    Real_Input::Press(picture, {100, 100});
    struct Step {
        int x, y, azim, incl, redraws;
    } steps[] = {
        {125, 100, 3600, 10, 1}, // 3590 + 25 sets the end, once
        {160, 100, 3600, 10, 0}, // further right: nothing
        {159, 100, 3599, 10, 1}, // the first pixel back counts at once
        {159, 60, 3599, 0, 1},   // up past 0
        {159, 40, 3599, 0, 0},     {159, 41, 3599, 1, 1},     {-441, 41, 2999, 1, 1},
        {-5000, 41, 0, 1, 1},      {-5001, 41, 0, 1, 0},      {-5001, 2500, 0, 1800, 1},
        {-5001, 2600, 0, 1800, 0}, {-5000, 2599, 1, 1799, 2},
    };
    for (const Step& s : steps) {
        Redraws = 0;
        Real_Input::Move(picture, {s.x, s.y});
        EXPECT_EQ(form->TrackBar_Azim->Position(), s.azim) << s.x << "," << s.y;
        EXPECT_EQ(form->TrackBar_Incl->Position(), s.incl) << s.x << "," << s.y;
        EXPECT_EQ(Redraws, s.redraws) << s.x << "," << s.y;
    }
    EXPECT_EQ(Azim_Deg, 179.9);
    EXPECT_EQ(Incl_Deg, -89.9);
    Real_Input::Release(picture, {-5000, 2599});
}

TEST_F(Mouse_Steering, WheelMovesTheZoomBarByFiftyAgainstTheSignOfTheTurn) {
    QWidget* picture = Picture(form);
    const QPoint at(200, 200);
    // Forward turns zoom out; whatever the size of the turn, each event is one step.
    const int deltas[] = {120, 1,   960, 120, 120, 120, 120, 120,
                          120, 120, 120, 120, 120, 120, 120, 120};
    int zoom = 800;
    for (int delta : deltas) {
        Redraws = 0;
        Real_Input::Wheel(picture, at, delta);
        zoom -= 50;
        EXPECT_EQ(form->ScrollBar_Zoom->Position(), zoom) << delta;
        EXPECT_EQ(Zoom_Factor, static_cast<float>(zoom));
        EXPECT_EQ(Redraws, 1);
    }
    ASSERT_EQ(zoom, 0);
    EXPECT_EQ(form->Label_zoom->Caption(), "0");
    Redraws = 0;
    Real_Input::Wheel(picture, at, 120); // the seventeenth
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 0);
    EXPECT_EQ(Redraws, 0);

    // Backward turns zoom in: fourteen from 800 reach 1500.
    form->ScrollBar_Zoom->SetPosition(800);
    for (int i = 0; i < 14; ++i)
        Real_Input::Wheel(picture, at, -120);
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 1500);
    Redraws = 0;
    Real_Input::Wheel(picture, at, -7);
    EXPECT_EQ(Redraws, 0);

    // Near the ends the step is cut short.
    form->ScrollBar_Zoom->SetPosition(1480);
    Real_Input::Wheel(picture, at, -120);
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 1500);
    form->ScrollBar_Zoom->SetPosition(30);
    Real_Input::Wheel(picture, at, 120);
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 0);
}

TEST_F(Mouse_Steering, WheelWithAButtonOrAKeyHeldDoesNotZoom) {
    QWidget* picture = Picture(form);
    const struct {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers keys;
    } held[] = {{Qt::LeftButton, {}},    {Qt::RightButton, {}},     {Qt::MiddleButton, {}},
                {{}, Qt::ShiftModifier}, {{}, Qt::ControlModifier}, {{}, Qt::AltModifier}};
    for (const auto& h : held) {
        Redraws = 0;
        Real_Input::Wheel(picture, {200, 200}, 120, h.buttons, h.keys);
        EXPECT_EQ(form->ScrollBar_Zoom->Position(), 800);
        EXPECT_EQ(Redraws, 0);
    }
}

TEST_F(Mouse_Steering, WheelZoomsWhereverThePointerIsAndIsStillHandledByTheControlThere) {
    // Over a constellation box and the heliocentric button: the form zooms, nothing else moves.
    Real_Input::Wheel(CheckBox_Const[30]->Widget(), {5, 5}, 120);
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 750);
    Real_Input::Wheel(form->Button_Heliozentrisch->Widget(), {5, 5}, 120);
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 700);
    // Over the pivot-distance bar the wheel event is not handled by the form, so the bar under
    // the pointer scrolls too, as the platform does by default.
    Real_Input::Wheel(form->ScrollBar_Dist->Widget(), {100, 10}, 120);
    EXPECT_EQ(form->ScrollBar_Zoom->Position(), 650);
    EXPECT_NE(form->ScrollBar_Dist->Position(), 500);
}

} // namespace
