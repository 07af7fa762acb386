// Builds the main window from its stored description. Loading runs no handler: every position is
// in place before any event is connected, and the window does not exist yet.

#include "Stored_Form.h"
#include "TForm_Main.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TStringGrid.h"

#include <QIcon>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Every load failure goes through here, so each message starts with "stored form: " and then names
// the row's problem.
[[noreturn]] void Bad_Row(const std::string& what) {
    throw Stored_Form_Error("stored form: " + what);
}

// Resolves a name used in a row: the form's own name gives the form, and any other name goes to
// FindComponent. It never returns null, because an unknown name throws, so a row must not name a
// control whose row comes later.
TComponent* Find(TForm_Main& form, const char* name) {
    if (form.Name() == name)
        return &form;
    TComponent* found = form.FindComponent(name);
    if (!found)
        Bad_Row(std::string("no component named ") + name);
    return found;
}

template <typename T> T* Find_As(TForm_Main& form, const char* name) {
    // A name that exists but belongs to a control of the wrong class gets its own message, apart
    // from an unknown name.
    T* found = dynamic_cast<T*>(Find(form, name));
    if (!found)
        Bad_Row(std::string(name) + " is not of the kind its row needs");
    return found;
}

// Place, parent and the settings every control has. The parent comes first, so that the
// control takes its parent's font before a label sizes itself to its caption.
void Place(TForm_Main& form, TControl& control, const Stored_Control& row) {
    // An empty parent puts the control straight on the form; a named parent must resolve to a
    // TWinControl, or Find_As throws.
    control.SetParent(*row.Parent ? Find_As<TWinControl>(form, row.Parent) : &form);
    control.SetBounds(row.Left, row.Top, row.Width, row.Height);
    control.SetAlign(row.Align);
    control.SetVisible(row.Visible);
    control.SetEnabled(row.Enabled);
}

std::string Caption_Of(const Stored_Control& row) {
    return row.Caption ? row.Caption : "";
}

// One applier per kind of control: the settings of its kind, in the order the class library
// takes them. A control's place comes before them (see Apply).

void Apply_Panel(TForm_Main&, TPanel& panel, const Stored_Control& row) {
    panel.SetBevelOuter(row.Bevel_Outer);
    panel.SetColor(Qt_Color(row.Color));
    panel.SetCaption(Caption_Of(row));
}

void Apply_Image(TForm_Main&, TImage& image, const Stored_Control& row) {
    image.SetProportional(row.Proportional);
    // Proportional is set before the picture loads. A picture path that fails to load stops the
    // whole load instead of leaving an empty image.
    if (row.Picture && !image.Picture()->Bitmap()->LoadFromFile(row.Picture))
        Bad_Row(std::string("picture ") + row.Picture + " is missing");
}

void Apply_Label(TForm_Main&, TLabel& label, const Stored_Control& row) {
    label.SetAlignment(row.Alignment);
    label.SetLayout(row.Layout);
    // The stored height is negative, and negating it passes the pixel height, so the title font's
    // -20 becomes 20.
    if (row.Font)
        label.SetFont(row.Font->Name, -row.Font->Height, row.Font->Bold);
    label.SetCaption(Caption_Of(row));
}

void Apply_Button(TForm_Main&, TButton& button, const Stored_Control& row) {
    button.SetCaption(Caption_Of(row));
}

void Apply_Check_Box(TForm_Main&, TCheckBox& box, const Stored_Control& row) {
    box.SetCaption(Caption_Of(row));
}

void Apply_Scroll_Bar(TForm_Main&, TScrollBar& bar, const Stored_Control& row) {
    // Stored rows have no kind field, so every scroll bar is made horizontal.
    bar.SetKind(TScrollBarKind::sbHorizontal);
    bar.SetMax(row.Max);
    // Max must be set before Position, because a bar clamps its position. ScrollBar_Zoom's 800,
    // set against the default Max of 100, would end at 100.
    bar.SetPosition(row.Position);
    bar.SetLargeChange(row.Large_Change);
}

