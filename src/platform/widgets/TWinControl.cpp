#include "TWinControl.h"

#include "Not_Negative.h"

#include <QWidget>
#include <algorithm>

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

TWinControl::~TWinControl() {
    // A parent destroys the controls it holds, newest first, before its own widget goes.
    while (!m_controls.empty())
        delete m_controls.back(); // takes itself off the list
}

void TWinControl::Insert_Control(TControl* control) {
    m_controls.push_back(control);
    Join_Tab_Order(control);
    if (control->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::Join_Tab_Order(TControl* control) {
    // Qt puts a new child last in the whole window's focus chain; here it comes last among the
    // controls of its own parent, before those of the parents that follow.
    QWidget* widget = control->Widget();
    QWidget* container = Container_Widget();
    if (!widget || !container || widget->focusPolicy() == Qt::NoFocus)
        return;
    QWidget* window = container->window();
    QWidget* last = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w != widget && !widget->isAncestorOf(w) && container->isAncestorOf(w) &&
            w->focusPolicy() != Qt::NoFocus)
            last = w;
    if (last)
        QWidget::setTabOrder(last, widget);
}

void TWinControl::Remove_Control(TControl* control) {
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
}

bool TWinControl::Window_Exists() const {
    const QWidget* w = Widget();
    return w && w->window()->testAttribute(Qt::WA_WState_Created);
}

void TWinControl::Widget_Shown() {
    Realign();
}

void TWinControl::Realign() {
    if (!Window_Exists())
        return;
    Client_Area area = Align_Area();
    // The space left for a docked control may run out; it then gets no width or height rather
    // than a negative one.
    int left = area.Left, top = area.Top;
    int right = area.Left + area.Width, bottom = area.Top + area.Height;
    auto docked = [&](TAlign kind, auto place) {
        for (TControl* c : m_controls)
            if (c->Align() == kind && c->Visible())
                place(c);
    };
    docked(TAlign::alTop, [&](TControl* c) {
        c->Set_Aligned_Bounds(left, top, Not_Negative(right - left), c->Height());
        top += c->Height();
    });
    docked(TAlign::alBottom, [&](TControl* c) {
        bottom -= c->Height();
        c->Set_Aligned_Bounds(left, bottom, Not_Negative(right - left), c->Height());
    });
    docked(TAlign::alLeft, [&](TControl* c) {
        c->Set_Aligned_Bounds(left, top, c->Width(), Not_Negative(bottom - top));
        left += c->Width();
    });
    docked(TAlign::alRight, [&](TControl* c) {
        right -= c->Width();
        c->Set_Aligned_Bounds(right, top, c->Width(), Not_Negative(bottom - top));
    });
    docked(TAlign::alClient, [&](TControl* c) {
        c->Set_Aligned_Bounds(left, top, Not_Negative(right - left), Not_Negative(bottom - top));
    });
}
