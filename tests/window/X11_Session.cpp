/*
 * Starts a private Xvfb server for end-to-end tests and keeps one xcb connection to it. The
 * constructor calls Start, which finds Xvfb, launches it with -displayfd, reads the display number
 * from the server's output and connects. Any failure on the way is kept as text in m_failure and
 * leaves m_connection null; Missing reports that text, and under CI the constructor turns it into
 * a fatal failure. Window lookups walk only the root's direct children, match them by _NET_WM_PID,
 * then check map state and geometry. The destructor disconnects first, then stops the server.
 */
#include "X11_Session.h"

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"

#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

bool End_To_End_Must_Run() {
    // CI counts as set unless it is unset, empty, "0", "false" or "FALSE"; so CI=true or CI=1
    // makes end-to-end tests mandatory.
    const char* ci = std::getenv("CI");
    if (!ci)
        return false;
    const std::string value(ci);
    return !value.empty() && value != "0" && value != "false" && value != "FALSE";
}

std::string Missing_Programs(std::initializer_list<const char*> tools) {
    std::string missing;
    // Joins the names not found on the PATH with ", "; with {"xdotool", "xprop"} and only xprop
    // absent the result is "xprop", and it is empty when every tool is found.
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing += (missing.empty() ? "" : ", ") + std::string(tool);
    return missing;
}

std::string End_To_End_Skip_Text(const std::string& missing) {
    return "END-TO-END TEST SKIPPED: " + missing +
           " (tools/setup-debian.sh installs what is missing; under CI this fails)";
}

std::string End_To_End_Failure_Text(const std::string& missing) {
    return "END-TO-END TEST CANNOT RUN: " + missing +
           ". CI is set, so this is a failure, not a skip: install it (tools/setup-debian.sh).";
}

namespace {

// A fatal failure, so that a test whose SetUp made the session does not run its body.
void Fail_Under_CI(const std::string& failure) {
    // Outside CI this does nothing, and the test decides from Missing() whether to skip.
    if (End_To_End_Must_Run())
        FAIL() << End_To_End_Failure_Text(failure);
}

} // namespace

// A second screen size of 0 keeps Start from adding a second -screen.
X11_Session::X11_Session(int width, int height) : X11_Session(width, height, 0, 0) {}

X11_Session::X11_Session(int width, int height, int second_width, int second_height)
    : m_width(width), m_height(height), m_second_width(second_width),
      m_second_height(second_height) {
    Start();
    // Every early return in Start leaves m_connection null, so this catches each recorded failure.
    if (!m_connection)
        Fail_Under_CI(m_failure);
}

std::string X11_Session::Missing(std::initializer_list<const char*> tools) const {
    // A server failure comes first and missing tools follow after "; ", e.g. "Xvfb did not start;
    // xdotool not on the PATH".
    std::string missing = m_connection ? std::string() : m_failure;
    const std::string programs = Missing_Programs(tools);
    if (!programs.empty())
        missing += (missing.empty() ? "" : "; ") + programs + " not on the PATH";
    return missing;
}