void Apply_Track_Bar(TForm_Main&, TTrackBar& bar, const Stored_Control& row) {
    bar.SetOrientation(row.Orientation);
    bar.SetMax(row.Max);
    bar.SetPosition(row.Position);
    bar.SetPageSize(row.Page_Size);
    bar.SetFrequency(row.Frequency);
    bar.SetTickMarks(row.Tick_Marks);
    bar.SetTickStyle(row.Tick_Style);
    bar.SetThumbLength(row.Thumb_Length);
}

void Apply_String_Grid(TForm_Main&, TStringGrid& grid, const Stored_Control& row) {
    grid.SetColCount(row.Col_Count);
    grid.SetRowCount(row.Row_Count);
    grid.SetFixedCols(row.Fixed_Cols);
    grid.SetFixedRows(row.Fixed_Rows);
    grid.SetDefaultColWidth(row.Default_Col_Width);
    grid.SetDefaultRowHeight(row.Default_Row_Height);
    if (row.Font)
        grid.SetFont(row.Font->Name, -row.Font->Height, row.Font->Bold);
}

void Apply_Main_Menu(TForm_Main&, TMainMenu& menu, const Stored_Control& row) {
    // A menu bar has no parent to follow: the default, maParent, counts as automatic.
    menu.SetAutoLineReduction(row.Auto_Line_Reduction == TMenuAutoFlag::maParent
                                  ? TMenuAutoFlag::maAutomatic
                                  : row.Auto_Line_Reduction);
}

// Attaches the item to its named parent, either as a top entry of a main menu or as a child of
// another entry; any other parent throws. Items are added in row order, so the data's row order is
// the order of the entries.
void Apply_Menu_Item(TForm_Main& form, TMenuItem& item, const Stored_Control& row) {
    item.SetCaption(Caption_Of(row));
    item.SetEnabled(row.Enabled);
    item.SetRadioItem(row.Radio_Item);
    item.SetGroupIndex(row.Group_Index);
    if (row.Glyph)
        item.SetBitmap(QIcon(QString::fromLatin1(row.Glyph)));
    TComponent* parent = Find(form, row.Parent);
    if (auto* menu = dynamic_cast<TMainMenu*>(parent))
        menu->Items()->Add(&item);
    else if (auto* entry = dynamic_cast<TMenuItem*>(parent))
        entry->Add(&item);
    else
        Bad_Row(std::string("menu entry under ") + row.Parent);
    item.SetAutoLineReduction(row.Auto_Line_Reduction);
}

// How a kind of control is made and how its row is applied.
struct Stored_Kind_Entry {
    Stored_Kind Kind;
    TComponent* (*Create)(TForm_Main& form);
    void (*Apply)(TForm_Main& form, TComponent& component, const Stored_Control& row);
};

template <typename T> using Applier = void (*)(TForm_Main&, T&, const Stored_Control&);

// Neither lambda captures anything, so both convert to the entry's plain function pointers and the
// table can be constexpr. Apply's static_cast relies on the component coming from the same entry's
// Create, which Load_Stored_Form ensures by taking both from one entry.
template <typename T, Applier<T> Apply_Kind> constexpr Stored_Kind_Entry Entry(Stored_Kind kind) {
    return {
        kind,
        [](TForm_Main& form) -> TComponent* { return new T(&form); },
        [](TForm_Main& form, TComponent& component, const Stored_Control& row) {
            T& control = static_cast<T&>(component);
            // A kind not derived from TControl gets no parent, bounds or visibility here, so its
            // applier must attach it itself, as Apply_Menu_Item does.
            if constexpr (std::is_base_of_v<TControl, T>)
                Place(form, control, row);
            Apply_Kind(form, control, row);
        },
    };
}

