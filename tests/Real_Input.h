#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// User input as the window system delivers it: every event enters at the top-level window and
// Qt routes it from there (the widget under the pointer, the mouse capture of a pressed button,
// the keyboard focus), so the tests see what a user's hand would cause. Positions are in the
// given widget's own pixels and may lie outside it.
namespace Real_Input {

inline QWindow* Window_Of(const QWidget* widget) {
    return widget->window()->windowHandle();
}

inline QPoint In_Window(const QWidget* widget, QPoint pos) {
    return widget->mapTo(widget->window(), pos);
}

inline void Press(const QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(Window_Of(widget), button, keys, In_Window(widget, pos));
}

inline void Release(const QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers keys = {}) {
    QTest::mouseRelease(Window_Of(widget), button, keys, In_Window(widget, pos));
}

inline void Click(const QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(Window_Of(widget), button, keys, In_Window(widget, pos));
}

inline void Click(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    Click(widget, widget->rect().center(), button);
}

// A move carries the buttons still held from earlier presses.
inline void Move(const QWidget* widget, QPoint pos, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseEvent(QTest::MouseMove, Window_Of(widget), Qt::NoButton, keys,
                      In_Window(widget, pos));
}

// One wheel message; `delta` in eighths of a degree (120 for one notch), positive forward.
inline void Wheel(const QWidget* widget, QPoint pos, int delta, Qt::MouseButtons buttons = {},
                  Qt::KeyboardModifiers keys = {}) {
    QWindow* window = Window_Of(widget);
    const QPointF local = In_Window(widget, pos);
    QWheelEvent event(local, window->mapToGlobal(local), QPoint(), QPoint(0, delta), buttons, keys,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

inline void Key(const QWidget* widget, Qt::Key key) {
    QTest::keyClick(Window_Of(widget), key);
}

} // namespace Real_Input
