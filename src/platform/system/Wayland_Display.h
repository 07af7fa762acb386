#pragma once

#include <string>

// Whether Qt's Wayland platform could open, asked before Qt starts and without libwayland.

// The socket a Wayland client connects to, as libwayland finds it: WAYLAND_DISPLAY
// ("wayland-0" where unset) as it is when it is an absolute path, otherwise in XDG_RUNTIME_DIR.
// Empty where a relative name has no runtime folder to be found in (null or empty).
std::string Wayland_Socket_Path(const char* wayland_display, const char* runtime_dir);

struct Wayland_Check {
    // A compositor accepts a connection and a Wayland platform plugin is installed where Qt
    // looks for one; Qt may still fail, and then says so itself.
    bool Could_Open{false};
    // The socket's path, or the display's name where it has no path; empty for a socket handed
    // down in WAYLAND_SOCKET.
    std::string Display;
    // Why it could not open, where it is more than that nothing answered there; else empty.
    std::string Why;
};

// Asks the environment of this process (WAYLAND_SOCKET, WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
// where Qt finds its plugins). The connection, where one is made, is closed again at once: a
// Wayland compositor does not reset when a client leaves.
Wayland_Check Check_Wayland_Display();
