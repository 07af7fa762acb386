#pragma once

#include "Send_Ping.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"

#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

// A connection of the test's own that looks at windows and talks to them as a pager would.
class X11_Look {
public:
    explicit X11_Look(const X11_Session& x11) : X11_Look(x11.Display()) {}
    // The windows of the screen that the display's name gives (":N.1" the second), or the
    // first.
    explicit X11_Look(const std::string& display) {
        int screen = 0;
        m_c = xcb_connect(display.c_str(), &screen);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (; screen > 0 && roots.rem > 1; --screen)
            xcb_screen_next(&roots);
        m_root = roots.data->root;
    }
    ~X11_Look() { xcb_disconnect(m_c); }
    X11_Look(const X11_Look&) = delete;
    X11_Look& operator=(const X11_Look&) = delete;

    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return atom;
    }
    // The 32-bit values of a window property.
    std::vector<std::uint32_t> Values(xcb_window_t w, const char* name) const {
        std::vector<std::uint32_t> values;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            values.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return values;
    }
    // Whether a window manager has announced itself on the root window.
    bool Window_Manager_Up() const { return !Values(m_root, "_NET_SUPPORTING_WM_CHECK").empty(); }
    // Whether the window manager lists the window among the windows it manages.
    bool Listed(xcb_window_t w) const {
        const std::vector<std::uint32_t> clients = Values(m_root, "_NET_CLIENT_LIST");
        return std::find(clients.begin(), clients.end(), w) != clients.end();
    }
    // Whether the window is mapped, and so are the windows it lies in.
    bool Viewable(xcb_window_t w) const {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable;
    }
    // The process's top-level client window, framed or not (two levels below the root), or 0.
    xcb_window_t Client_Of(std::uint32_t pid) const {
        for (xcb_window_t top : Children(m_root)) {
            if (Is_Client_Of(top, pid))
                return top;
            for (xcb_window_t inner : Children(top))
                if (Is_Client_Of(inner, pid))
                    return inner;
        }
        return 0;
    }
    // The window's client area on the screen.
    QRect Client_Rect(xcb_window_t w) const {
        QRect rect;
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr);
        if (g && t)
            rect = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        return rect;
    }
    // The window with the frame the window manager put around it, or null while it reports none.
    QRect Outer_Rect(xcb_window_t w) const {
        const std::vector<std::uint32_t> e = Values(w, "_NET_FRAME_EXTENTS"); // l, r, t, b
        if (e.size() != 4)
            return {};
        return Client_Rect(w).adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }
    bool Maximized(xcb_window_t w) const {
        const std::vector<std::uint32_t> state = Values(w, "_NET_WM_STATE");
        const xcb_atom_t vert = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
        return std::find(state.begin(), state.end(), vert) != state.end();
    }
    // Asks the window manager to maximise or restore the window, as its title bar button does.
    void Set_Maximized(xcb_window_t w, bool maximized) const {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = Atom("_NET_WM_STATE");
        e.data.data32[0] = maximized ? 1 : 0; // add or remove
        e.data.data32[1] = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
        e.data.data32[2] = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        e.data.data32[3] = 1; // from an application
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }
    // Writes a window property, as any client may; the values of format 16 are cut to 16 bits.
    void Set_Property(xcb_window_t w, const char* name, xcb_atom_t type, std::uint8_t format,
                      const std::vector<std::uint32_t>& values) const {
        const std::vector<std::uint16_t> halves(values.begin(), values.end());
        const void* data = format == 16 ? static_cast<const void*>(halves.data()) : values.data();
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, Atom(name), type, format,
                            static_cast<std::uint32_t>(values.size()), data);
        xcb_flush(m_c);
    }
    // Moves and sizes a window's client area, as a window manager does.
    void Configure(xcb_window_t w, const QRect& r) const {
        const std::uint32_t values[] = {
            static_cast<std::uint32_t>(r.x()), static_cast<std::uint32_t>(r.y()),
            static_cast<std::uint32_t>(r.width()), static_cast<std::uint32_t>(r.height())};
        xcb_configure_window(m_c, w,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(m_c);
    }
    // From now on the window's every new geometry is kept for Configured(), and the answers
    // to Ping_Twice() are heard.
    void Watch(xcb_window_t w) {
        m_watched = w;
        const std::uint32_t own = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, w, XCB_CW_EVENT_MASK, &own);
        // The answers to pings go to the root window, for the one mask or the other.
        const std::uint32_t root =
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &root);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        Configured();
    }
    // The geometries the watched window was given since the last call.
    std::vector<QRect> Configured() {
        Pump();
        return std::exchange(m_configured, {});
    }
    // Pings the watched window's program twice, as a window manager does, and waits for its
    // answers; gives up at once when the program has ended. A reply comes as the program reads
    // the ping, and what the events before it made the program post has run before it reads a
    // later event; so by the second answer the program has handled every event that reached it
    // before the first ping.
    ::testing::AssertionResult Ping_Twice(const Watched_Process& program) {
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t token = ++m_last_ping;
            Send_Ping(m_c, m_watched, Atom("WM_PROTOCOLS"), Atom("_NET_WM_PING"), token);
            const ::testing::AssertionResult answered = Wait_For(program, [&] {
                Pump();
                return m_answered >= token;
            });
            if (!answered)
                return ::testing::AssertionFailure()
                       << "no answer to ping " << i + 1 << " of 2: " << answered.message();
        }
        return ::testing::AssertionSuccess();
    }
    // The same where no program is there to watch (the window is the test's own).
    bool Ping_Twice() {
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t token = ++m_last_ping;
            Send_Ping(m_c, m_watched, Atom("WM_PROTOCOLS"), Atom("_NET_WM_PING"), token);
            if (!Wait_For([&] {
                    Pump();
                    return m_answered >= token;
                }))
                return false;
        }
        return true;
    }
    // Waits until the server has carried out every request sent on this connection so far.
    void Round_Trip() const {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    std::vector<xcb_window_t> Children(xcb_window_t w) const {
        std::vector<xcb_window_t> children;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr);
        if (tree) {
            const xcb_window_t* c = xcb_query_tree_children(tree);
            children.assign(c, c + xcb_query_tree_children_length(tree));
        }
        std::free(tree);
        return children;
    }
    bool Is_Client_Of(xcb_window_t w, std::uint32_t pid) const {
        const std::vector<std::uint32_t> p = Values(w, "_NET_WM_PID");
        if (p.empty() || p[0] != pid)
            return false;
        return Viewable(w) && Client_Rect(w).width() > 100;
    }

    // Takes in the events that have come: the watched window's geometries, answered pings.
    void Pump() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            const int kind = e->response_type & ~0x80;
            if (kind == XCB_CONFIGURE_NOTIFY) {
                const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
                if (c->event == m_watched && c->window == m_watched)
                    m_configured.emplace_back(c->x, c->y, c->width, c->height);
            } else if (kind == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (m->window == m_root && m->data.data32[2] == m_watched)
                    m_answered = std::max(m_answered, m->data.data32[1]);
            }
            std::free(e);
        }
    }

    xcb_connection_t* m_c{nullptr};
    xcb_window_t m_root{0};
    xcb_window_t m_watched{0};
    std::vector<QRect> m_configured;
    std::uint32_t m_last_ping{0};
    std::uint32_t m_answered{0};
};

// "left,top widthxheight"
inline std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}
