// The main window as its stored form describes it, before start-up changes anything.

#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"
#include "window/Stored_Form.h"
#include "window/TForm_Main.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

// One expected row of the stored layout: the control's member pointer, the name it must report,
// the parent it must hang under (the form itself for the four top-level panels) and its place and
// size in that parent's coordinates.
struct Stored_Place {
    const TControl* Control;
    const char* Name;
    const TWinControl* Parent;
    int Left, Top, Width, Height;
};

// What the window's handlers change where the user sees it: the read-outs, the panels, the
// captions and checks of the menu, the window's caption and whether it is shown.
std::string Visible_State(const TForm_Main& form) {
    // Starts with the window caption and whether the window is shown; std::to_string of a bool
    // gives "1" or "0", so a hidden window adds "|0" after the caption.
    std::string s = form.Caption() + "|" + std::to_string(form.Window()->isVisible());
    // The ten labels whose captions the handlers rewrite, read-outs and headings alike.
    for (const TLabel* label :
         {form.Label_Incl, form.Label2, form.Label3, form.Label_Dist, form.Label_Angle, form.Label1,
          form.Label_zoom, form.Label4, form.Label_Azim, form.Label_Uxmar})
        s += "|" + label->Caption();
    // Panel visibility as "0" or "1", which covers the about panel that start-up hides.
    for (const TControl* panel :
         {form.Panel_Bild, form.Panel_About, form.Panel_Rght, form.Panel_Bttm})
        s += "|" + std::to_string(panel->Visible());
    // Each menu item adds its caption followed by its checked and enabled flags; an unchecked,
    // enabled "E&xit" adds "|E&xit01".
    for (const TMenuItem* item : {form.File1, form.Exit1, form.Sprache1, form.Opt_Deutsch,
                                  form.Opt_English, form.Help1, form.Help2, form.Version1})
        s += "|" + item->Caption() + std::to_string(item->Checked()) +
             std::to_string(item->Enabled());
    // The result is only compared whole, before and after an action, so a change in any piece
    // makes the two strings differ.
    return s;
}

// Each test gets a new TForm_Main filled from its stored description alone, with none of the
// start-up work that the main-window tests see.
class Stored_Form_Test : public ::testing::Test {
protected:
    void SetUp() override { form.Load_Stored_Form(); }
    TForm_Main form;
};

