#include "platform/system/Qt_Platforms.h"
#include "platform/system/Wayland_Display.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Shown(const char* value) {
    return value ? "\"" + std::string(value) + "\"" : "(unset)";
}

// The platforms Qt tries, in its order, as Qt reads its environment: a list split at ';' with
// empty entries skipped, options after ':' dropped, names in lower case; without a setting, Wayland
// first in a Wayland session, else X11 alone. The display check asks about exactly these.
TEST(DisplayCheck, ReadsThePlatformsAsQtDoes) {
    using List = std::vector<std::string>;
    struct Case {
        const char* Qpa_Platform;
        const char* Wayland_Display;
        const char* Session_Type;
        List Platforms;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, {"xcb"}},
        {"", nullptr, nullptr, {"xcb"}},
        {"xcb", nullptr, nullptr, {"xcb"}},
        {"xcb:nograb", nullptr, nullptr, {"xcb"}},
        {nullptr, nullptr, "x11", {"xcb"}},
        {"offscreen", nullptr, nullptr, {"offscreen"}},
        {"minimal", nullptr, nullptr, {"minimal"}},
        {"xcbx", nullptr, nullptr, {"xcbx"}},
        // Qt lowers the name, and takes a list to fall back along.
        {"XCB", nullptr, nullptr, {"xcb"}},
        {"Xcb:foo", nullptr, nullptr, {"xcb"}},
        {"xcb;", nullptr, nullptr, {"xcb"}},
        {";;xcb;", nullptr, nullptr, {"xcb"}},
        {";", nullptr, nullptr, {}},
        {"xcb;offscreen", nullptr, nullptr, {"xcb", "offscreen"}},
        {"xcb:nograb;offscreen", nullptr, nullptr, {"xcb", "offscreen"}},
        {"Wayland:opt=1;XCB:nograb:x", nullptr, nullptr, {"wayland", "xcb"}},
        {"wayland;xcb", nullptr, nullptr, {"wayland", "xcb"}},
        // Qt does not trim: no plugin has a name with a space.
        {" xcb", nullptr, nullptr, {" xcb"}},
        {":nograb", nullptr, nullptr, {""}},
        // A Wayland session: WAYLAND_DISPLAY set at all, or the session type exactly "wayland".
        {nullptr, "wayland-0", nullptr, {"wayland", "xcb"}},
        {nullptr, "", nullptr, {"wayland", "xcb"}},
        {nullptr, nullptr, "wayland", {"wayland", "xcb"}},
        {"", nullptr, "wayland", {"wayland", "xcb"}},
        {nullptr, nullptr, "Wayland", {"xcb"}},
        {nullptr, "wayland-0", "x11", {"wayland", "xcb"}},
        // Named outright, the platform is taken whatever the session.
        {"xcb", "wayland-0", "wayland", {"xcb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qt_Platforms_Tried(c.Qpa_Platform, c.Wayland_Display, c.Session_Type),
                  c.Platforms)
            << "QT_QPA_PLATFORM " << Shown(c.Qpa_Platform) << ", WAYLAND_DISPLAY "
            << Shown(c.Wayland_Display) << ", XDG_SESSION_TYPE " << Shown(c.Session_Type);
}

// Where libwayland's client connects: the default name, an absolute name as it is, any other
// in the runtime folder, and nowhere without one.
TEST(DisplayCheck, FindsTheWaylandSocketAsLibwaylandDoes) {
    struct Case {
        const char* Wayland_Display;
        const char* Runtime_Dir;
        const char* Path;
    };
    const Case cases[] = {
        {nullptr, "/run/user/1000", "/run/user/1000/wayland-0"},
        {"wayland-1", "/run/user/1000", "/run/user/1000/wayland-1"},
        {"/tmp/compositor", "/run/user/1000", "/tmp/compositor"},
        {"/tmp/compositor", nullptr, "/tmp/compositor"},
        {"", "/run/user/1000", "/run/user/1000/"},
        {nullptr, nullptr, ""},
        {"wayland-1", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wayland_Socket_Path(c.Wayland_Display, c.Runtime_Dir), c.Path)
            << "WAYLAND_DISPLAY " << Shown(c.Wayland_Display) << ", XDG_RUNTIME_DIR "
            << Shown(c.Runtime_Dir);
}

} // namespace
