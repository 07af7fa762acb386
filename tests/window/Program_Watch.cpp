#include "Program_Watch.h"

#include "Send_Ping.h"
#include "Uxmar_On_X11.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

Program_Watch::Program_Watch(const X11_Session& x11, std::uint32_t window, QRect area)
    : m_c(xcb_connect(x11.Display().c_str(), nullptr)), m_window(window), m_area(area) {
    if (xcb_connection_has_error(m_c)) {
        m_failure = "cannot connect to " + x11.Display();
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
    if (!damage || !damage->present) {
        m_failure = "the X server has no DAMAGE extension";
        return;
    }
    m_damage_event = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    // A client states the version it speaks before any other request of the extension.
    std::free(xcb_damage_query_version_reply(
        m_c, xcb_damage_query_version(m_c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // Raw rectangles: a report for every drawing request, none merged into an earlier one.
    xcb_damage_create(m_c, xcb_generate_id(m_c), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // The answers to pings go to the root window, for the clients that watch its structure.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
    // And the window's own unmapping tells that the program let it go.
    xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
    Restart_Frames();
}

Program_Watch::~Program_Watch() {
    // The damage object goes with the connection.
    xcb_disconnect(m_c);
}

void Program_Watch::Take_In_Events() {
    if (!m_failure.empty())
        return;
    // A round trip: the events of every request the server carried out before it are queued now.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        const int kind = e->response_type & ~0x80;
        if (kind == m_damage_event) {
            const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
            m_frames +=
                m_area.intersects(QRect(d->area.x, d->area.y, d->area.width, d->area.height));
        } else if (kind == XCB_UNMAP_NOTIFY || kind == XCB_DESTROY_NOTIFY) {
            // Both events lead with the window they report on, after the one they went to.
            const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
            m_window_gone = m_window_gone || u->window == m_window;
        } else if (kind == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (m->window == m_root && m->data.data32[2] == m_window) {
                m_answered = std::max(m_answered, m->data.data32[1]);
                if (m_close_ping != 0 && !m_close_read && m_answered >= m_close_ping) {
                    m_close_read = true;
                    m_frames = 0;
                }
            }
        }
        std::free(e);
    }
}

long Program_Watch::Frames() {
    Take_In_Events();
    return m_frames;
}

void Program_Watch::Restart_Frames() {
    Take_In_Events();
    m_frames = 0;
}

::testing::AssertionResult Program_Watch::Ping_Twice(const Watched_Process& program) {
    if (!m_failure.empty())
        return ::testing::AssertionFailure() << m_failure;
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t token = ++m_last_ping;
        Send_Ping(m_c, m_window, Atom(m_c, "WM_PROTOCOLS"), Atom(m_c, "_NET_WM_PING"), token);
        const ::testing::AssertionResult came = Wait_For(program, [&] {
            Take_In_Events();
            return m_answered >= token || m_window_gone;
        });
        if (!came)
            return ::testing::AssertionFailure()
                   << "no answer to ping " << i + 1 << " of 2: " << came.message();
        if (m_answered < token) {
            const std::string ended = program.How_It_Ended();
            return ::testing::AssertionFailure()
                   << "no answer to ping " << i + 1 << " of 2: " << program.Name
                   << " let its window go" << (ended.empty() ? "" : "; " + ended);
        }
    }
    return ::testing::AssertionSuccess();
}

bool Program_Watch::Ping_Twice(const std::function<bool()>& give_up) {
    if (!m_failure.empty())
        return false;
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t token = ++m_last_ping;
        Send_Ping(m_c, m_window, Atom(m_c, "WM_PROTOCOLS"), Atom(m_c, "_NET_WM_PING"), token);
        if (!Wait_For([&] {
                Take_In_Events();
                return m_answered >= token || m_window_gone || (give_up && give_up());
            }) ||
            m_answered < token)
            return false;
    }
    return true;
}

void Program_Watch::Ask_To_Close_And_Count_After() {
    if (!m_failure.empty())
        return;
    // Should the answer never come, the count runs from here.
    Restart_Frames();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_window;
    event.type = Atom(m_c, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(m_c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_c, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    // On the same connection the server carries the ping out after the close, and the program
    // receives them in that order.
    m_close_ping = ++m_last_ping;
    Send_Ping(m_c, m_window, Atom(m_c, "WM_PROTOCOLS"), Atom(m_c, "_NET_WM_PING"), m_close_ping);
}

bool Program_Watch::Close_Read() {
    Take_In_Events();
    return m_close_read;
}
