// Builds the main window from its stored description. Loading runs no handler: every position is
// in place before any event is connected, and the window does not exist yet.

#include "Stored_Form.h"
#include "TForm_Main.h"
#include "platform/Font_Substitutes.h"
#include "platform/TButton.h"
#include "platform/TCheckBox.h"
#include "platform/TImage.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "platform/TScrollBar.h"
#include "platform/TStringGrid.h"

#include <QIcon>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void Bad_Row(const std::string& what) {
    throw std::logic_error("stored form: " + what);
}

TComponent* Find(TForm_Main& form, const char* name) {
    if (form.Name() == name)
        return &form;
    TComponent* found = form.FindComponent(name);
    if (!found)
        Bad_Row(std::string("no component named ") + name);
    return found;
}

template <typename T> T* Find_As(TForm_Main& form, const char* name) {
    T* found = dynamic_cast<T*>(Find(form, name));
    if (!found)
        Bad_Row(std::string(name) + " is not of the kind its row needs");
    return found;
}

TComponent* Create(TForm_Main& form, Stored_Kind kind) {
    switch (kind) {
    case Stored_Kind::Panel:
        return new TPanel(&form);
    case Stored_Kind::Image:
        return new TImage(&form);
    case Stored_Kind::Label:
        return new TLabel(&form);
    case Stored_Kind::Button:
        return new TButton(&form);
    case Stored_Kind::CheckBox:
        return new TCheckBox(&form);
    case Stored_Kind::ScrollBar:
        return new TScrollBar(&form);
    case Stored_Kind::TrackBar:
        return new TTrackBar(&form);
    case Stored_Kind::StringGrid:
        return new TStringGrid(&form);
    case Stored_Kind::MainMenu:
        return new TMainMenu(&form);
    case Stored_Kind::MenuItem:
        return new TMenuItem(&form);
    }
    Bad_Row("unknown kind");
}

// Place, parent and the settings every control has. The parent comes first, so that the
// control takes its parent's font before a label sizes itself to its caption.
void Place(TForm_Main& form, TControl* control, const Stored_Control& row) {
    control->SetParent(*row.Parent ? Find_As<TWinControl>(form, row.Parent) : &form);
    control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    control->SetAlign(row.Align);
    control->SetVisible(row.Visible);
    control->SetEnabled(row.Enabled);
}

