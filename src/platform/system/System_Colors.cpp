/*
 * Turns a TColor into a QColor: a colour without the system flag goes through To_Qt_Rgb, and one
 * with it is read from the application palette at each call.
 */
#include "System_Colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor Qt_Color(TColor color) {
    if ((color & clSystemColor) == 0)
        return QColor::fromRgb(To_Qt_Rgb(color));
    const QPalette palette = QGuiApplication::palette();
    // Any system index not named here takes the button colour, as clBtnFace does.
    switch (color) {
    case clActiveBorder:
        return palette.color(QPalette::Window);
    case clWindowText:
        return palette.color(QPalette::WindowText);
    case clBtnShadow:
        return palette.color(QPalette::Dark);
    case clBtnFace:
    default:
        return palette.color(QPalette::Button);
    }
}
