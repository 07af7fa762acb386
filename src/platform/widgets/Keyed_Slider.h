#pragma once

#include "Hooked_Widget.h"

#include <QAbstractSlider>
#include <QKeyEvent>

// Scroll bars and track bars answer keys the same way on the desktop this program comes from:
// Left/Up step back, Right/Down step forward, Page Up/Down page back and forward, Home and End
// go to Min and Max, whatever the orientation. Qt's own mapping differs per widget kind.
template <typename W> class Keyed_Slider : public Hooked_Widget<W> {
public:
    using Hooked_Widget<W>::Hooked_Widget;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_PageUp:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        case Qt::Key_PageDown:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        case Qt::Key_Home:
            action = QAbstractSlider::SliderToMinimum;
            break;
        case Qt::Key_End:
            action = QAbstractSlider::SliderToMaximum;
            break;
        default:
            W::keyPressEvent(e);
            return;
        }
        this->triggerAction(action);
        e->accept();
    }
};
