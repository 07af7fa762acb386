// The main window right after start-up, and its 88 constellation boxes.

#include "Hang_Guard.h"
#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"
#include "state/View_State.h"

#include <QCheckBox>
#include <QTableWidget>
#include <sys/resource.h>
#include <vector>

namespace {

struct Box_Place {
    int K;
    const char* Name;
    const char* Caption;
    int Left, Top;
};

TEST_F(Main_Window, BoxesAreNamedCaptionedAndPlacedInFourColumnsOf22) {
    const Box_Place places[] = {
        {1, "Checkbox_And", "And", 28, 4},     {22, "Checkbox_Cnc", "Cnc", 28, 466},
        {23, "Checkbox_Col", "Col", 84, 4},    {30, "Checkbox_CVn", "CVn", 84, 158},
        {60, "Checkbox_Ori", "Ori", 140, 334}, {88, "Checkbox_Vul", "Vul", 196, 466},
    };
    for (const Box_Place& p : places) {
        TCheckBox* box = CheckBox_Const[p.K];
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Name(), p.Name);
        EXPECT_EQ(box->Caption(), p.Caption);
        EXPECT_EQ(box->Left(), p.Left) << p.Name;
        EXPECT_EQ(box->Top(), p.Top) << p.Name;
        EXPECT_EQ(box->Width(), 50);
        EXPECT_EQ(box->Height(), 20);
        EXPECT_EQ(box->Parent(), form->Panel_Rght);
        EXPECT_TRUE(box->Visible());
        EXPECT_EQ(box->Owner(), nullptr); // the panel, their parent, destroys them
    }
    // They follow the stored controls of the right panel, in constellation order.
    const int count = form->Panel_Rght->ControlCount();
    for (int k = 1; k <= 88; ++k)
        EXPECT_EQ(form->Panel_Rght->Controls(count - 88 + k - 1), CheckBox_Const[k]);
}

TEST_F(Main_Window, OnlyOrionIsChosenAndTheStartViewIsComputed) {
    for (int k = 1; k <= 88; ++k)
        EXPECT_EQ(CheckBox_Const[k]->Checked(), k == 60) << k;

    EXPECT_EQ(Incl_Deg, 0.0);
    EXPECT_EQ(Azim_Deg, 0.0);
    EXPECT_EQ(Cos_Incl, 1.0);
    EXPECT_EQ(Sin_Incl, 0.0);
    EXPECT_EQ(Cos_Azim, 1.0);
    EXPECT_EQ(Sin_Azim, 0.0);
    EXPECT_EQ(Zoom_Factor, 800.0f);
    EXPECT_EQ(Dist_Pivot, 500.0);
    EXPECT_EQ(Rot_Angle, 0.0);
    EXPECT_EQ(Sin_Rot, 0.0);
    EXPECT_EQ(Cos_Rot, 1.0);
    EXPECT_EQ(form->Label_Incl->Caption(), "0.0");
    EXPECT_EQ(form->Label_Azim->Caption(), "0.0");
    EXPECT_EQ(form->Label_zoom->Caption(), "800");
    EXPECT_EQ(form->Label_Dist->Caption(), "500");
    EXPECT_EQ(form->Label_Angle->Caption(), "0.00000");

    // The box's click, the three handlers and the angle handler: five pictures, none seen, all
    // around the top-left corner, since only the layout sets the centre.
    EXPECT_EQ(Redraws, 5);
    EXPECT_EQ(Center_X, 0);
    EXPECT_EQ(Center_Y, 0);
    EXPECT_FALSE(form->Window()->isVisible());
    EXPECT_EQ(form->TrackBar_Azim->Left(), -3); // the layout has not run

    // The catalogue holds the positions turned by the start angles.
    const Star_Type& s = Const_Stars[60].Stars[1];
    EXPECT_EQ(s.ViewX, s.X);
    EXPECT_EQ(s.ViewY, s.Y);
    EXPECT_EQ(s.ViewZ, s.Z);
}

TEST_F(Main_Window, StartsInGermanWithTheAboutPanelHiddenAndIdlePriority) {
    EXPECT_EQ(Language, 0);
    EXPECT_TRUE(form->Opt_Deutsch->Checked());
    EXPECT_FALSE(form->Opt_English->Checked());
    EXPECT_EQ(form->Sprache1->Caption(), "&Language");
    EXPECT_EQ(form->File1->Caption(), "&Datei");
    EXPECT_EQ(form->Exit1->Caption(), "&Beenden");
    EXPECT_EQ(form->Help1->Caption(), "&Hilfe");
    EXPECT_EQ(form->Help2->Caption(), "Uxmar &Hilfe");
    EXPECT_EQ(form->Version1->Caption(), "Uxmar &Versionsinformationen");
    EXPECT_EQ(form->Button_Heliozentrisch->Caption(), "Heliozentrisch");
    EXPECT_EQ(form->Label3->Caption(), "Distanz zum Drehpunkt (Lj)");
    EXPECT_EQ(form->Label2->Caption(), "Rotationswinkel (rad)");
    EXPECT_FALSE(form->Panel_About->Visible());
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 19);
    EXPECT_EQ(form->Left(), 0);
    EXPECT_EQ(form->Top(), 0);
    EXPECT_EQ(form->Width(), 1024);
    EXPECT_EQ(form->Height(), 807);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(Form_Main, form);
    EXPECT_EQ(app->MainForm(), form);
}

