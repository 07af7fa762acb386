#pragma once

#include <string>

struct xcb_connection_t;

// Qt ends the process with abort() when its platform cannot reach the display. The program asks
// first, where it can, and says so itself.

// Whether Qt, given these environment variables (null where one is unset), tries its X11 platform
// alone: QT_QPA_PLATFORM naming xcb alone, with or without options, or unset or empty outside a
// Wayland session (there Qt tries its Wayland platform first). A list of platforms lets Qt fall
// back, and any other platform is Qt's to report.
bool Qt_Tries_X11_Alone(const char* qpa_platform, const char* wayland_display,
                        const char* session_type);

// A connection to the display that Qt's X11 platform will open, where Qt tries that platform
// alone. It stays open until Qt has connected, and is then let go: an X server resets when its
// last client leaves and drops the connections that come meanwhile, so a probe closed first on a
// display with no other client (a bare Xvfb) could cost Qt its connection.
class Display_Probe {
public:
    Display_Probe();
    ~Display_Probe();
    Display_Probe(const Display_Probe&) = delete;
    Display_Probe& operator=(const Display_Probe&) = delete;

    // Why the display did not open, as one line for the user; empty when it opened or was not
    // asked about.
    const std::string& Failure() const { return m_failure; }

private:
    xcb_connection_t* m_connection{nullptr};
    std::string m_failure;
};
