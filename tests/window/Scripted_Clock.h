#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The millisecond clock for swing tests: every reading advances it by one millisecond (unless
// told otherwise), so a frame's wait of 15 dispatches messages fifteen times, and a swing of
// hundreds of frames runs in moments. The clock also notices each new frame (the first reading
// after Swing_Counter moved, which is the frame's wait starting) and keeps what the frame drew
// with. Actions scheduled for a frame are posted to the message queue then, so the frame's wait
// delivers them as it would a user's input.
namespace Scripted_Clock {

struct Frame {
    std::int32_t Counter;
    double Rot_Angle, Sin_Rot, Cos_Rot;
    int Nesting;          // calls of the swing box's handler on the stack
    int Redraws;          // the redraw count as the frame's wait starts
    bool Stopping;        // Stop_Swing as the frame's wait starts
    std::uintptr_t Stack; // where the stack stood in the frame's wait
};

// Installs the clock at `start`, advancing `step` milliseconds a reading, with no script and no
// frames seen; Uninstall restores the system's clock.
void Install(std::uint32_t start = 1000, std::uint32_t step = 1);
void Uninstall();

// Runs `action` from the message queue during the wait of the first frame drawn with
// Swing_Counter equal to `counter`.
void At_Frame(std::int32_t counter, std::function<void()> action);

// Runs at every reading, before the clock moves on; for actions that need no frame.
void On_Reading(std::function<void()> action);

// Every frame seen since Install, in order.
const std::vector<Frame>& Frames();

// A swing that never ends would hang the test; past this many readings the test program stops
// with a message instead.
inline constexpr long long Reading_Limit = 50'000'000;

} // namespace Scripted_Clock