void X11_Session::Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_failure = "Xvfb is not on the PATH (package xvfb)";
        return;
    }
    // -displayfd picks a free display and writes its number to the given descriptor.
    QStringList arguments{
        QStringLiteral("-displayfd"), QStringLiteral("1"),
        QStringLiteral("-br"),        QStringLiteral("-nolisten"),
        QStringLiteral("tcp"),        QStringLiteral("-screen"),
        QStringLiteral("0"),          QStringLiteral("%1x%2x24").arg(m_width).arg(m_height)};
    // Only a positive second width adds screen 1.
    if (m_second_width > 0)
        arguments << QStringLiteral("-screen") << QStringLiteral("1")
                  << QStringLiteral("%1x%2x24").arg(m_second_width).arg(m_second_height);
    m_server.start(xvfb, arguments);
    QByteArray number;
    // The number may arrive in pieces, so output is gathered until a newline; each wait gives up
    // after Hang_Guard_ms without output, which ends the loop for a server that exits or stays
    // silent.
    while (!number.contains('\n') && m_server.waitForReadyRead(Hang_Guard_ms))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n')) {
        m_failure = "Xvfb did not start";
        return;
    }
    // Output "99\n" gives the display ":99".
    m_display = ":" + number.trimmed().toStdString();
    int screen = 0;
    xcb_connection_t* c = xcb_connect(m_display.c_str(), &screen);
    if (xcb_connection_has_error(c)) {
        // xcb_connect hands back a connection object even when it fails, and that object still has
        // to be disconnected.
        xcb_disconnect(c);
        m_failure = "cannot connect to " + m_display;
        return;
    }
    m_connection = c;
    // Always the first screen's root, whatever screen the display name picks; Grab and the window
    // lookups all start from it.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

X11_Session::~X11_Session() {
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        // If the server has not exited 5 s after terminate, it is killed and waited for again so
        // the process is reaped.
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QImage X11_Session::Grab() const {
    const xcb_get_image_cookie_t cookie = xcb_get_image(
        m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, static_cast<std::uint16_t>(m_width),
        static_cast<std::uint16_t>(m_height), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
    if (!reply)
        return {};
    // Depth 24 comes as 32 bits a pixel, blue first: Qt's RGB32 on this little-endian machine.
    const QImage view(xcb_get_image_data(reply), m_width, m_height, m_width * 4,
                      QImage::Format_RGB32);
    // The view only points into the reply's buffer, so it is copied before the reply is freed.
    QImage copy = view.copy();
    std::free(reply);
    return copy;
}

std::uint32_t X11_Session::Atom(const char* name) const {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    // A failed reply yields 0, which is XCB_ATOM_NONE.
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

bool X11_Session::Is_Window_Of(std::uint32_t window, qint64 pid) const {
    xcb_get_property_reply_t* prop = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    // The property must be a CARDINAL of at least 4 bytes, and the pid is compared after cutting
    // it to 32 bits.
    const bool ours = prop && xcb_get_property_value_length(prop) >= 4 &&
                      *static_cast<const std::uint32_t*>(xcb_get_property_value(prop)) ==
                          static_cast<std::uint32_t>(pid);
    std::free(prop);
    return ours;
}

std::uint32_t X11_Session::Window_Of(qint64 pid) const {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::uint32_t best = 0;
    long best_area = 0;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = children[i];
        if (!Is_Window_Of(w, pid))
            continue;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, w), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        int left, top, width, height;
        // Among the process's viewable windows the largest area wins, e.g. 800x600 over 200x100;
        // on equal areas the earlier child, lower in stacking order, is kept.
        if (viewable && Geometry(w, left, top, width, height) && long(width) * height > best_area) {
            best = w;
            best_area = long(width) * height;
        }
    }
    std::free(tree);
    return best;
}

std::uint32_t X11_Session::Popup_Of(qint64 pid) const {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::uint32_t popup = 0;
    // Stops at the first viewable override-redirect window of the process.
    for (int i = 0; i < count && popup == 0; ++i) {
        const xcb_window_t w = children[i];
        if (!Is_Window_Of(w, pid))
            continue;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, w), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            attributes->override_redirect)
            popup = w;
        std::free(attributes);
    }
    std::free(tree);
    return popup;
}

bool X11_Session::Geometry(std::uint32_t window, int& left, int& top, int& width,
                           int& height) const {
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    if (!g)
        return false;
    // x and y are relative to the parent, which for a top-level window on this server without a
    // window manager is the root, so they are screen coordinates.
    left = g->x;
    top = g->y;
    width = g->width;
    height = g->height;
    std::free(g);
    return true;
}

void X11_Session::Ask_To_Close(std::uint32_t window) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes only to the client that created the window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}
