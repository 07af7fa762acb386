#pragma once

#include <string>

struct xcb_connection_t;

// Qt ends the process with abort() when none of its platforms can open, and its X11 platform
// crashes on a display whose screen number is negative. The program asks first, where it can,
// and says so itself.

// Goes through the platforms Qt will try in turn (Qt_Platforms.h): Qt's X11 platform is asked
// whether the display opens and has the screen named, its Wayland platform whether a compositor
// answers and its plugin is installed, any other platform whether a plugin for it is installed.
// The first that could open is left to Qt. Where none could, Failure() says what was tried.
//
// A display that opens is held until Qt has connected, and then let go: an X server resets when
// its last client leaves and drops the connections that come meanwhile, so a probe closed first on
// a display with no other client (a bare Xvfb) could cost Qt its connection.
class Display_Probe {
public:
    Display_Probe();
    ~Display_Probe();
    Display_Probe(const Display_Probe&) = delete;
    Display_Probe& operator=(const Display_Probe&) = delete;

    // Why no display could open, as one line for the user; empty when one could or Qt was left
    // to decide.
    const std::string& Failure() const { return m_failure; }

private:
    xcb_connection_t* m_connection{nullptr};
    std::string m_failure;
};
