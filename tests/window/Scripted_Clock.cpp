/*
 * Replaces the system tick source with Read, which runs a fake clock advancing a fixed step at
 * each reading. At each change of Swing_Counter it records a Frame and posts the actions scripted
 * for that counter to the message queue. All state lives in this namespace's globals. Install
 * resets it and must come before the swing.
 */
#include "Scripted_Clock.h"

#include "Redraw_Counter.h"
#include "platform/system/Tick_Count.h"
#include "state/Main_Window_Globals.h"
#include "state/View_State.h"
#include "window/Swing.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Scripted_Clock {
namespace {

std::uint32_t now = 0;
std::uint32_t step = 1;
long long readings = 0;
bool frame_seen = false;
std::int32_t last_counter = 0;
std::vector<Frame> frames;
std::multimap<std::int32_t, std::function<void()>> script;
std::function<void()> each_reading;

std::uint32_t Read() {
    // The count rises before the test, so the abort comes at reading 50,000,001.
    if (++readings > Reading_Limit) {
        std::fprintf(stderr, "Scripted_Clock: the swing did not end within %lld readings\n",
                     Reading_Limit);
        std::abort();
    }
    // frame_seen makes the first reading record a frame, even when Swing_Counter already equals
    // last_counter's initial 0.
    if (!frame_seen || Swing_Counter != last_counter) {
        // Wait_ms is the only reader, and every frame ends in a wait: this is a new frame.
        frame_seen = true;
        last_counter = Swing_Counter;
        // A local's address records how deep the stack stood during the frame's wait.
        const char marker = 0;
        frames.push_back({Swing_Counter, Rot_Angle, Sin_Rot, Cos_Rot, Swing_Nesting(), Redraws,
                          Stop_Swing, reinterpret_cast<std::uintptr_t>(&marker)});
        const auto [first, last] = script.equal_range(Swing_Counter);
        for (auto it = first; it != last; ++it)
            QMetaObject::invokeMethod(QCoreApplication::instance(), it->second,
                                      Qt::QueuedConnection);
        // Erased once posted, so each action runs only once.
        script.erase(first, last);
    }
    if (each_reading)
        each_reading();
    // The value before the step is returned: Install(1000, 1) gives 1000, then 1001.
    const std::uint32_t reading = now;
    now += step;
    return reading;
}

} // namespace

void Install(std::uint32_t start, std::uint32_t milliseconds_a_reading) {
    now = start;
    step = milliseconds_a_reading;
    readings = 0;
    frame_seen = false;
    frames.clear();
    script.clear();
    each_reading = nullptr;
    Set_Tick_Source(&Read);
}

void Uninstall() {
    Set_Tick_Source(nullptr);
    // Frames are kept, so a test can read them after Uninstall.
    script.clear();
    each_reading = nullptr;
}

void At_Frame(std::int32_t counter, std::function<void()> action) {
    script.emplace(counter, std::move(action));
}

void On_Reading(std::function<void()> action) {
    each_reading = std::move(action);
}

const std::vector<Frame>& Frames() {
    return frames;
}

} // namespace Scripted_Clock
