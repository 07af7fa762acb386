// The swing: rocks the scene about the pivot so that depth shows as parallax. It runs inside the
// swing box's mouse-up handler, one frame after another, each followed by a wait that keeps the
// window live; a further release on the box while it runs nests a further call in that wait.

#include "Swing.h"

#include "TForm_Main.h"
#include "Wait_ms.h"
#include "platform/widgets/TCheckBox.h"
#include "state/Main_Window_Globals.h"
#include "state/View_State.h"
#include "view/Draw_View.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr long double Frames_Per_Radian = 50;
constexpr long double Swing_Amplitude = 0.04L;
constexpr double Stop_Start_Amplitude = 0.04;
constexpr long double Stop_Damping = 0.99L;
constexpr long double Stop_End_Amplitude = 0.0005L;
constexpr std::int64_t Frame_Wait_ms = 15;

int Nesting = 0;

struct Nesting_Level {
    Nesting_Level() { ++Nesting; }
    ~Nesting_Level() { --Nesting; }
    Nesting_Level(const Nesting_Level&) = delete;
    Nesting_Level& operator=(const Nesting_Level&) = delete;
};

// The counter never resets and wraps from the largest value to the smallest; unsigned
// arithmetic does the wrap without overflow.
void Advance_Swing_Counter() {
    Swing_Counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(Swing_Counter) + 1u);
}

// One frame at the given amplitude: the angle from the phase, then its sine and cosine from the
// stored angle, then the picture and the wait.
void Swing_Frame(long double amplitude) {
    Advance_Swing_Counter();
    const long double phase = static_cast<long double>(Swing_Counter) / Frames_Per_Radian;
    Rot_Angle = static_cast<double>(std::sin(phase) * amplitude);
    Sin_Rot = static_cast<double>(std::sin(static_cast<long double>(Rot_Angle)));
    Cos_Rot = static_cast<double>(std::cos(static_cast<long double>(Rot_Angle)));
    Draw_View();
    Wait_ms(Frame_Wait_ms);
}

// The end of a stop: the angle from the bar, then the bar to its centre, with the form as the
// sender of both handlers.
void Return_To_Heliocentric(TForm_Main& form) {
    form.ScrollBar_AngleChange(&form);
    form.Button_HeliozentrischClick(&form);
}

} // namespace

int Swing_Nesting() {
    return Nesting;
}

void TForm_Main::CheckBox_Swing1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    const bool swing = CheckBox_Swing1->Checked();
    if (Nesting >= Swing_Nesting_Limit)
        return; // too deep to nest another call: the release does nothing
    const Nesting_Level level;

    if (swing) {
        Stop_Swing = false;
        // Tested after each wait only: a stop or a close during the wait ends the loop without
        // another frame.
        while (!Stop_Swing)
            Swing_Frame(Swing_Amplitude);
        return;
    }

    // The stop ends every swing loop beneath it, but itself plays out its damped frames whatever
    // happens meanwhile, a close included.
    Stop_Swing = true;
    double amplitude = Stop_Start_Amplitude;
    do {
        Swing_Frame(amplitude);
        amplitude = static_cast<double>(amplitude * Stop_Damping);
    } while (amplitude > Stop_End_Amplitude);
    Return_To_Heliocentric(*this);
}
