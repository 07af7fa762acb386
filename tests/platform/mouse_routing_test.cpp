// What the mouse steering and the swing box rely on in the platform, with real input events:
// an image holds the mouse from a left press to the release, hidden images take no mouse
// events, and a check box reports every release after it has handled the release itself.

#include "Hang_Guard.h"
#include "Real_Input.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

class Mouse_Routing : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(0, 0, 500, 400);
        panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(20, 20, 300, 200);
        image = new TImage(&form);
        image->SetParent(panel);
        image->SetAlign(TAlign::alClient);
        // Two images laid over it later, as the back buffers are; hidden before the window shows.
        for (TImage*& cover : covers) {
            cover = new TImage(&form);
            cover->SetParent(panel);
            cover->SetAlign(TAlign::alClient);
            cover->OnMouseMove = [this](TObject*, TShiftState, int, int) { ++cover_events; };
            cover->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
                ++cover_events;
            };
            cover->Hide();
        }
        box = new TCheckBox(&form);
        box->SetParent(&form);
        box->SetBounds(340, 20, 100, 20);
        box->SetCaption("Swing1");
        form.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));
    }

    struct Move {
        TShiftState shift;
        int x, y;
        bool operator==(const Move&) const = default;
    };

    TForm form;
    TPanel* panel{nullptr};
    TImage* image{nullptr};
    TImage* covers[2]{};
    TCheckBox* box{nullptr};
    int cover_events{0};
};

TEST_F(Mouse_Routing, ImageHoldsTheMouseFromALeftPressUntilTheRelease) {
    std::vector<Move> moves;
    image->OnMouseMove = [&](TObject* sender, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, image);
        moves.push_back({shift, x, y});
    };
    QWidget* w = image->Widget();
    Real_Input::Move(w, {10, 10});
    Real_Input::Press(w, {10, 10});
    // Out over the panel's edge, over the check box, past the window's top-left corner.
    Real_Input::Move(w, {-15, 5});
    Real_Input::Move(w, {350, 8});
    Real_Input::Move(w, {-30, -25}, Qt::ShiftModifier);
    Real_Input::Release(w, {-30, -25});
    // Released: moves outside go to whatever lies there, not to the image.
    Real_Input::Move(w, {350, 8});
    const std::vector<Move> want{
        {0, 10, 10}, {ssLeft, -15, 5}, {ssLeft, 350, 8}, {ssLeft | ssShift, -30, -25}};
    EXPECT_EQ(moves, want);
    EXPECT_EQ(cover_events, 0);
}

TEST_F(Mouse_Routing, EveryButtonMixReachesTheImageWithItsShiftState) {
    std::vector<TShiftState> shifts;
    QWidget* w = image->Widget();
    Real_Input::Move(w, {50, 50});
    image->OnMouseMove = [&](TObject*, TShiftState shift, int, int) { shifts.push_back(shift); };
    Real_Input::Press(w, {50, 50}, Qt::LeftButton);
    Real_Input::Press(w, {50, 50}, Qt::RightButton);
    Real_Input::Move(w, {51, 50});
    Real_Input::Press(w, {51, 50}, Qt::MiddleButton);
    Real_Input::Move(w, {52, 50}, Qt::ControlModifier | Qt::AltModifier);
    Real_Input::Release(w, {52, 50}, Qt::LeftButton);
    Real_Input::Move(w, {53, 50});
    Real_Input::Release(w, {53, 50}, Qt::RightButton);
    Real_Input::Release(w, {53, 50}, Qt::MiddleButton);
    Real_Input::Move(w, {54, 50});
    const std::vector<TShiftState> want{
        ssLeft | ssRight, ssLeft | ssRight | ssMiddle | ssCtrl | ssAlt, ssRight | ssMiddle, 0};
    EXPECT_EQ(shifts, want);
}

TEST_F(Mouse_Routing, HiddenImagesOverThePictureTakeNoMouseEvents) {
    int image_events = 0;
    image->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++image_events; };
    image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++image_events; };
    // Hidden after having been shown and drawn on, as a back buffer is after each frame.
    for (TImage* cover : covers) {
        cover->Show();
        cover->Canvas()->FillRect(Rect(0, 0, 10, 10));
        cover->Hide();
    }
    Real_Input::Move(image->Widget(), {100, 100});
    Real_Input::Click(image->Widget(), {100, 100});
    EXPECT_EQ(image_events, 2);
    EXPECT_EQ(cover_events, 0);
}

// Each release the box receives, with the check mark as the handler saw it.
struct Release_Seen {
    TMouseButton button;
    bool checked;
    bool operator==(const Release_Seen&) const = default;
};

TEST_F(Mouse_Routing, CheckBoxReportsEveryReleaseOnceAfterHandlingItItself) {
    std::vector<Release_Seen> seen;
    box->OnMouseUp = [&](TObject* sender, TMouseButton button, TShiftState, int, int) {
        EXPECT_EQ(sender, box);
        seen.push_back({button, box->Checked()});
    };
    QWidget* w = box->Widget();
    const QPoint inside = w->rect().center();
    Real_Input::Click(w, inside, Qt::LeftButton);   // toggles on
    Real_Input::Click(w, inside, Qt::RightButton);  // no toggle
    Real_Input::Click(w, inside, Qt::MiddleButton); // no toggle
    // A left press on the box released outside it: the box still gets the release, no toggle.
    Real_Input::Press(w, inside);
    Real_Input::Move(w, {-40, 60});
    Real_Input::Release(w, {-40, 60});
    Real_Input::Click(w, inside, Qt::LeftButton); // toggles off
    const std::vector<Release_Seen> want{{TMouseButton::mbLeft, true},
                                         {TMouseButton::mbRight, true},
                                         {TMouseButton::mbMiddle, true},
                                         {TMouseButton::mbLeft, true},
                                         {TMouseButton::mbLeft, false}};
    EXPECT_EQ(seen, want);
}

TEST_F(Mouse_Routing, ADoubleClickOnTheCheckBoxTogglesTwiceAndReportsTwoReleases) {
    std::vector<Release_Seen> seen;
    box->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int, int) {
        seen.push_back({button, box->Checked()});
    };
    const QPoint inside = box->Widget()->rect().center();
    QTest::mouseDClick(Real_Input::Window_Of(box->Widget()), Qt::LeftButton, {},
                       Real_Input::In_Window(box->Widget(), inside));
    const std::vector<Release_Seen> want{{TMouseButton::mbLeft, true},
                                         {TMouseButton::mbLeft, false}};
    EXPECT_EQ(seen, want);
}

TEST_F(Mouse_Routing, SpaceBarTogglesTheCheckBoxWithoutAnyMouseUp) {
    int releases = 0, clicks = 0;
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++releases; };
    box->OnClick = [&](TObject*) { ++clicks; };
    box->Widget()->setFocus();
    Real_Input::Key(box->Widget(), Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    Real_Input::Key(box->Widget(), Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(clicks, 2);
}

} // namespace
