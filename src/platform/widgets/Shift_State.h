#pragma once

#include "TTypes.h"

#include <Qt>

// The shift state of a mouse or wheel event: the modifier keys and the buttons held down.
inline TShiftState Shift_State(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState shift = 0;
    if (mods & Qt::ShiftModifier)
        shift |= ssShift;
    if (mods & Qt::AltModifier)
        shift |= ssAlt;
    if (mods & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}