// In the order of Stored_Kind.
constexpr std::array Kinds{
    Entry<TPanel, Apply_Panel>(Stored_Kind::Panel),
    Entry<TImage, Apply_Image>(Stored_Kind::Image),
    Entry<TLabel, Apply_Label>(Stored_Kind::Label),
    Entry<TButton, Apply_Button>(Stored_Kind::Button),
    Entry<TCheckBox, Apply_Check_Box>(Stored_Kind::CheckBox),
    Entry<TScrollBar, Apply_Scroll_Bar>(Stored_Kind::ScrollBar),
    Entry<TTrackBar, Apply_Track_Bar>(Stored_Kind::TrackBar),
    Entry<TStringGrid, Apply_String_Grid>(Stored_Kind::StringGrid),
    Entry<TMainMenu, Apply_Main_Menu>(Stored_Kind::MainMenu),
    Entry<TMenuItem, Apply_Menu_Item>(Stored_Kind::MenuItem),
};
// Entry_Of indexes Kinds by the enum's value, so each entry must sit at its own value and every
// kind must have one. A kind added without its entry in the same place stops the build.
static_assert([] {
    for (std::size_t i = 0; i < Kinds.size(); ++i)
        if (Kinds[i].Kind != static_cast<Stored_Kind>(i))
            return false;
    return Kinds.size() == static_cast<std::size_t>(Stored_Kind::MenuItem) + 1;
}());

const Stored_Kind_Entry& Entry_Of(Stored_Kind kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= Kinds.size())
        Bad_Row("unknown kind");
    return Kinds[index];
}

// The keyboard focus moves through the parents in their tab order and, inside each, through
// the controls in theirs.
void Chain_Tab_Order(TWinControl* parent, const std::vector<std::pair<TControl*, int>>& orders,
                     QWidget*& last) {
    // Collects the parent's children in their child order, keeping only those with a tab order;
    // the stable sort then orders them by tab order and leaves equal numbers in child order. On
    // the stored form the chain runs through Panel_About's OK button and grid, then Panel_Rght's
    // Swing1 box, its three bars, its three buttons and TrackBar_Incl, then Panel_Bttm's button
    // and TrackBar_Azim.
    std::vector<std::pair<TControl*, int>> children;
    for (int i = 0; i < parent->ControlCount(); ++i)
        for (const auto& entry : orders)
            if (entry.first == parent->Controls(i))
                children.push_back(entry);
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [control, order] : children) {
        QWidget* widget = control->Widget();
        // A widget that takes no focus is left out of the chain, but its children are still
        // visited, so a panel hands the chain on to its controls.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (last)
                QWidget::setTabOrder(last, widget);
            last = widget;
        }
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            Chain_Tab_Order(inner, orders, last);
    }
}

// The class that declares an event member.
template <typename Member> struct Owner_Of;
template <typename Event, typename Class> struct Owner_Of<Event Class::*> { using Type = Class; };

// Connects the event to the handler of the type the row's kind of event needs: the first of
// Slots whose class the target is. The handler runs on the form with the event's arguments.
template <typename Handler, auto... Slots>
void Bind_Event(TForm_Main& form, TComponent* target, const Stored_Event& event,
                const char* event_name) {
    // The handler's type must be the alternative this event kind needs; a Close_Handler on
    // OnClick, for example, throws here.
    const Handler* stored = std::get_if<Handler>(&event.Handler);
    if (!stored)
        Bad_Row(std::string(event.Control) + "." + event_name +
                " is bound to a handler of another type");
    const Handler handler = *stored;
    // The wrapper keeps the form by reference and the handler by value, so it stays valid only
    // while the form lives.
    const auto run = [&form, handler](auto&&... arguments) {
        (form.*handler)(std::forward<decltype(arguments)>(arguments)...);
    };
    // Tries one slot: if the target is of the slot's class, the wrapper is stored in that event
    // member. The fold below stops at the first success, so an OnClick on a menu entry fails the
    // TButton cast and binds TMenuItem::OnClick.
    const auto bind = [&]<auto Slot>() {
        auto* control = dynamic_cast<typename Owner_Of<decltype(Slot)>::Type*>(target);
        if (control)
            control->*Slot = run;
        return control != nullptr;
    };
    if (!(bind.template operator()<Slots>() || ...))
        Bad_Row(std::string(event.Control) + " has no such event, or not of that kind");
}

struct Stored_Event_Entry {
    Stored_Event_Kind Event;
    const char* Name;
    void (*Bind)(TForm_Main& form, TComponent* target, const Stored_Event& event,
                 const char* event_name);
};

