/*
 * Gives the control layer its shared vocabulary: shift-state bit flags, mouse buttons, docking
 * kinds, a point, and the callback signatures for notify, mouse and mouse-move events.
 */
#pragma once

#include <cstdint>
#include <functional>

class TObject;

// Which buttons and modifier keys are down during a mouse or wheel event.
enum TShiftFlag : std::uint8_t {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    // Seven flags fill bits 0 to 6, so one TShiftState byte holds any mix of them.
    ssDouble = 1 << 6,
};
using TShiftState = std::uint8_t;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TPoint {
    int X{0};
    int Y{0};
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
