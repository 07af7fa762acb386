/*
 * Tests how the control tree lays out, reports and frees its controls, each on a fresh form.
 * Docking is checked with a bottom, a right and a client panel, whose places change only once the
 * form's window is shown and resized. Check boxes are driven both from code and by real mouse and
 * key events on the shown window, counting OnClick and OnMouseUp calls. Ownership checks that a
 * control freed by hand leaves both its owner's and its parent's lists, so deleting the form later
 * frees every other control once.
 */
#include "Hang_Guard.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A control's place and size as one value, so a layout check compares all four numbers at once.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};
Bounds Bounds_Of(const TControl* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}
// Lets gtest print a mismatched Bounds as "(left,top widthxheight)" in its failure message.
void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "(" << b.left << "," << b.top << " " << b.width << "x" << b.height << ")";
}

TEST(Docking, BottomThenRightThenClientInsideTheBevel) {
    TForm form;
    auto* bild = new TPanel(&form);
    bild->SetParent(&form);
    bild->SetBevelOuter(TBevelCut::bvLowered);
    bild->SetBounds(0, 0, 762, 642);
    auto* rght = new TPanel(&form);
    rght->SetParent(&form);
    rght->SetBevelOuter(TBevelCut::bvNone);
    rght->SetBounds(772, 0, 244, 715);
    auto* bttm = new TPanel(&form);
    bttm->SetParent(&form);
    bttm->SetBounds(0, 715, 1016, 34);
    auto* picture = new TPanel(&form);
    picture->SetParent(bild);
    picture->SetBounds(1, 1, 760, 640);
    picture->SetAlign(TAlign::alClient);

    // The bottom panel is docked first, so it takes the full width; the right panel then takes
    // only the height above it, and the client panel what is left.
    bttm->SetAlign(TAlign::alBottom);
    rght->SetAlign(TAlign::alRight);
    bild->SetAlign(TAlign::alClient);
    // No window yet: the set places stand.
    EXPECT_EQ(Bounds_Of(bild), (Bounds{0, 0, 762, 642}));
    picture->SetWidth(3000);
    EXPECT_EQ(picture->Width(), 3000);

    form.Window()->resize(1016, 749);
    form.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));
    EXPECT_EQ(form.ClientWidth(), 1016);
    EXPECT_EQ(Bounds_Of(bttm), (Bounds{0, 715, 1016, 34}));
    EXPECT_EQ(Bounds_Of(rght), (Bounds{772, 0, 244, 715}));
    // From a 1016 x 749 client area: the 34-pixel bottom panel leaves 715 rows, the 244-pixel
    // right panel starts at 1016 - 244 = 772, so the client panel gets 772 x 715.
    EXPECT_EQ(Bounds_Of(bild), (Bounds{0, 0, 772, 715}));
    // Inside the lowered bevel the client picture is inset one pixel on each side: 772 - 2 = 770
    // by 715 - 2 = 713 at (1, 1), which also replaces the width of 3000 set earlier.
    EXPECT_EQ(Bounds_Of(picture), (Bounds{1, 1, 770, 713}));

    // Hidden docked controls give up their room.
    rght->Hide();
    // With the right panel hidden, the client panel spreads over the whole width of 1016.
    EXPECT_EQ(Bounds_Of(bild), (Bounds{0, 0, 1016, 715}));
    rght->Show();

    // A window too small for the docked panels leaves them without room: no width, never a
    // negative one.
    form.Window()->resize(100, 20);
    QApplication::processEvents();
    // At 100 x 20 the 34-pixel bottom and 244-pixel right panels already need more than the window
    // has.
    EXPECT_EQ(bild->Width(), 0);
    EXPECT_EQ(bild->Widget()->width(), 0);
}

TEST(CheckBox, CheckedFiresClickOnlyOnARealChange) {
    TForm form;
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    int clicks = 0;
    bool seen_state = false;
    box->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        seen_state = box->Checked();
        ++clicks;
    };
    // Setting the state it already has is no change, so no click is counted.
    box->SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(seen_state); // the handler already sees the new state
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(seen_state);
}

TEST(CheckBox, UserClickAndSpaceToggleAndFireClickThenMouseUpSeesTheNewState) {
    TForm form;
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 80, 20);
    box->SetCaption("Swing1");
    int clicks = 0;
    int ups = 0;
    bool state_at_up = false;
    box->OnClick = [&](TObject*) { ++clicks; };
    box->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(button, TMouseButton::mbLeft);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 10);
        state_at_up = box->Checked();
        ++ups;
    };
    form.Window()->resize(200, 100);
    form.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));

    // The point is in the box's own coordinates, and the mouse-up handler expects exactly these as
    // x and y.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(state_at_up);

    box->Widget()->setFocus();
    QTest::keyClick(box->Widget(), Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ups, 1); // keys are no mouse-up
}

TEST(Ownership, OwnerAndParentFreeEachControlOnce) {
    auto* form = new TForm;
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    // Owned by nobody, parented by the panel: the panel frees it.
    auto* orphan = new TCheckBox(nullptr);
    orphan->SetParent(panel);
    // Owned by the form, parented by the panel: whichever goes first, it goes once.
    auto* owned = new TCheckBox(form);
    // Owner and parent differ here, so this control sits in two lists that must both drop it when
    // it is deleted.
    owned->SetParent(panel);
    owned->SetName("Checkbox_Ori");
    EXPECT_EQ(form->FindComponent("Checkbox_Ori"), owned);
    EXPECT_EQ(panel->ControlCount(), 2);

    delete owned; // leaves both lists
    EXPECT_EQ(form->FindComponent("Checkbox_Ori"), nullptr);
    EXPECT_EQ(panel->ControlCount(), 1);
    delete form; // frees the panel, which frees the orphan; sanitizers would see a double free
}

} // namespace