// Checks the stored description before any handler runs, so the values differ from the start-up
// tests where start-up moves or renames things.
TEST_F(Stored_Form_Test, EveryNamedControlIsInItsMemberWithItsNameParentAndPlace) {
    const TControl* controls[] = {
        form.Panel_Bild,       form.Panel_About,     form.Panel_Rght,
        form.Panel_Bttm,       form.Image1,          form.Image_ZerkLogo,
        form.Label_Uxmar,      form.Button_About_OK, form.StringGrid_VersionsInfo,
        form.Label_Incl,       form.Label2,          form.Label3,
        form.Label_Dist,       form.Label_Angle,     form.Label1,
        form.Label_zoom,       form.Label4,          form.ScrollBar_Zoom,
        form.CheckBox_Swing1,  form.ScrollBar_Angle, form.ScrollBar_Dist,
        form.Button_Tierkreis, form.Button_keine,    form.Button_Alle,
        form.TrackBar_Incl,    form.Label_Azim,      form.Button_Heliozentrisch,
        form.TrackBar_Azim};
    // ASSERT stops the test at the first missing member, before any later line dereferences it.
    for (const TControl* c : controls)
        ASSERT_NE(c, nullptr);
    const TComponent* menu[] = {form.MainMenu1, form.File1,       form.Exit1,       form.Sprache1,
                                form.N1,        form.Opt_Deutsch, form.Opt_English, form.Help1,
                                form.Help2,     form.Version1};
    for (const TComponent* c : menu)
        ASSERT_NE(c, nullptr);
    // 28 controls and 10 menu components: the 38 named components of the form.
    EXPECT_EQ(std::size(controls) + std::size(menu), 38u);

    EXPECT_EQ(form.Name(), "Form_Main");
    EXPECT_EQ(form.Caption(), "Uxmar");
    // The stored position; after start-up the window reports 0 and 0 instead.
    EXPECT_EQ(form.Left(), 231);
    EXPECT_EQ(form.Top(), 141);
    EXPECT_EQ(form.Width(), 1024);
    EXPECT_EQ(form.Height(), 807);
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);

    // The form's children in stacking order: the about panel above the picture, below the
    // right and bottom panels.
    ASSERT_EQ(form.ControlCount(), 4);
    // Controls(i) lists children bottom to top, so index 0 is drawn first and hidden by the later
    // ones.
    EXPECT_EQ(form.Controls(0), form.Panel_Bild);
    EXPECT_EQ(form.Controls(1), form.Panel_About);
    EXPECT_EQ(form.Controls(2), form.Panel_Rght);
    EXPECT_EQ(form.Controls(3), form.Panel_Bttm);

    // Image1 sits at 1,1 with 760 x 640 inside the 762 x 642 picture panel: one pixel of bevel on
    // each side. Negative offsets, as for the track bars, are kept as stored.
    const Stored_Place places[] = {
        {form.Panel_Bild, "Panel_Bild", &form, 0, 0, 762, 642},
        {form.Panel_About, "Panel_About", &form, 303, 109, 345, 473},
        {form.Panel_Rght, "Panel_Rght", &form, 772, 0, 244, 715},
        {form.Panel_Bttm, "Panel_Bttm", &form, 0, 715, 1016, 34},
        {form.Image1, "Image1", form.Panel_Bild, 1, 1, 760, 640},
        {form.Button_About_OK, "Button_About_OK", form.Panel_About, 133, 416, 89, 33},
        {form.StringGrid_VersionsInfo, "StringGrid_VersionsInfo", form.Panel_About, 6, 43, 335,
         345},
        {form.ScrollBar_Dist, "ScrollBar_Dist", form.Panel_Rght, 31, 542, 209, 20},
        {form.ScrollBar_Angle, "ScrollBar_Angle", form.Panel_Rght, 31, 586, 209, 20},
        {form.ScrollBar_Zoom, "ScrollBar_Zoom", form.Panel_Rght, 31, 630, 209, 20},
        {form.TrackBar_Incl, "TrackBar_Incl", form.Panel_Rght, -4, -3, 36, 625},
        {form.TrackBar_Azim, "TrackBar_Azim", form.Panel_Bttm, -3, -9, 753, 36},
        {form.Button_keine, "Button_keine", form.Panel_Rght, 31, 491, 65, 25},
        {form.Button_Tierkreis, "Button_Tierkreis", form.Panel_Rght, 103, 491, 65, 25},
        {form.Button_Alle, "Button_Alle", form.Panel_Rght, 175, 491, 65, 25},
        {form.Button_Heliozentrisch, "Button_Heliozentrisch", form.Panel_Bttm, 825, 5, 97, 25},
        {form.CheckBox_Swing1, "CheckBox_Swing1", form.Panel_Rght, 31, 663, 65, 20},
    };
    for (const Stored_Place& p : places) {
        const TControl* c = p.Control;
        EXPECT_EQ(c->Name(), p.Name);
        EXPECT_EQ(c->Parent(), p.Parent) << p.Name;
        EXPECT_EQ(c->Left(), p.Left) << p.Name;
        EXPECT_EQ(c->Top(), p.Top) << p.Name;
        EXPECT_EQ(c->Width(), p.Width) << p.Name;
        EXPECT_EQ(c->Height(), p.Height) << p.Name;
    }

    // Right panel: stored controls in their stacking order.
    const TControl* rght[] = {
        form.Label_Incl,       form.Label2,          form.Label3,          form.Label_Dist,
        form.Label_Angle,      form.Label1,          form.Label_zoom,      form.Label4,
        form.ScrollBar_Zoom,   form.CheckBox_Swing1, form.ScrollBar_Angle, form.ScrollBar_Dist,
        form.Button_Tierkreis, form.Button_keine,    form.Button_Alle,     form.TrackBar_Incl};
    // The count is asserted before the loop so that rght[i] is never read past its 16 entries. The
    // 88 constellation boxes are added only at start-up, after these.
    ASSERT_EQ(form.Panel_Rght->ControlCount(), static_cast<int>(std::size(rght)));
    for (int i = 0; i < form.Panel_Rght->ControlCount(); ++i)
        EXPECT_EQ(form.Panel_Rght->Controls(i), rght[i]) << i;
}

