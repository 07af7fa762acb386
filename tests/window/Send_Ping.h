#pragma once

#include <cstdint>
#include <xcb/xcb.h>

// Pings a window's program as a window manager does (_NET_WM_PING): the program sends the
// message back to the root window, carrying `token` as its time stamp.
inline void Send_Ping(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wm_protocols,
                      xcb_atom_t net_wm_ping, std::uint32_t token) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = wm_protocols;
    e.data.data32[0] = net_wm_ping;
    e.data.data32[1] = token;
    e.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}