void Set_Up(TForm_Main& form, TComponent* component, const Stored_Control& row) {
    const std::string caption = row.Caption ? row.Caption : "";
    if (auto* control = dynamic_cast<TControl*>(component))
        Place(form, control, row);

    switch (row.Kind) {
    case Stored_Kind::Panel: {
        auto* panel = static_cast<TPanel*>(component);
        panel->SetBevelOuter(row.Bevel_Outer);
        panel->SetColor(Qt_Color(row.Color));
        panel->SetCaption(caption);
        break;
    }
    case Stored_Kind::Image: {
        auto* image = static_cast<TImage*>(component);
        image->SetProportional(row.Proportional);
        if (row.Picture && !image->Picture()->Bitmap()->LoadFromFile(row.Picture))
            Bad_Row(std::string("picture ") + row.Picture + " is missing");
        break;
    }
    case Stored_Kind::Label: {
        auto* label = static_cast<TLabel*>(component);
        label->SetAlignment(row.Alignment);
        label->SetLayout(row.Layout);
        if (row.Font)
            label->SetFont(row.Font->Name, -row.Font->Height, row.Font->Bold);
        label->SetCaption(caption);
        break;
    }
    case Stored_Kind::Button:
        static_cast<TButton*>(component)->SetCaption(caption);
        break;
    case Stored_Kind::CheckBox:
        static_cast<TCheckBox*>(component)->SetCaption(caption);
        break;
    case Stored_Kind::ScrollBar: {
        auto* bar = static_cast<TScrollBar*>(component);
        bar->SetKind(TScrollBarKind::sbHorizontal);
        bar->SetMax(row.Max);
        bar->SetPosition(row.Position);
        bar->SetLargeChange(row.Large_Change);
        break;
    }
    case Stored_Kind::TrackBar: {
        auto* bar = static_cast<TTrackBar*>(component);
        bar->SetOrientation(row.Orientation);
        bar->SetMax(row.Max);
        bar->SetPosition(row.Position);
        bar->SetPageSize(row.Page_Size);
        bar->SetFrequency(row.Frequency);
        bar->SetTickMarks(row.Tick_Marks);
        bar->SetTickStyle(row.Tick_Style);
        bar->SetThumbLength(row.Thumb_Length);
        break;
    }
    case Stored_Kind::StringGrid: {
        auto* grid = static_cast<TStringGrid*>(component);
        grid->SetColCount(row.Col_Count);
        grid->SetRowCount(row.Row_Count);
        grid->SetFixedCols(row.Fixed_Cols);
        grid->SetFixedRows(row.Fixed_Rows);
        grid->SetDefaultColWidth(row.Default_Col_Width);
        grid->SetDefaultRowHeight(row.Default_Row_Height);
        if (row.Font)
            grid->Widget()->setFont(Pixel_Font(row.Font->Name, -row.Font->Height, row.Font->Bold));
        break;
    }
    case Stored_Kind::MainMenu: {
        auto* menu = static_cast<TMainMenu*>(component);
        menu->SetAutoLineReduction(row.Auto_Line_Reduction == TMenuAutoFlag::maParent
                                       ? TMenuAutoFlag::maAutomatic
                                       : row.Auto_Line_Reduction);
        break;
    }
    case Stored_Kind::MenuItem: {
        auto* item = static_cast<TMenuItem*>(component);
        item->SetCaption(caption);
        item->SetEnabled(row.Enabled);
        item->SetRadioItem(row.Radio_Item);
        item->SetGroupIndex(row.Group_Index);
        if (row.Glyph)
            item->SetBitmap(QIcon(QString::fromLatin1(row.Glyph)));
        TComponent* parent = Find(form, row.Parent);
        if (auto* menu = dynamic_cast<TMainMenu*>(parent))
            menu->Items()->Add(item);
        else if (auto* entry = dynamic_cast<TMenuItem*>(parent))
            entry->Add(item);
        else
            Bad_Row(std::string("menu entry under ") + row.Parent);
        item->SetAutoLineReduction(row.Auto_Line_Reduction);
        break;
    }
    }
}

// The keyboard focus moves through the parents in their tab order and, inside each, through
// the controls in theirs.
void Chain_Tab_Order(TWinControl* parent, const std::vector<std::pair<TControl*, int>>& orders,
                     QWidget*& last) {
    std::vector<std::pair<TControl*, int>> children;
    for (int i = 0; i < parent->ControlCount(); ++i)
        for (const auto& entry : orders)
            if (entry.first == parent->Controls(i))
                children.push_back(entry);
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [control, order] : children) {
        QWidget* widget = control->Widget();
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (last)
                QWidget::setTabOrder(last, widget);
            last = widget;
        }
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            Chain_Tab_Order(inner, orders, last);
    }
}

TNotifyEvent Notify(TForm_Main& form, Notify_Handler handler) {
    return [&form, handler](TObject* sender) { (form.*handler)(sender); };
}

