#pragma once

#include "Uxmar_On_X11.h"
#include "X11_Session.h"

#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

struct xcb_connection_t;

// A connection of the test's own that follows what a program does with its window, in the order
// the X server saw it and whatever the time it took: the frames it draws into an area (the
// DAMAGE extension reports each drawing request; the program puts its picture on the screen
// once a frame) and how far it has read its events (pings, as a window manager sends them).
class Program_Watch {
public:
    // Watches `area`, in the window's own pixels, from now on.
    Program_Watch(const X11_Session& x11, std::uint32_t window, QRect area);
    ~Program_Watch();
    Program_Watch(const Program_Watch&) = delete;
    Program_Watch& operator=(const Program_Watch&) = delete;

    // Why the watch cannot stand; empty when it does.
    const std::string& Failure() const { return m_failure; }

    // The drawing into the area since the watch began or the last Restart_Frames, up to what the
    // server had carried out when this call asked it.
    long Frames();
    // Counts from zero again, after what the server has carried out by now.
    void Restart_Frames();

    // Pings the program twice and waits for its answers; false at once when its window goes or
    // the program ends first, and only a program that runs and does not answer meets the guard
    // against a hang. A program answers a ping as it reads it, and has handled every event
    // before the first ping when it reads the second.
    ::testing::AssertionResult Ping_Twice(const Watched_Process& program);
    // The same without watching the program's end; false at once also when `give_up` holds.
    bool Ping_Twice(const std::function<bool()>& give_up = {});

    // Asks the window to close, as a window manager's close box does, and pings the program
    // right after on the same connection. The program answers the ping in the turn of its event
    // loop that reads the close, or in a later one: from the answer on, Frames() counts what it
    // put on the screen once it had read the close; until then, what it drew since this call.
    // Close_Read() tells whether the answer came.
    void Ask_To_Close_And_Count_After();
    bool Close_Read();

private:
    void Take_In_Events();
    xcb_connection_t* m_c{nullptr};
    std::uint32_t m_window{0};
    std::uint32_t m_root{0};
    std::uint8_t m_damage_event{0};
    QRect m_area;
    long m_frames{0};
    std::uint32_t m_last_ping{0};
    std::uint32_t m_answered{0};
    std::uint32_t m_close_ping{0}; // the ping sent after the close; 0 before the close
    bool m_close_read{false};      // it has been answered, and the count restarted then
    bool m_window_gone{false};
    std::string m_failure;
};
