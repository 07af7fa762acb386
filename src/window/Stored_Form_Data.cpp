// The main window as designed: every control, its place and settings, the menu, the pictures
// and which event runs which handler. Rows come in stacking order (a later child lies above an
// earlier one); a parent comes before its children.

#include "Stored_Form.h"
#include "TForm_Main.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TStringGrid.h"

#include <array>
#include <type_traits>

namespace {

// One of these is generated per member. The NAMED macro pairs a row's name with the store for the
// member of that same name, so a row cannot name one control and fill another. The loader creates
// the control from the row's kind and then calls this store, where dynamic_cast turns the
// TComponent back into the member's own pointer type. If the row's kind does not match the
// member's type, the cast gives null and the member is left null, with no error raised at this
// point.
template <auto Member> void Store_Member(TForm_Main& form, TComponent* control) {
    using Pointer = std::remove_reference_t<decltype(form.*Member)>;
    // form.*Member is an lvalue, so decltype yields a reference to the member, and removing the
    // reference leaves the pointer type itself. For &TForm_Main::Panel_Bild, Pointer is the type
    // Panel_Bild is declared with, so the cast targets exactly that class and not merely
    // TComponent.
    form.*Member = dynamic_cast<Pointer>(control);
}

// A named control: its name, and the member of TForm_Main that holds it.
#define NAMED(member) .Name = #member, .Store = &Store_Member<&TForm_Main::member>

// Used by the title label of the about panel. The height is stored negative, and the loader passes
// its negation, so the font is asked for at 20 pixels, bold. A label with no Font keeps the form's
// font of 13 pixels. Both fonts are constexpr objects with static storage, so the rows can hold
// their addresses for the whole run.
constexpr Stored_Font Title_Font{"MS Sans Serif", -20, true};
// Used only by the version grid of the about panel: the same 13-pixel height as the form's font,
// but bold. The grid's 17 rows of 19 pixels come to 323 pixels inside a grid 345 pixels high, and
// its two columns of 165 make 330 inside 335, leaving a few pixels for borders and lines.
constexpr Stored_Font Grid_Font{"MS Sans Serif", -13, true};

using enum Stored_Kind;
using enum TAlign;
using enum TBevelCut;
using enum TAlignment;
using enum TTextLayout;
using enum TTrackBarOrientation;
using enum TTickMark;
using enum TTickStyle;
using enum TMenuAutoFlag;

// One row per control, a few settings a line: kept as written.
// clang-format off
const std::array Controls{
    // The form's panels; the about panel lies above the picture, below the right and bottom
    // strips.
    Stored_Control{.Kind = Panel, NAMED(Panel_Bild), .Left = 0, .Top = 0, .Width = 762,
                   .Height = 642, .Caption = "", .Tab_Order = 0, .Bevel_Outer = bvLowered,
                   .Color = clBlack},
    Stored_Control{.Kind = Image, NAMED(Image1), .Parent = "Panel_Bild", .Left = 1, .Top = 1,
                   .Width = 760, .Height = 640, .Align = alClient},

    Stored_Control{.Kind = Panel, NAMED(Panel_About), .Left = 303, .Top = 109, .Width = 345,
                   .Height = 473, .Caption = "Panel_About", .Tab_Order = 1},
    Stored_Control{.Kind = Image, NAMED(Image_ZerkLogo), .Parent = "Panel_About", .Left = 6,
                   .Top = 5, .Width = 26, .Height = 33, .Picture = ":/uxmar/logo.png",
                   .Proportional = true},
    Stored_Control{.Kind = Label, NAMED(Label_Uxmar), .Parent = "Panel_About", .Left = 35,
                   .Top = 10, .Width = 53, .Height = 24, .Caption = "Uxmar", .Font = &Title_Font},
    Stored_Control{.Kind = Button, NAMED(Button_About_OK), .Parent = "Panel_About", .Left = 133,
                   .Top = 416, .Width = 89, .Height = 33, .Caption = "OK", .Tab_Order = 0},
    Stored_Control{.Kind = StringGrid, NAMED(StringGrid_VersionsInfo), .Parent = "Panel_About",
                   .Left = 6, .Top = 43, .Width = 335, .Height = 345, .Tab_Order = 1,
                   .Font = &Grid_Font, .Col_Count = 2, .Row_Count = 17, .Fixed_Cols = 0,
                   .Fixed_Rows = 0, .Default_Col_Width = 165, .Default_Row_Height = 19},

    Stored_Control{.Kind = Panel, NAMED(Panel_Rght), .Left = 772, .Top = 0, .Width = 244,
                   .Height = 715, .Caption = "", .Tab_Order = 2, .Align = alRight,
                   .Bevel_Outer = bvNone, .Color = clBtnShadow},
    Stored_Control{.Kind = Label, NAMED(Label_Incl), .Parent = "Panel_Rght", .Left = 3,
                   .Top = 626, .Width = 24, .Height = 16, .Caption = "90.0",
                   .Alignment = taRightJustify, .Layout = tlCenter},
    Stored_Control{.Kind = Label, NAMED(Label2), .Parent = "Panel_Rght", .Left = 35, .Top = 570,
                   .Width = 125, .Height = 16, .Caption = "Rotationswinkel (rad)"},
    Stored_Control{.Kind = Label, NAMED(Label3), .Parent = "Panel_Rght", .Left = 36, .Top = 526,
                   .Width = 156, .Height = 16, .Caption = "Distanz zum Drehpunkt (Lj)"},
    Stored_Control{.Kind = Label, NAMED(Label_Dist), .Parent = "Panel_Rght", .Left = 212,
                   .Top = 526, .Width = 28, .Height = 16, .Caption = "0000",
                   .Alignment = taRightJustify},
    Stored_Control{.Kind = Label, NAMED(Label_Angle), .Parent = "Panel_Rght", .Left = 212,
                   .Top = 570, .Width = 28, .Height = 16, .Caption = "0000",
                   .Alignment = taRightJustify},
    Stored_Control{.Kind = Label, NAMED(Label1), .Parent = "Panel_Rght", .Left = 29, .Top = 614,
                   .Width = 35, .Height = 16, .Caption = "Zoom"},
    Stored_Control{.Kind = Label, NAMED(Label_zoom), .Parent = "Panel_Rght", .Left = 219,
                   .Top = 614, .Width = 21, .Height = 16, .Caption = "555",
                   .Alignment = taRightJustify},
    Stored_Control{.Kind = Label, NAMED(Label4), .Parent = "Panel_Rght", .Left = 120, .Top = 664,
                   .Width = 41, .Height = 16, .Caption = "Label4"},
    Stored_Control{.Kind = ScrollBar, NAMED(ScrollBar_Zoom), .Parent = "Panel_Rght", .Left = 31,
                   .Top = 630, .Width = 209, .Height = 20, .Tab_Order = 1, .Max = 1500,
                   .Position = 800, .Large_Change = 20},
    Stored_Control{.Kind = CheckBox, NAMED(CheckBox_Swing1), .Parent = "Panel_Rght", .Left = 31,
                   .Top = 663, .Width = 65, .Height = 20, .Caption = "Swing1", .Tab_Order = 0},
    Stored_Control{.Kind = ScrollBar, NAMED(ScrollBar_Angle), .Parent = "Panel_Rght", .Left = 31,
                   .Top = 586, .Width = 209, .Height = 20, .Tab_Order = 2, .Max = 62832,
                   .Position = 31416, .Large_Change = 20},
    Stored_Control{.Kind = ScrollBar, NAMED(ScrollBar_Dist), .Parent = "Panel_Rght", .Left = 31,
                   .Top = 542, .Width = 209, .Height = 20, .Tab_Order = 3, .Max = 2500,
                   .Position = 500, .Large_Change = 10},
    Stored_Control{.Kind = Button, NAMED(Button_Tierkreis), .Parent = "Panel_Rght", .Left = 103,
                   .Top = 491, .Width = 65, .Height = 25, .Caption = "Tierkreis", .Tab_Order = 4},
    Stored_Control{.Kind = Button, NAMED(Button_keine), .Parent = "Panel_Rght", .Left = 31,
                   .Top = 491, .Width = 65, .Height = 25, .Caption = "Keine", .Tab_Order = 5},
    Stored_Control{.Kind = Button, NAMED(Button_Alle), .Parent = "Panel_Rght", .Left = 175,
                   .Top = 491, .Width = 65, .Height = 25, .Caption = "Alle", .Tab_Order = 6},
    Stored_Control{.Kind = TrackBar, NAMED(TrackBar_Incl), .Parent = "Panel_Rght", .Left = -4,
                   .Top = -3, .Width = 36, .Height = 625, .Tab_Order = 7, .Max = 1800,
                   .Position = 900, .Orientation = trVertical, .Page_Size = 10,
                   .Frequency = 100, .Tick_Marks = tmTopLeft, .Tick_Style = tsNone,
                   .Thumb_Length = 30},

    Stored_Control{.Kind = Panel, NAMED(Panel_Bttm), .Left = 0, .Top = 715, .Width = 1016,
                   .Height = 34, .Caption = "", .Tab_Order = 3, .Align = alBottom,
                   .Bevel_Outer = bvNone, .Color = clBtnShadow},
    Stored_Control{.Kind = Label, NAMED(Label_Azim), .Parent = "Panel_Bttm", .Left = 761,
                   .Top = 5, .Width = 35, .Height = 16, .Caption = "-180.0",
                   .Alignment = taRightJustify, .Layout = tlCenter},
    Stored_Control{.Kind = Button, NAMED(Button_Heliozentrisch), .Parent = "Panel_Bttm",
                   .Left = 825, .Top = 5, .Width = 97, .Height = 25, .Caption = "Heliozentrisch",
                   .Tab_Order = 0},
    Stored_Control{.Kind = TrackBar, NAMED(TrackBar_Azim), .Parent = "Panel_Bttm", .Left = -3,
                   .Top = -9, .Width = 753, .Height = 36, .Tab_Order = 1, .Max = 3600,
                   .Position = 1800, .Orientation = trHorizontal, .Page_Size = 10,
                   .Frequency = 100, .Tick_Marks = tmTopLeft, .Tick_Style = tsAuto,
                   .Thumb_Length = 30},

    // The menu: six entries in the bar, three of them blank and unnamed.
    Stored_Control{.Kind = MainMenu, NAMED(MainMenu1), .Auto_Line_Reduction = maManual},
    Stored_Control{.Kind = MenuItem, NAMED(File1), .Parent = "MainMenu1", .Caption = "&File",
                   .Auto_Line_Reduction = maAutomatic},
    Stored_Control{.Kind = MenuItem, NAMED(Exit1), .Parent = "File1", .Caption = "E&xit",
                   .Glyph = ":/uxmar/exit.png"},
    Stored_Control{.Kind = MenuItem, .Parent = "MainMenu1"},
    Stored_Control{.Kind = MenuItem, NAMED(Sprache1), .Parent = "MainMenu1",
                   .Caption = "&Language"},
    Stored_Control{.Kind = MenuItem, NAMED(N1), .Parent = "Sprache1", .Caption = "-"},
    Stored_Control{.Kind = MenuItem, NAMED(Opt_Deutsch), .Parent = "Sprache1",
                   .Caption = "Deutsch", .Radio_Item = true, .Group_Index = 8},
    Stored_Control{.Kind = MenuItem, NAMED(Opt_English), .Parent = "Sprache1",
                   .Caption = "English", .Radio_Item = true, .Group_Index = 8},
    Stored_Control{.Kind = MenuItem, .Parent = "MainMenu1"},
    Stored_Control{.Kind = MenuItem, NAMED(Help1), .Parent = "MainMenu1", .Caption = "&Help"},
    Stored_Control{.Kind = MenuItem, NAMED(Help2), .Parent = "Help1",
                   .Caption = "Kovalix &Hilfe", .Enabled = false, .Glyph = ":/uxmar/help.png"},
    Stored_Control{.Kind = MenuItem, NAMED(Version1), .Parent = "Help1",
                   .Caption = "Kovalix &Version information", .Glyph = ":/uxmar/version.png"},
    Stored_Control{.Kind = MenuItem, .Parent = "MainMenu1"},
};
// clang-format on

#undef NAMED

using enum Stored_Event_Kind;

// These rows are bound last, after every control exists. Each row names its target by the name a
// control row gives it, or by the form's own name for form events. The lookup goes by that name,
// not by the member, so a misspelt name throws Stored_Form_Error at load. The wrapper around each
// handler picks the variant alternative the event kind needs, and it does not compile if the
// handler's signature differs. OnClick rows may target buttons, menu entries or check boxes, while
// OnChange rows must target a bar. Nothing stops one handler from serving several rows.
const std::array Events{
    Stored_Event{"Form_Main", OnCreate, Notify_Handler{&TForm_Main::FormCreate}},
    Stored_Event{"Form_Main", OnClose, Close_Handler{&TForm_Main::FormClose}},
    Stored_Event{"Form_Main", OnActivate, Notify_Handler{&TForm_Main::FormActivate}},
    Stored_Event{"Form_Main", OnResize, Notify_Handler{&TForm_Main::FormResize}},
    Stored_Event{"Form_Main", OnMouseWheel, Wheel_Handler{&TForm_Main::FormMouseWheel}},
    Stored_Event{"Image1", OnMouseMove, Mouse_Move_Handler{&TForm_Main::Image1MouseMove}},
    Stored_Event{"TrackBar_Incl", OnChange, Notify_Handler{&TForm_Main::TrackBar_InclChange}},
    Stored_Event{"TrackBar_Azim", OnChange, Notify_Handler{&TForm_Main::TrackBar_AzimChange}},
    Stored_Event{"ScrollBar_Zoom", OnChange, Notify_Handler{&TForm_Main::ScrollBar_ZoomChange}},
    Stored_Event{"ScrollBar_Angle", OnChange, Notify_Handler{&TForm_Main::ScrollBar_AngleChange}},
    Stored_Event{"ScrollBar_Dist", OnChange, Notify_Handler{&TForm_Main::ScrollBar_AngleChange}},
    Stored_Event{"Button_Heliozentrisch", OnClick,
                 Notify_Handler{&TForm_Main::Button_HeliozentrischClick}},
    Stored_Event{"Button_Alle", OnClick, Notify_Handler{&TForm_Main::Button_AlleClick}},
    Stored_Event{"Button_keine", OnClick, Notify_Handler{&TForm_Main::Button_keineClick}},
    Stored_Event{"Button_Tierkreis", OnClick, Notify_Handler{&TForm_Main::Button_TierkreisClick}},
    Stored_Event{"CheckBox_Swing1", OnMouseUp, Mouse_Handler{&TForm_Main::CheckBox_Swing1MouseUp}},
    Stored_Event{"Exit1", OnClick, Notify_Handler{&TForm_Main::Exit1Click}},
    Stored_Event{"Opt_Deutsch", OnClick, Notify_Handler{&TForm_Main::Opt_DeutschClick}},
    Stored_Event{"Opt_English", OnClick, Notify_Handler{&TForm_Main::Opt_EnglishClick}},
    Stored_Event{"Help2", OnClick, Notify_Handler{&TForm_Main::Help2Click}},
    Stored_Event{"Version1", OnClick, Notify_Handler{&TForm_Main::Version1Click}},
    Stored_Event{"Button_About_OK", OnClick, Notify_Handler{&TForm_Main::Button_About_OKClick}},
};

} // namespace

// Form_Main is the name the event rows use for the form. MainMenu1 must name a MainMenu row, which
// the loader attaches after all rows are built. Controls and Events view the namespace-scope
// arrays above, which live for the whole program, so the spans never dangle. The design sizes fit
// together: Panel_Rght at left 772 with width 244, and Panel_Bttm with width 1016, both span 1016
// pixels. The right strip's height of 715 plus the bottom strip's 34 make 749, the client area
// these rows were laid out in. At run time the window opens maximized, and those two panels follow
// their edges.
const Stored_Form TFORM_MAIN{
    .Name = "Form_Main",
    .Caption = "Uxmar",
    .Left = 231,
    .Top = 141,
    .Width = 1024,
    .Height = 807,
    .Window_State = TWindowState::wsMaximized,
    .Color = clActiveBorder,
    .Font = {"MS Sans Serif", -13, false},
    .Menu = "MainMenu1",
    .Key_Preview = true,
    .Pixels_Per_Inch = 120,
    .Text_Height = 16,
    .Controls = Controls,
    .Events = Events,
};