void Bind(TForm_Main& form, const Stored_Event& event) {
    TComponent* target = Find(form, event.Control);
    const auto wrong = [&] {
        Bad_Row(std::string(event.Control) + " has no such event, or not of that kind");
    };
    switch (event.Event) {
    case Stored_Event_Kind::OnCreate:
        form.OnCreate = Notify(form, std::get<Notify_Handler>(event.Handler));
        return;
    case Stored_Event_Kind::OnActivate:
        form.OnActivate = Notify(form, std::get<Notify_Handler>(event.Handler));
        return;
    case Stored_Event_Kind::OnResize:
        form.OnResize = Notify(form, std::get<Notify_Handler>(event.Handler));
        return;
    case Stored_Event_Kind::OnClose: {
        const Close_Handler handler = std::get<Close_Handler>(event.Handler);
        form.OnClose = [&form, handler](TObject* sender, TCloseAction& action) {
            (form.*handler)(sender, action);
        };
        return;
    }
    case Stored_Event_Kind::OnMouseWheel: {
        const Wheel_Handler handler = std::get<Wheel_Handler>(event.Handler);
        form.OnMouseWheel = [&form, handler](TObject* sender, TShiftState shift, int delta,
                                             const TPoint& pos, bool& handled) {
            (form.*handler)(sender, shift, delta, pos, handled);
        };
        return;
    }
    case Stored_Event_Kind::OnMouseMove: {
        auto* control = dynamic_cast<TControl*>(target);
        if (!control)
            wrong();
        const Mouse_Move_Handler handler = std::get<Mouse_Move_Handler>(event.Handler);
        control->OnMouseMove = [&form, handler](TObject* sender, TShiftState shift, int x, int y) {
            (form.*handler)(sender, shift, x, y);
        };
        return;
    }
    case Stored_Event_Kind::OnMouseUp: {
        auto* control = dynamic_cast<TControl*>(target);
        if (!control)
            wrong();
        const Mouse_Handler handler = std::get<Mouse_Handler>(event.Handler);
        control->OnMouseUp = [&form, handler](TObject* sender, TMouseButton button,
                                              TShiftState shift, int x, int y) {
            (form.*handler)(sender, button, shift, x, y);
        };
        return;
    }
    case Stored_Event_Kind::OnChange: {
        const TNotifyEvent handler = Notify(form, std::get<Notify_Handler>(event.Handler));
        if (auto* track = dynamic_cast<TTrackBar*>(target))
            track->OnChange = handler;
        else if (auto* scroll = dynamic_cast<TScrollBar*>(target))
            scroll->OnChange = handler;
        else
            wrong();
        return;
    }
    case Stored_Event_Kind::OnClick: {
        const TNotifyEvent handler = Notify(form, std::get<Notify_Handler>(event.Handler));
        if (auto* button = dynamic_cast<TButton*>(target))
            button->OnClick = handler;
        else if (auto* item = dynamic_cast<TMenuItem*>(target))
            item->OnClick = handler;
        else if (auto* box = dynamic_cast<TCheckBox*>(target))
            box->OnClick = handler;
        else
            wrong();
        return;
    }
    }
}

void Load(TForm_Main& form, const Stored_Form& stored) {
    form.SetName(stored.Name);
    form.SetCaption(stored.Caption);
    form.SetColor(Qt_Color(stored.Color));
    form.SetFont(stored.Font.Name, -stored.Font.Height, stored.Font.Bold);
    form.SetBounds(stored.Left, stored.Top, stored.Width, stored.Height);
    form.SetWindowState(stored.Window_State);
    // Key preview only matters to a form that handles keys; this one handles none.

    std::vector<std::pair<TControl*, int>> tab_orders;
    for (const Stored_Control& row : stored.Controls) {
        TComponent* component = Create(form, row.Kind);
        component->SetName(row.Name);
        if (row.Store)
            row.Store(form, component);
        Set_Up(form, component, row);
        if (auto* control = dynamic_cast<TControl*>(component); control && row.Tab_Order >= 0)
            tab_orders.emplace_back(control, row.Tab_Order);
    }
    Find_As<TMainMenu>(form, stored.Menu)->Attach(&form);

    QWidget* last = nullptr;
    Chain_Tab_Order(&form, tab_orders, last);

    for (const Stored_Event& event : stored.Events)
        Bind(form, event);
}

} // namespace

void TForm_Main::Load_Stored_Form() {
    // The pictures live in this static library; make sure they are linked and registered.
    Q_INIT_RESOURCE(Uxmar_Pictures);
    Load(*this, TFORM_MAIN);
}
