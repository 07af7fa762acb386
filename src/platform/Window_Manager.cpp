/*
 * Tells whether an EWMH window manager runs on the X display. It reads _NET_SUPPORTING_WM_CHECK
 * from the root window and then from the window that the root names. Without X support built in,
 * on another platform, or with no connection, it reports true.
 */
#include "Window_Manager.h"

#include <QGuiApplication>

#ifdef UXMAR_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::strlen(name), name);
    // A failed request gives a null reply, which becomes XCB_ATOM_NONE; std::free on null does
    // nothing.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The window that a window property names, or 0.
xcb_window_t Window_Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t result = 0;
    // The property must have the WINDOW type and hold at least one 32-bit value; a missing
    // property or one of another type leaves 0.
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
        result = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return result;
}

} // namespace
#endif

#include <cstring>

bool Window_Manager_Running() {
#ifdef UXMAR_HAVE_XCB
    // Other platforms (offscreen, Wayland) place their windows themselves.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return true;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    // An EWMH window manager names a check window on the root, and the window names itself.
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t wm = Window_Property(c, screen->root, check);
    // The named window must name itself as well; a property that points to another window, or to
    // none, counts as no manager.
    return wm != 0 && Window_Property(c, wm, check) == wm;
#else
    return true;
#endif
}