TEST_F(Stored_Form_Test, SettingsOfPanelsBarsLabelsGridAndLogo) {
    // Only the picture panel has a lowered bevel, which is what takes the pixel on each side of
    // Image1.
    EXPECT_EQ(form.Panel_Bild->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(form.Panel_Rght->BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(form.Panel_Bttm->BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(form.Panel_About->BevelOuter(), TBevelCut::bvRaised);
    EXPECT_EQ(form.Panel_Bild->Color(), QColor(Qt::black));
    EXPECT_EQ(form.Panel_Rght->Align(), TAlign::alRight);
    EXPECT_EQ(form.Panel_Bttm->Align(), TAlign::alBottom);
    EXPECT_EQ(form.Panel_Bild->Align(), TAlign::alNone);
    EXPECT_EQ(form.Image1->Align(), TAlign::alClient);
    EXPECT_TRUE(form.Panel_About->Visible()); // hidden by start-up, not by the stored form
    EXPECT_EQ(form.Panel_About->Caption(), "Panel_About");

    // Each bar's stored maximum and starting position; the angle and both track bars start at
    // exactly half their range (31416 of 62832, 900 of 1800, 1800 of 3600).
    EXPECT_EQ(form.ScrollBar_Dist->Max(), 2500);
    EXPECT_EQ(form.ScrollBar_Dist->Position(), 500);
    EXPECT_EQ(form.ScrollBar_Dist->LargeChange(), 10);
    EXPECT_EQ(form.ScrollBar_Angle->Max(), 62832);
    EXPECT_EQ(form.ScrollBar_Angle->Position(), 31416);
    EXPECT_EQ(form.ScrollBar_Angle->LargeChange(), 20);
    EXPECT_EQ(form.ScrollBar_Zoom->Max(), 1500);
    EXPECT_EQ(form.ScrollBar_Zoom->Position(), 800);
    EXPECT_EQ(form.TrackBar_Incl->Max(), 1800);
    EXPECT_EQ(form.TrackBar_Incl->Position(), 900);
    EXPECT_EQ(form.TrackBar_Azim->Max(), 3600);
    EXPECT_EQ(form.TrackBar_Azim->Position(), 1800);
    // Every bar starts at 0, and a scroll bar's arrows move it by one, as the widgets have it.
    for (const TScrollBar* bar : {form.ScrollBar_Dist, form.ScrollBar_Angle, form.ScrollBar_Zoom}) {
        // The cast relies on the wrapper's widget being a QScrollBar; minimum and step are read
        // from Qt, since the wrapper stores only maximum, position and large change.
        const auto* widget = static_cast<const QScrollBar*>(bar->Widget());
        EXPECT_EQ(widget->minimum(), 0) << bar->Name();
        EXPECT_EQ(widget->singleStep(), 1) << bar->Name();
    }
    // The track bars are read through QAbstractSlider, the Qt base that carries the range.
    for (const TTrackBar* bar : {form.TrackBar_Incl, form.TrackBar_Azim})
        EXPECT_EQ(static_cast<const QAbstractSlider*>(bar->Widget())->minimum(), 0) << bar->Name();

    // Labels keep their stored captions; right-aligned ones keep their stored right edge.
    EXPECT_EQ(form.Label4->Caption(), "Label4");
    EXPECT_EQ(form.Label_Dist->Caption(), "0000");
    // Right-justified labels keep Left + Width equal to the stored Left + Width, so the right edge
    // stays at 240 (212 + 28) whatever width the caption needs; the zoom label shares that edge
    // (219 + 21).
    EXPECT_EQ(form.Label_Dist->Left() + form.Label_Dist->Width(), 212 + 28);
    EXPECT_EQ(form.Label_zoom->Left() + form.Label_zoom->Width(), 219 + 21);
    // The azimuth read-out on the bottom panel ends at 796 (761 + 35).
    EXPECT_EQ(form.Label_Azim->Left() + form.Label_Azim->Width(), 761 + 35);
    EXPECT_EQ(form.Label_Incl->Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(form.Label_Incl->Layout(), TTextLayout::tlCenter);
    EXPECT_EQ(form.Label1->Caption(), "Zoom");
    EXPECT_EQ(form.CheckBox_Swing1->Caption(), "Swing1");
    EXPECT_FALSE(form.CheckBox_Swing1->Checked());
    // The title label uses its own, larger bold font.
    EXPECT_EQ(form.Label_Uxmar->Widget()->font().pixelSize(), 20);
    EXPECT_TRUE(form.Label_Uxmar->Widget()->font().bold());
    EXPECT_EQ(form.Window()->font().pixelSize(), 13);

    // Two columns by 17 rows with no fixed row or column, so every cell scrolls with the grid.
    EXPECT_EQ(form.StringGrid_VersionsInfo->ColCount(), 2);
    EXPECT_EQ(form.StringGrid_VersionsInfo->RowCount(), 17);
    EXPECT_EQ(form.StringGrid_VersionsInfo->FixedCols(), 0);
    EXPECT_EQ(form.StringGrid_VersionsInfo->FixedRows(), 0);
    EXPECT_EQ(form.StringGrid_VersionsInfo->DefaultColWidth(), 165);
    EXPECT_EQ(form.StringGrid_VersionsInfo->DefaultRowHeight(), 19);
    EXPECT_TRUE(form.StringGrid_VersionsInfo->Table()->font().bold());

    // The 60 x 80 logo, scaled down in proportion to fit 26 x 33, at the top-left corner.
    EXPECT_EQ(form.Image_ZerkLogo->Picture()->Bitmap()->Width(), 60);
    EXPECT_EQ(form.Image_ZerkLogo->Picture()->Bitmap()->Height(), 80);
    // The bitmap keeps its 60 x 80 size; only the drawn rectangle is scaled. Height is the tighter
    // bound: 33 / 80 = 0.4125, and 60 x 0.4125 = 24.75, truncated to 24, so the picture fills 24 x
    // 33 of the 26 x 33 box from the top-left corner.
    EXPECT_EQ(form.Image_ZerkLogo->Dest_Rect(), Rect(0, 0, 24, 33));
}

// The menu bar holds File, Language and Help at positions 0, 2 and 4, with a blank entry after
// each.
TEST_F(Stored_Form_Test, MenuHasSixBarEntriesThreeOfThemBlankAndKeepsItsSeparator) {
    const QList<QAction*> bar = form.Window()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar[0], form.File1->Action());
    EXPECT_EQ(bar[2], form.Sprache1->Action());
    EXPECT_EQ(bar[4], form.Help1->Action());
    // Six items in the wrapper against six actions on the bar: one action per item, in the same
    // order.
    ASSERT_EQ(form.MainMenu1->Items()->Count(), 6);
    for (int i : {1, 3, 5}) {
        SCOPED_TRACE(i);
        const TMenuItem* blank = form.MainMenu1->Items()->Items(i);
        // Each blank item owns the bar action at its own index.
        EXPECT_EQ(blank->Action(), bar[i]);
        EXPECT_TRUE(bar[i]->text().isEmpty());
        EXPECT_TRUE(bar[i]->isEnabled());
        EXPECT_EQ(bar[i]->menu(), nullptr); // no drop-down to open
        EXPECT_FALSE(blank->OnClick);
        // Choosing it changes nothing that a handler of the window would change.
        const std::string before = Visible_State(form);
        bar[i]->trigger();
        EXPECT_EQ(Visible_State(form), before);
    }
    EXPECT_EQ(form.File1->Caption(), "&File");
    EXPECT_EQ(form.Exit1->Caption(), "E&xit");
    // Stored captions that start-up rewrites; after start-up the help entries read "Uxmar &Hilfe"
    // and the version entry "Uxmar &Versionsinformationen".
    EXPECT_EQ(form.Help2->Caption(), "Kovalix &Hilfe");
    EXPECT_EQ(form.Version1->Caption(), "Kovalix &Version information");
    // The disabled state must reach the Qt action as well, or the entry could still be chosen.
    EXPECT_FALSE(form.Help2->Enabled());
    EXPECT_FALSE(form.Help2->Action()->isEnabled());
    // These three entries carry a glyph; the others are not checked for one.
    for (TMenuItem* glyphed : {form.Exit1, form.Help2, form.Version1})
        EXPECT_FALSE(glyphed->Action()->icon().isNull());

    // The language drop-down: a separator line above two radio entries of group 8, none checked.
    ASSERT_EQ(form.Sprache1->Count(), 3);
    // The separator is the first entry of the language menu, above the two choices.
    EXPECT_EQ(form.Sprache1->Items(0), form.N1);
    EXPECT_TRUE(form.N1->Action()->isSeparator());
    EXPECT_TRUE(form.N1->Action()->text().isEmpty()); // a plain line, not a titled section
    EXPECT_EQ(form.N1->Caption(), "-");
    // Qt hides leading separators when separatorsCollapsible is on, so it is turned off for this
    // menu to keep the line at the top; the File menu keeps Qt's default.
    EXPECT_FALSE(form.Sprache1->Menu()->separatorsCollapsible());
    EXPECT_TRUE(form.File1->Menu()->separatorsCollapsible());
    // Both choices are unchecked in the stored form; start-up checks the German one.
    for (TMenuItem* entry : {form.Opt_Deutsch, form.Opt_English}) {
        EXPECT_TRUE(entry->RadioItem());
        EXPECT_EQ(entry->GroupIndex(), 8);
        EXPECT_FALSE(entry->Checked());
    }
    // Drawn as radio entries: one exclusive action group holds the two.
    const QActionGroup* radio = form.Opt_Deutsch->Action()->actionGroup();
    // One exclusive QActionGroup holding exactly these two actions, in this order, makes checking
    // one uncheck the other.
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->isExclusive());
    EXPECT_EQ(radio->actions(),
              (QList<QAction*>{form.Opt_Deutsch->Action(), form.Opt_English->Action()}));
}

TEST_F(Stored_Form_Test, LoadingRunsNoHandlerAndBindsTheStoredEvents) {
    // No handler ran: the read-outs still show their stored captions.
    EXPECT_EQ(form.Label_Incl->Caption(), "90.0");
    EXPECT_EQ(form.Label_Angle->Caption(), "0000");
    // An event member tests true only when the loader has bound a handler to it.
    EXPECT_TRUE(form.OnCreate);
    EXPECT_TRUE(form.OnClose);
    EXPECT_TRUE(form.OnActivate);
    EXPECT_TRUE(form.OnResize);
    EXPECT_TRUE(form.OnMouseWheel);
    EXPECT_TRUE(form.Image1->OnMouseMove);
    EXPECT_TRUE(form.CheckBox_Swing1->OnMouseUp);
    EXPECT_FALSE(form.CheckBox_Swing1->OnClick); // the swing reacts to the release only
    EXPECT_TRUE(form.TrackBar_Incl->OnChange);
    EXPECT_TRUE(form.TrackBar_Azim->OnChange);
    EXPECT_TRUE(form.ScrollBar_Zoom->OnChange);
    EXPECT_TRUE(form.ScrollBar_Angle->OnChange);
    EXPECT_TRUE(form.ScrollBar_Dist->OnChange);
    for (TButton* b : {form.Button_Heliozentrisch, form.Button_Alle, form.Button_keine,
                       form.Button_Tierkreis, form.Button_About_OK})
        EXPECT_TRUE(b->OnClick) << b->Name();
    for (TMenuItem* m : {form.Exit1, form.Opt_Deutsch, form.Opt_English, form.Help2, form.Version1})
        EXPECT_TRUE(m->OnClick) << m->Name();
    // Events the stored form leaves unbound must stay empty.
    EXPECT_FALSE(form.File1->OnClick);
    EXPECT_FALSE(form.Image1->OnMouseDown);
}

// A description that binds a handler of another type than its event needs is refused with the
// loader's own error, which names the control and the event.
TEST(Stored_Form_Loader, AHandlerOfTheWrongTypeIsAStoredFormErrorNamingControlAndEvent) {
    // A minimal control list: a menu for the form's Menu field to name, plus one button and one
    // check box to carry wrongly typed events.
    const Stored_Control controls[] = {
        {.Kind = Stored_Kind::MainMenu, .Name = "MainMenu1"},
        {.Kind = Stored_Kind::Button, .Name = "Button1"},
        {.Kind = Stored_Kind::CheckBox, .Name = "CheckBox1"},
    };
    // Each case pairs one wrongly typed binding with the event name the error must contain, e.g.
    // OnClose bound to a notify handler rather than a close handler.
    struct Case {
        Stored_Event Event;
        const char* Event_Name;
    } const cases[] = {
        {{"Form_Main", Stored_Event_Kind::OnClose, Notify_Handler{&TForm_Main::FormCreate}},
         "OnClose"},
        {{"Form_Main", Stored_Event_Kind::OnMouseWheel, Notify_Handler{&TForm_Main::FormResize}},
         "OnMouseWheel"},
        {{"Button1", Stored_Event_Kind::OnClick, Close_Handler{&TForm_Main::FormClose}}, "OnClick"},
        {{"CheckBox1", Stored_Event_Kind::OnMouseUp,
          Mouse_Move_Handler{&TForm_Main::Image1MouseMove}},
         "OnMouseUp"},
    };
    // A new description and a new form for each case, so each case binds only its own event.
    for (const Case& c : cases) {
        // The Events span views just the case's one event.
        const Stored_Form stored{
            .Name = "Form_Main",
            .Caption = "",
            .Left = 0,
            .Top = 0,
            .Width = 400,
            .Height = 300,
            .Window_State = TWindowState::wsNormal,
            .Color = clBtnFace,
            .Font = {"MS Sans Serif", -13, false},
            .Menu = "MainMenu1",
            .Key_Preview = false,
            .Pixels_Per_Inch = 96,
            .Text_Height = 16,
            .Controls = controls,
            .Events = std::span(&c.Event, 1),
        };
        TForm_Main form;
        // Three outcomes: a load that succeeds fails the test, the loader's error has its message
        // checked, and any other exception fails the test with its text.
        try {
            Load_Stored_Form(form, stored);
            ADD_FAILURE() << c.Event.Control << "." << c.Event_Name << " was bound";
        } catch (const Stored_Form_Error& error) {
            const std::string message = error.what();
            // Only substrings are checked, not the wording around them.
            EXPECT_NE(message.find(c.Event.Control), std::string::npos) << message;
            EXPECT_NE(message.find(c.Event_Name), std::string::npos) << message;
        } catch (const std::exception& other) {
            ADD_FAILURE() << c.Event.Control << "." << c.Event_Name << ": " << other.what();
        }
    }
}

// The events as the stored form names them, spelled out here rather than taken from the loader.
constexpr std::pair<Stored_Event_Kind, const char*> Event_Names[] = {
    {Stored_Event_Kind::OnCreate, "OnCreate"},
    {Stored_Event_Kind::OnClose, "OnClose"},
    {Stored_Event_Kind::OnActivate, "OnActivate"},
    {Stored_Event_Kind::OnResize, "OnResize"},
    {Stored_Event_Kind::OnMouseWheel, "OnMouseWheel"},
    {Stored_Event_Kind::OnMouseMove, "OnMouseMove"},
    {Stored_Event_Kind::OnMouseUp, "OnMouseUp"},
    {Stored_Event_Kind::OnChange, "OnChange"},
    {Stored_Event_Kind::OnClick, "OnClick"},
};
// Nine names require OnClick to have the value 8, so each enumerator from 0 to OnClick needs one
// entry here.
static_assert(std::size(Event_Names) == static_cast<std::size_t>(Stored_Event_Kind::OnClick) + 1);

// A linear search of the table; a kind it lacks yields the fallback text, which no error message
// is expected to contain.
const char* Event_Name(Stored_Event_Kind kind) {
    for (const auto& [event, name] : Event_Names)
        if (event == kind)
            return name;
    return "(an event without a name)";
}

// A handler of every type that an event can need.
const struct {
    // Stored_Handler is a std::variant; which alternative it holds is the handler's type.
    Stored_Handler Handler;
    const char* Type;
} One_Handler_Of_Each_Type[] = {
    {Notify_Handler{&TForm_Main::FormCreate}, "Notify_Handler"},
    {Close_Handler{&TForm_Main::FormClose}, "Close_Handler"},
    {Wheel_Handler{&TForm_Main::FormMouseWheel}, "Wheel_Handler"},
    {Mouse_Move_Handler{&TForm_Main::Image1MouseMove}, "Mouse_Move_Handler"},
    {Mouse_Handler{&TForm_Main::CheckBox_Swing1MouseUp}, "Mouse_Handler"},
};
// One entry per alternative of the variant, five in all, so every wrong type is tried.
static_assert(std::size(One_Handler_Of_Each_Type) == std::variant_size_v<Stored_Handler>);

// Every event of the main window's stored form, bound in turn to a handler of each other type:
// the error names that row's control and its event, and no other event.
TEST(Stored_Form_Loader, EveryEventOfTheStoredFormBoundToAnotherTypeIsNamedInTheError) {
    // A copy of the real main window's events, left unchanged so that each attempt starts from it.
    const std::vector<Stored_Event> events(TFORM_MAIN.Events.begin(), TFORM_MAIN.Events.end());
    std::set<Stored_Event_Kind> tried;
    for (std::size_t row = 0; row < events.size(); ++row) {
        for (const auto& other : One_Handler_Of_Each_Type) {
            // The same variant index means the same handler type, which would load without error,
            // so that pairing is skipped.
            if (other.Handler.index() == events[row].Handler.index())
                continue;
            // A fresh copy for each attempt, so exactly one row carries the wrong type.
            std::vector<Stored_Event> changed = events;
            changed[row].Handler = other.Handler;
            // stored.Events views changed, which lives until the end of this attempt, past the
            // load.
            Stored_Form stored = TFORM_MAIN;
            stored.Events = changed;
            // The expected text, e.g. "Form_Main.OnClose" for the form's close event.
            const std::string bound =
                std::string(events[row].Control) + "." + Event_Name(events[row].Event);
            const std::string what = bound + " bound to a " + other.Type;
            TForm_Main form;
            try {
                Load_Stored_Form(form, stored);
                ADD_FAILURE() << what << " was bound";
            } catch (const Stored_Form_Error& error) {
                const std::string message = error.what();
                EXPECT_NE(message.find(bound), std::string::npos) << what << ": " << message;
                // No other event name may appear: for an OnMouseUp row, finding "OnClick" in the
                // message fails the check.
                for (const auto& [event, name] : Event_Names) {
                    if (event != events[row].Event) {
                        EXPECT_EQ(message.find(name), std::string::npos) << what << ": " << message;
                    }
                }
            } catch (const std::exception& failure) {
                ADD_FAILURE() << what << ": " << failure.what();
            }
        }
        // A kind is recorded only after every other handler type has been tried on its row.
        tried.insert(events[row].Event);
    }
    // The stored form binds every kind of event, so every name above has been checked.
    EXPECT_EQ(tried.size(), std::size(Event_Names));
}

} // namespace
