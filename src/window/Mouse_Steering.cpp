// Steering by mouse: dragging the picture with the left button turns the scene, the wheel zooms.
// Both only move controls; the controls' change handlers compute the view and redraw, so bars,
// labels and picture always agree.

#include "Mouse_Steering.h"
#include "TForm_Main.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"

std::int32_t Mouse_X_Old = 0;
std::int32_t Mouse_Y_Old = 0;

namespace {
constexpr int Zoom_Step = 50;
} // namespace

void TForm_Main::Image1MouseMove(TObject*, TShiftState Shift, int X, int Y) {
    // Only the left button alone drags: any other button or a modifier key pauses the drag.
    if (Shift == ssLeft) {
        // Both differences come from the old position before either bar moves.
        const int dX = X - Mouse_X_Old;
        const int dY = Y - Mouse_Y_Old;
        // A bar clamps the value and runs its change handler only if its position changed.
        TrackBar_Azim->SetPosition(TrackBar_Azim->Position() + dX);
        TrackBar_Incl->SetPosition(TrackBar_Incl->Position() + dY);
    }
    Mouse_X_Old = X;
    Mouse_Y_Old = Y;
}

void TForm_Main::FormMouseWheel(TObject*, TShiftState Shift, int WheelDelta, const TPoint&,
                                bool& Handled) {
    // Never handled: the control under the pointer still gets the wheel turn as usual.
    Handled = false;
    if (Shift != 0)
        return;
    // One step per event whatever the size of the turn; forward (positive) zooms out.
    const int s = (WheelDelta > 0) - (WheelDelta < 0);
    ScrollBar_Zoom->SetPosition(ScrollBar_Zoom->Position() - Zoom_Step * s);
}
