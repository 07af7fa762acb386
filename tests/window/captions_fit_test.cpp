// Every caption and read-out of the main window and the about panel lies wholly inside its
// panel at the stored sizes, in both languages and at the bars' widest values, and every
// button's and check box's text has room inside its control.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <sstream>
#include <string>

namespace {

std::string Describe(const QRect& r) {
    std::ostringstream s;
    s << "(" << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << ")";
    return s.str();
}

// Where a button or a check box draws its text, in the control's coordinates: a check box's
// text starts at the left of its contents, a button's is centred in them.
QRect Text_Rect(const TControl* control) {
    const auto* button = qobject_cast<const QAbstractButton*>(control->Widget());
    if (!button)
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool box = control->Widget()->inherits("QCheckBox");
    const QRect room = button->style()->subElementRect(
        box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    const int width = metrics.horizontalAdvance(button->text());
    const int left = box ? room.left() : room.left() + (room.width() - width) / 2;
    return QRect(left, room.top() + (room.height() - metrics.height()) / 2, width,
                 metrics.height());
}

// Every label's, button's and check box's text lies inside the panel (and a button's or a
// check box's inside its control too); a label sizes itself to its text, so its rectangle is
// the text's.
void Expect_Inside(const TPanel* panel, const std::string& when) {
    const QRect inside(0, 0, panel->Width(), panel->Height());
    for (int i = 0; i < panel->ControlCount(); ++i) {
        const TControl* c = panel->Controls(i);
        const std::string what = c->Name() + " on " + panel->Name() + " " + when;
        if (const auto* label = dynamic_cast<const TLabel*>(c)) {
            const QRect r(c->Left(), c->Top(), c->Width(), c->Height());
            const QFontMetrics metrics(label->Widget()->font());
            EXPECT_EQ(r.width(), metrics.horizontalAdvance(QString::fromLatin1(label->Caption())))
                << what;
            EXPECT_TRUE(inside.contains(r))
                << what << ": \"" << label->Caption() << "\" at " << Describe(r);
        } else if (dynamic_cast<const TButton*>(c) || dynamic_cast<const TCheckBox*>(c)) {
            const QRect text = Text_Rect(c);
            const QRect control(0, 0, c->Width(), c->Height());
            EXPECT_TRUE(control.contains(text)) << what << ": text at " << Describe(text);
            const QRect on_panel = text.translated(c->Left(), c->Top());
            EXPECT_TRUE(inside.contains(on_panel)) << what << ": text at " << Describe(on_panel);
        }
    }
}

struct Bar_Values {
    int Incl, Azim, Dist, Angle, Zoom;
    const char* Shown; // the widest read-out among them
};

TEST_F(Main_Window, EveryCaptionAndReadOutLiesInsideItsPanelInBothLanguages) {
    Show_With_Client(1016, 749); // the stored client area
    // The bars' ends, and the widest read-outs each can show.
    const Bar_Values values[] = {
        {1800, 3600, 2500, 0, 1500, "-90.0 -180.0 2500 -1.57080 1500"},
        {0, 0, 0, 62832, 0, "90.0 180.0 0 1.57080 0"},
        {900, 1800, 500, 31416, 800, "0.0 0.0 500 0.00000 800"},
        {1, 3599, 1999, 1, 1000, "89.9 -179.9 1999 -1.57075 1000"},
    };
    for (bool english : {false, true}) {
        if (english)
            form->Opt_English->Click();
        else
            form->Opt_Deutsch->Click();
        for (const Bar_Values& v : values) {
            form->TrackBar_Incl->SetPosition(v.Incl);
            form->TrackBar_Azim->SetPosition(v.Azim);
            form->ScrollBar_Dist->SetPosition(v.Dist);
            form->ScrollBar_Angle->SetPosition(v.Angle);
            form->ScrollBar_Zoom->SetPosition(v.Zoom);
            const std::string when = std::string(english ? "English" : "German") + " at " + v.Shown;
            ASSERT_EQ(form->Label_Incl->Caption() + " " + form->Label_Azim->Caption() + " " +
                          form->Label_Dist->Caption() + " " + form->Label_Angle->Caption() + " " +
                          form->Label_zoom->Caption(),
                      v.Shown);
            Expect_Inside(form->Panel_Rght, when);
            Expect_Inside(form->Panel_Bttm, when);
        }
    }
    // The inclination read-out at -90.0 keeps its minus sign inside the right panel.
    form->TrackBar_Incl->SetPosition(1800);
    EXPECT_GE(form->Label_Incl->Left(), 0);
}

TEST_F(Main_Window, TheAboutPanelsTitleAndCaptionsLieInsideIt) {
    Show_With_Client(1016, 749);
    form->Version1->Click();
    ASSERT_TRUE(form->Panel_About->Visible());
    Expect_Inside(form->Panel_About, "");
    const QRect panel(0, 0, form->Panel_About->Width(), form->Panel_About->Height());
    const TStringGrid* grid = form->StringGrid_VersionsInfo;
    EXPECT_TRUE(panel.contains(QRect(grid->Left(), grid->Top(), grid->Width(), grid->Height())));

    // The captions of the grid's first column, each whole within its cell and the item
    // view's text margins.
    const QTableWidget* table = grid->Table();
    const int margin =
        table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QFontMetrics metrics(table->font());
    for (int row = 0; row < 17; ++row) {
        const QString caption = QString::fromLatin1(grid->Cells(0, row));
        ASSERT_FALSE(caption.isEmpty()) << row;
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        EXPECT_LE(metrics.horizontalAdvance(caption) + 2 * margin, cell.width())
            << "\"" << caption.toStdString() << "\" in a cell " << cell.width() << " wide";
        EXPECT_TRUE(table->viewport()->rect().contains(cell)) << row;
    }
}

} // namespace