TEST_F(Main_Window, BuffersAndPictureStartAsBlack3000By2000BitmapsOnThePicturePanel) {
    for (TImage* buffer : Image_Buffer) {
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->Owner(), form);
        EXPECT_EQ(buffer->Parent(), form->Panel_Bild);
        EXPECT_TRUE(buffer->Stretch());
        EXPECT_FALSE(buffer->IncrementalDisplay());
        EXPECT_EQ(buffer->Align(), TAlign::alClient);
        EXPECT_EQ(buffer->Picture()->Bitmap()->Width(), 3000);
        EXPECT_EQ(buffer->Picture()->Bitmap()->Height(), 2000);
        // Both have been drawn into, which hides them before the window is first shown.
        EXPECT_FALSE(buffer->Visible());
    }
    EXPECT_EQ(Buffer_Index, 1); // five redraws, starting with buffer 0
    EXPECT_TRUE(form->Image1->Visible());
    EXPECT_TRUE(form->Image1->Stretch());
    // Each redraw gives the picture the panel's inner size: the stored 762 x 642 less the bevel.
    EXPECT_EQ(form->Image1->Picture()->Bitmap()->Width(), 760);
    EXPECT_EQ(form->Image1->Picture()->Bitmap()->Height(), 640);
    EXPECT_EQ(form->Image1->Canvas()->Pixels(700, 600), clBlack);
}

TEST_F(Main_Window, EachRealChangeOfABoxRedrawsOnceAndNoChangeRedrawsNothing) {
    Redraws = 0;
    CheckBox_Const[60]->SetChecked(true); // already checked
    CheckBox_Const[1]->SetChecked(false); // already unchecked
    EXPECT_EQ(Redraws, 0);
    CheckBox_Const[1]->SetChecked(true);
    EXPECT_EQ(Redraws, 1);
    CheckBox_Const[60]->SetChecked(false);
    EXPECT_EQ(Redraws, 2);

    // A user's click toggles the box and redraws once; so does the space bar.
    form->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window(), Hang_Guard_ms));
    Redraws = 0;
    auto* widget = static_cast<QCheckBox*>(CheckBox_Const[88]->Widget());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    EXPECT_TRUE(CheckBox_Const[88]->Checked());
    EXPECT_EQ(Redraws, 1);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Space);
    EXPECT_FALSE(CheckBox_Const[88]->Checked());
    EXPECT_EQ(Redraws, 2);
}

} // namespace

namespace {

// The next control that the tab key reaches.
QWidget* Next_Tab_Stop(QWidget* w) {
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

TEST_F(Main_Window, FocusStartsOnTheSwingBoxAndTabRunsThroughTheRightPanelThenTheBottom) {
    form->Window()->show();
    form->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window(), Hang_Guard_ms));
    EXPECT_EQ(QApplication::focusWidget(), form->CheckBox_Swing1->Widget());

    // The stored tab order of the right panel, then its 88 boxes, then the bottom strip.
    const std::vector<QWidget*> order = {
        form->CheckBox_Swing1->Widget(),  form->ScrollBar_Zoom->Widget(),
        form->ScrollBar_Angle->Widget(),  form->ScrollBar_Dist->Widget(),
        form->Button_Tierkreis->Widget(), form->Button_keine->Widget(),
        form->Button_Alle->Widget(),      form->TrackBar_Incl->Widget(),
        CheckBox_Const[1]->Widget()};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(Next_Tab_Stop(order[i]), order[i + 1]) << i;
    EXPECT_EQ(Next_Tab_Stop(CheckBox_Const[87]->Widget()), CheckBox_Const[88]->Widget());
    EXPECT_EQ(Next_Tab_Stop(CheckBox_Const[88]->Widget()), form->Button_Heliozentrisch->Widget());
    EXPECT_EQ(Next_Tab_Stop(form->Button_Heliozentrisch->Widget()), form->TrackBar_Azim->Widget());
}

TEST_F(Main_Window, TabRunsFromTheAboutButtonThroughTheVersionGridToTheRightPanel) {
    form->Window()->show();
    form->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window(), Hang_Guard_ms));
    form->Version1->Click();
    QWidget* grid = form->StringGrid_VersionsInfo->Table();
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(Next_Tab_Stop(form->Button_About_OK->Widget()), grid);
    EXPECT_EQ(Next_Tab_Stop(grid), form->CheckBox_Swing1->Widget());
    // The tab key itself gets there.
    form->Button_About_OK->Widget()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

} // namespace
