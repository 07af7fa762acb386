#pragma once

#include "platform/system/System_Colors.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTypes.h"

#include <span>
#include <stdexcept>
#include <variant>

class TForm_Main;

// The description a form is built from: the form's own settings, every control with its
// settings, and which event runs which handler. The rows say only what differs from the class
// library's defaults, which the field initialisers below hold.

enum class Stored_Kind {
    Panel,
    Image,
    Label,
    Button,
    CheckBox,
    ScrollBar,
    TrackBar,
    StringGrid,
    MainMenu,
    MenuItem,
};

// Font heights are negative: the character height in pixels without internal leading.
struct Stored_Font {
    const char* Name;
    int Height;
    bool Bold;
};

// Puts the new control into the form's member of the same name.
using Member_Store = void (*)(TForm_Main& form, TComponent* control);

struct Stored_Control {
    Stored_Kind Kind;
    const char* Name{""}; // empty for an entry of the menu that has no name
    Member_Store Store{nullptr};
    const char* Parent{""}; // the parent control or menu entry; empty for the form itself
    int Left{0}, Top{0}, Width{0}, Height{0};
    const char* Caption{nullptr}; // null: none stored
    int Tab_Order{-1};            // -1: not a tab stop of its own
    bool Visible{true};
    bool Enabled{true};
    TAlign Align{TAlign::alNone};

    // Panels.
    TBevelCut Bevel_Outer{TBevelCut::bvRaised};
    TColor Color{clBtnFace};

    // Labels; a control with no font of its own uses the form's.
    TAlignment Alignment{TAlignment::taLeftJustify};
    TTextLayout Layout{TTextLayout::tlTop};
    const Stored_Font* Font{nullptr};

    // Scroll bars and track bars (Min 0 and a small change or line size of 1 throughout).
    int Max{100};
    int Position{0};
    int Large_Change{1};
    TTrackBarOrientation Orientation{TTrackBarOrientation::trHorizontal};
    int Page_Size{2};
    int Frequency{1};
    TTickMark Tick_Marks{TTickMark::tmBottomRight};
    TTickStyle Tick_Style{TTickStyle::tsAuto};
    int Thumb_Length{20};

    // Images: a picture from the program's resources.
    const char* Picture{nullptr};
    bool Proportional{false};

    // String grids.
    int Col_Count{5}, Row_Count{5};
    int Fixed_Cols{1}, Fixed_Rows{1};
    int Default_Col_Width{64}, Default_Row_Height{24};

    // Menus and their entries.
    bool Radio_Item{false};
    int Group_Index{0};
    const char* Glyph{nullptr};
    TMenuAutoFlag Auto_Line_Reduction{TMenuAutoFlag::maParent};
};

enum class Stored_Event_Kind {
    OnCreate,
    OnClose,
    OnActivate,
    OnResize,
    OnMouseWheel,
    OnMouseMove,
    OnMouseUp,
    OnChange,
    OnClick,
};

using Notify_Handler = void (TForm_Main::*)(TObject* Sender);
using Close_Handler = void (TForm_Main::*)(TObject* Sender, TCloseAction& Action);
using Wheel_Handler = void (TForm_Main::*)(TObject* Sender, TShiftState Shift, int WheelDelta,
                                           const TPoint& MousePos, bool& Handled);
using Mouse_Move_Handler = void (TForm_Main::*)(TObject* Sender, TShiftState Shift, int X, int Y);
using Mouse_Handler = void (TForm_Main::*)(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                           int X, int Y);
using Stored_Handler =
    std::variant<Notify_Handler, Close_Handler, Wheel_Handler, Mouse_Move_Handler, Mouse_Handler>;

struct Stored_Event {
    const char* Control; // a control's name, or the form's
    Stored_Event_Kind Event;
    Stored_Handler Handler;
};

struct Stored_Form {
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
    TWindowState Window_State;
    TColor Color;
    Stored_Font Font;
    const char* Menu;
    bool Key_Preview;
    // Recorded at design time; the description is used unscaled, so neither has an effect.
    int Pixels_Per_Inch;
    int Text_Height;
    std::span<const Stored_Control> Controls;
    std::span<const Stored_Event> Events;
};

// The main window as stored.
extern const Stored_Form TFORM_MAIN;

// A description that cannot be built: a row names a missing control or one of another kind, or
// binds an event the control lacks or a handler of another type.
class Stored_Form_Error : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Builds the form from the description; runs no handler. Throws Stored_Form_Error.
void Load_Stored_Form(TForm_Main& form, const Stored_Form& stored);
