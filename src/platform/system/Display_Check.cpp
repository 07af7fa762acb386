#include "Display_Check.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef UXMAR_HAVE_XCB
#include <xcb/xcb.h>

namespace {

// The display name as it can stand quoted in one line: control bytes, quotes and backslashes
// escaped.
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

} // namespace
#endif

bool Qt_Tries_X11_Alone(const char* qpa_platform, const char* wayland_display,
                        const char* session_type) {
    if (qpa_platform && *qpa_platform) {
        // "name:option:...", several of them separated by ';' to fall back on.
        const std::string_view platform(qpa_platform);
        return platform.find(';') == std::string_view::npos &&
               platform.substr(0, platform.find(':')) == "xcb";
    }
    return !wayland_display && !(session_type && std::string_view(session_type) == "wayland");
}

Display_Probe::Display_Probe() {
#ifdef UXMAR_HAVE_XCB
    if (!Qt_Tries_X11_Alone(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                            std::getenv("XDG_SESSION_TYPE")))
        return;
    // The program hands Qt no command line, so DISPLAY alone names the display.
    const char* name = std::getenv("DISPLAY");
    m_connection = xcb_connect(name, nullptr);
    if (!xcb_connection_has_error(m_connection))
        return;
    m_failure =
        name ? "cannot open display " + Quoted(name) : "cannot open a display: DISPLAY is not set";
#endif
    // Without xcb the display cannot be asked here; Qt reports it.
}

Display_Probe::~Display_Probe() {
#ifdef UXMAR_HAVE_XCB
    if (m_connection)
        xcb_disconnect(m_connection);
#endif
}
