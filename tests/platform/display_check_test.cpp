#include "platform/system/Display_Check.h"

#include <gtest/gtest.h>

namespace {

// Which environments leave Qt nothing but its X11 platform; those alone are checked before Qt
// starts. The others are Qt's to try: a platform of their own, a list to fall back along, or
// Wayland first in a Wayland session.
TEST(DisplayCheck, QtTriesX11AloneOnlyWhereNothingElseIsNamedOrPreferred) {
    struct Case {
        const char* Qpa_Platform;
        const char* Wayland_Display;
        const char* Session_Type;
        bool X11_Alone;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true},
        {"", nullptr, nullptr, true},
        {"xcb", nullptr, nullptr, true},
        {"xcb:nograb", nullptr, nullptr, true},
        {nullptr, nullptr, "x11", true},
        {"offscreen", nullptr, nullptr, false},
        {"minimal", nullptr, nullptr, false},
        {"xcbx", nullptr, nullptr, false},
        {"xcb;offscreen", nullptr, nullptr, false},
        {"wayland;xcb", nullptr, nullptr, false},
        {" xcb", nullptr, nullptr, false},
        {nullptr, "wayland-0", nullptr, false},
        {nullptr, "", nullptr, false},
        {nullptr, nullptr, "wayland", false},
        {"", nullptr, "wayland", false},
        // Named outright, the platform is taken whatever the session.
        {"xcb", "wayland-0", "wayland", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qt_Tries_X11_Alone(c.Qpa_Platform, c.Wayland_Display, c.Session_Type),
                  c.X11_Alone)
            << "QT_QPA_PLATFORM " << (c.Qpa_Platform ? c.Qpa_Platform : "(unset)")
            << ", WAYLAND_DISPLAY " << (c.Wayland_Display ? c.Wayland_Display : "(unset)")
            << ", XDG_SESSION_TYPE " << (c.Session_Type ? c.Session_Type : "(unset)");
}

} // namespace
