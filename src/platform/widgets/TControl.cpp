/*
 * Holds a control's bounds, visibility, enabled flag, parent and alignment in its own fields and
 * copies them onto the Qt widget. When an aligned control changes its bounds or visibility, it
 * asks its parent to Realign. The widget can be destroyed by Qt first, in which case the QPointer
 * reads null; each widget access checks for that. Mouse events from the widget become OnMouseDown,
 * OnMouseMove and OnMouseUp calls, with the button and the modifiers translated.
 */
#include "TControl.h"

#include "Shift_State.h"
#include "TWinControl.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), m_widget(widget) {
    // The fields start from whatever geometry the widget already has, so they match it before any
    // SetBounds.
    const QRect g = widget->geometry();
    m_left = g.x();
    m_top = g.y();
    m_width = g.width();
    m_height = g.height();
}

TControl::~TControl() {
    if (m_parent)
        m_parent->Remove_Control(this);
    if (m_widget) {
        // A widget that Qt has already destroyed leaves the QPointer null, so it is not deleted
        // twice.
        delete m_widget.data();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Unchanged bounds return before touching the widget, so no geometry call or Realign results.
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    Set_Aligned_Bounds(left, top, width, height);
    // Controls with alNone keep their place, so only aligned ones make the parent lay out again.
    if (m_parent && m_align != TAlign::alNone)
        m_parent->Realign();
}

void TControl::Set_Aligned_Bounds(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Apply_Geometry();
}

void TControl::Take_Bounds(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void TControl::Apply_Geometry() {
    if (m_widget)
        m_widget->setGeometry(m_left, m_top, std::max(0, m_width), std::max(0, m_height));
}

void TControl::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_widget)
        m_widget->setVisible(visible);
    if (m_parent && m_align != TAlign::alNone)
        m_parent->Realign();
}

void TControl::SetEnabled(bool enabled) {
    // There is no early return here: the widget is told the flag even when it is unchanged.
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == m_parent)
        return;
    // The control leaves the old parent's list while m_parent still names that parent.
    if (m_parent)
        m_parent->Remove_Control(this);
    m_parent = parent;
    if (m_widget) {
        // Qt hides a widget that changes its parent; the control's own flag decides.
        m_widget->setParent(parent ? parent->Container_Widget() : nullptr);
        // Positions are relative to the new container, so the geometry is applied again after the
        // move.
        Apply_Geometry();
        // A widget left without a parent is not shown again here.
        if (parent)
            m_widget->setVisible(m_visible);
    }
    if (m_parent)
        m_parent->Insert_Control(this);
}

void TControl::SetAlign(TAlign align) {
    if (align == m_align)
        return;
    m_align = align;
    if (m_parent)
        m_parent->Realign();
}

TShiftState TControl::Shift_Of(const QMouseEvent* event) {
    TShiftState shift = Shift_State(event->modifiers(), event->buttons());
    // A double click keeps the held modifiers and buttons and adds ssDouble to them.
    if (event->type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

namespace {
// The button is written only when true is returned; other buttons return false, so their presses
// and releases reach no handler.
bool Button_Of(const QMouseEvent* event, TMouseButton& button) {
    switch (event->button()) {
    case Qt::LeftButton:
        button = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        button = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

// Mouse positions in the control's own pixels, negative while the mouse is captured outside.
QPoint Local_Position(const QMouseEvent* event) {
    // The fractional position is rounded to the nearest whole pixel.
    return event->position().toPoint();
}
} // namespace

void TControl::Widget_Mouse_Pressed(QMouseEvent* event) {
    TMouseButton button;
    // Button_Of runs only when a handler is set, and button is read only after it has been
    // written.
    if (OnMouseDown && Button_Of(event, button)) {
        const QPoint p = Local_Position(event);
        OnMouseDown(this, button, Shift_Of(event), p.x(), p.y());
    }
}

void TControl::Widget_Mouse_Moved(QMouseEvent* event) {
    if (OnMouseMove) {
        const QPoint p = Local_Position(event);
        OnMouseMove(this, Shift_Of(event), p.x(), p.y());
    }
}

void TControl::Widget_Mouse_Released(QMouseEvent* event) {
    TMouseButton button;
    if (OnMouseUp && Button_Of(event, button)) {
        const QPoint p = Local_Position(event);
        OnMouseUp(this, button, Shift_Of(event), p.x(), p.y());
    }
}
