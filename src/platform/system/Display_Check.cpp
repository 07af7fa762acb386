#include "Display_Check.h"

#include "Qt_Platform_Plugins.h"
#include "Qt_Platforms.h"
#include "Wayland_Display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#ifdef UXMAR_HAVE_XCB
#include <xcb/xcb.h>

namespace {

// A name as it can stand quoted in one line: control bytes, quotes and backslashes escaped.
std::string Quoted(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
    }
    return quoted + "\"";
}

enum class X_Display { Opens, Fails, Crashes_Qt };

// Opens the display the way Qt's X11 platform does, with libxcb parsing the name and its screen
// number. A screen the server does not have makes Qt's platform fail; a negative one (libxcb
// reads ".-1" as -1) on a server that answers gets past Qt's own check and crashes it, so Qt
// tries nothing after it.
X_Display Open_X_Display(const char* name, xcb_connection_t*& connection) {
    int screen = 0;
    connection = xcb_connect(name, &screen);
    X_Display outcome = X_Display::Fails;
    if (!xcb_connection_has_error(connection)) {
        if (screen >= 0 && screen < xcb_setup_roots_length(xcb_get_setup(connection)))
            return X_Display::Opens;
        if (screen < 0)
            outcome = X_Display::Crashes_Qt;
    }
    xcb_disconnect(connection);
    connection = nullptr;
    return outcome;
}

std::string Tried_X_Display(const char* name) {
    return name ? "X display " + Quoted(name) : "X display (DISPLAY is not set)";
}

std::string Tried_Wayland_Display(const Wayland_Check& wayland) {
    return "Wayland display " + Quoted(wayland.Display) +
           (wayland.Why.empty() ? "" : " (" + wayland.Why + ")");
}

std::string Tried_Platform(const std::string& name) {
    return "Qt platform " + Quoted(name) + " (no plugin of that name is installed)";
}

} // namespace
#endif

Display_Probe::Display_Probe() {
#ifdef UXMAR_HAVE_XCB
    const std::vector<std::string> platforms =
        Qt_Platforms_Tried(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                           std::getenv("XDG_SESSION_TYPE"));
    if (platforms.empty()) {
        m_failure = "cannot open a display: QT_QPA_PLATFORM names no platform";
        return;
    }
    // The program hands Qt no command line, so DISPLAY alone names the X display.
    const char* x_display = std::getenv("DISPLAY");
    std::vector<std::string> tried;
    for (const std::string& platform : platforms) {
        std::string attempt;
        if (platform == "xcb") {
            const X_Display outcome = Open_X_Display(x_display, m_connection);
            if (outcome == X_Display::Opens)
                return;
            attempt = Tried_X_Display(x_display);
            if (outcome == X_Display::Crashes_Qt) {
                tried.push_back(attempt);
                break;
            }
        } else if (platform == "wayland") {
            const Wayland_Check wayland = Check_Wayland_Display();
            if (wayland.Could_Open)
                return;
            attempt = Tried_Wayland_Display(wayland);
        } else {
            // Another platform: Qt's to try and to report, where it has a plugin for it.
            if (Platform_Plugin_Installed(platform))
                return;
            attempt = Tried_Platform(platform);
        }
        // A platform named twice fails twice alike.
        if (std::find(tried.begin(), tried.end(), attempt) == tried.end())
            tried.push_back(attempt);
    }
    if (tried.size() == 1 && platforms.front() == "xcb")
        m_failure = x_display ? "cannot open display " + Quoted(x_display)
                              : "cannot open a display: DISPLAY is not set";
    else {
        m_failure = "cannot open a display: tried ";
        for (std::size_t i = 0; i < tried.size(); ++i)
            m_failure += (i == 0 ? "" : ", ") + tried[i];
    }
#endif
    // Without xcb the display cannot be asked here; Qt reports it.
}

Display_Probe::~Display_Probe() {
#ifdef UXMAR_HAVE_XCB
    if (m_connection)
        xcb_disconnect(m_connection);
#endif
}