// In the order of Stored_Event_Kind.
constexpr Stored_Event_Entry Event_Kinds[]{
    {Stored_Event_Kind::OnCreate, "OnCreate", Bind_Event<Notify_Handler, &TForm::OnCreate>},
    {Stored_Event_Kind::OnClose, "OnClose", Bind_Event<Close_Handler, &TForm::OnClose>},
    {Stored_Event_Kind::OnActivate, "OnActivate", Bind_Event<Notify_Handler, &TForm::OnActivate>},
    {Stored_Event_Kind::OnResize, "OnResize", Bind_Event<Notify_Handler, &TForm::OnResize>},
    {Stored_Event_Kind::OnMouseWheel, "OnMouseWheel",
     Bind_Event<Wheel_Handler, &TForm::OnMouseWheel>},
    {Stored_Event_Kind::OnMouseMove, "OnMouseMove",
     Bind_Event<Mouse_Move_Handler, &TControl::OnMouseMove>},
    {Stored_Event_Kind::OnMouseUp, "OnMouseUp", Bind_Event<Mouse_Handler, &TControl::OnMouseUp>},
    {Stored_Event_Kind::OnChange, "OnChange",
     Bind_Event<Notify_Handler, &TRange_Control::OnChange>},
    {Stored_Event_Kind::OnClick, "OnClick",
     Bind_Event<Notify_Handler, &TButton::OnClick, &TMenuItem::OnClick, &TCheckBox::OnClick>},
};
static_assert([] {
    for (std::size_t i = 0; i < std::size(Event_Kinds); ++i)
        if (Event_Kinds[i].Event != static_cast<Stored_Event_Kind>(i))
            return false;
    return std::size(Event_Kinds) == static_cast<std::size_t>(Stored_Event_Kind::OnClick) + 1;
}());

void Bind(TForm_Main& form, const Stored_Event& event) {
    TComponent* target = Find(form, event.Control);
    const auto index = static_cast<std::size_t>(event.Event);
    if (index >= std::size(Event_Kinds))
        Bad_Row("unknown event");
    Event_Kinds[index].Bind(form, target, event, Event_Kinds[index].Name);
}

} // namespace

// Builds in a fixed order: form settings, every row in order, the menu, the tab chain and, last,
// the events. Because events are bound after all setters have run, setting positions during
// loading reaches no handler. Q_INIT_RESOURCE comes first so that the ":/" picture paths resolve.
void Load_Stored_Form(TForm_Main& form, const Stored_Form& stored) {
    // The pictures live in this static library; make sure they are linked and registered.
    Q_INIT_RESOURCE(Uxmar_Pictures);
    // The name is set first, so that event rows naming the form can find it.
    form.SetName(stored.Name);
    form.SetCaption(stored.Caption);
    form.SetColor(Qt_Color(stored.Color));
    form.SetFont(stored.Font.Name, -stored.Font.Height, stored.Font.Bold);
    form.SetBounds(stored.Left, stored.Top, stored.Width, stored.Height);
    form.SetWindowState(stored.Window_State);
    // Key preview only matters to a form that handles keys; this one handles none.

    std::vector<std::pair<TControl*, int>> tab_orders;
    for (const Stored_Control& row : stored.Controls) {
        const Stored_Kind_Entry& kind = Entry_Of(row.Kind);
        TComponent* component = kind.Create(form);
        // Naming the control before Apply lets later rows find it as their parent; an unnamed menu
        // entry gets an empty name.
        component->SetName(row.Name);
        if (row.Store)
            row.Store(form, component);
        kind.Apply(form, *component, row);
        // Only controls with a tab order of 0 or more join the chain. Rows left at -1, such as
        // labels and images, never do, and neither do components that are not controls.
        if (auto* control = dynamic_cast<TControl*>(component); control && row.Tab_Order >= 0)
            tab_orders.emplace_back(control, row.Tab_Order);
    }
    // Done after the loop, once all of the menu's entries have been added under it.
    Find_As<TMainMenu>(form, stored.Menu)->Attach(&form);

    QWidget* last = nullptr;
    Chain_Tab_Order(&form, tab_orders, last);

    for (const Stored_Event& event : stored.Events)
        Bind(form, event);
}

// The :: is needed because inside the class the unqualified name finds this member, which takes no
// arguments.
void TForm_Main::Load_Stored_Form() {
    ::Load_Stored_Form(*this, TFORM_MAIN);
}
