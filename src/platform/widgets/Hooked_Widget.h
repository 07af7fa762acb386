#pragma once

#include "TControl.h"

#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <utility>

// A Qt widget that reports mouse, resize and show events to its TControl after handling them
// itself, so that a control's OnMouseUp sees the state the click has already changed.
template <typename W> class Hooked_Widget : public W {
public:
    template <typename... Args>
    explicit Hooked_Widget(TControl* control, Args&&... args)
        : W(std::forward<Args>(args)...), m_control(control) {
        W::setMouseTracking(true);
    }
    void Detach() { m_control = nullptr; }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        W::mousePressEvent(e);
        if (m_control)
            m_control->Widget_Mouse_Pressed(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        W::mouseMoveEvent(e);
        if (m_control)
            m_control->Widget_Mouse_Moved(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        W::mouseReleaseEvent(e);
        if (m_control)
            m_control->Widget_Mouse_Released(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        W::resizeEvent(e);
        if (m_control)
            m_control->Widget_Resized();
    }
    void showEvent(QShowEvent* e) override {
        W::showEvent(e);
        if (m_control)
            m_control->Widget_Shown();
    }

private:
    TControl* m_control;
};
