#include "Window_Manager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#ifdef UXMAR_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::strlen(name), name);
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
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
        result = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return result;
}

// The program's X connection, or null where Qt does not run on X11.
xcb_connection_t* X_Connection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The screen the program opens its windows on: the one its display name gives (":N.1" is the
// second), as Qt takes it from the same DISPLAY; the first where the name gives none the server
// has. Null where the server describes no screen.
const xcb_screen_t* Default_Screen(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (!setup)
        return nullptr;
    int number = 0;
    char* host = nullptr;
    int display = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &number))
        number = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem <= 0)
        return nullptr;
    const xcb_screen_t* first = screens.data;
    for (; screens.rem > 0; xcb_screen_next(&screens), --number)
        if (number == 0)
            return screens.data;
    return first;
}

// The screen whose root window is `root`, or null. A window lives on the screen of its root,
// which need not be the first: a program started on display :N.1 lives on the second.
const xcb_screen_t* Screen_Of_Root(xcb_connection_t* c, xcb_window_t root) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (!setup)
        return nullptr;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s))
        if (s.data->root == root)
            return s.data;
    return nullptr;
}

// The frame extents' atom, asked of the server once for the connection (the user-interface
// thread's, which Qt keeps for the application's life).
xcb_atom_t Frame_Extents_Atom(xcb_connection_t* c) {
    static xcb_connection_t* asked_of = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (c != asked_of) {
        atom = Atom(c, "_NET_FRAME_EXTENTS");
        asked_of = c;
    }
    return atom;
}

} // namespace
#endif

#include <cstring>

bool Window_Manager_Running() {
#ifdef UXMAR_HAVE_XCB
    // Other platforms (offscreen, Wayland) place their windows themselves.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    xcb_connection_t* c = X_Connection();
    if (!c)
        return true;
    const xcb_screen_t* screen = Default_Screen(c);
    if (!screen)
        return false;
    // An EWMH window manager names a check window on the root, and the window names itself.
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t wm = Window_Property(c, screen->root, check);
    return wm != 0 && Window_Property(c, wm, check) == wm;
#else
    return true;
#endif
}

QMargins Wearable_Frame(const std::uint32_t (&left_right_top_bottom)[4], QSize outer) {
    const std::uint32_t* v = left_right_top_bottom;
    // Summed in 64 bits: two sides near 2^32 would wrap round in 32 to a width that fits.
    if (outer.width() < 1 || outer.height() < 1 ||
        std::uint64_t{v[0]} + v[1] >= std::uint64_t(outer.width()) ||
        std::uint64_t{v[2]} + v[3] >= std::uint64_t(outer.height()))
        return {};
    // Every side is below the outer size, so it fits an int.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

namespace {

// The window's frame, checked against its own screen and, if given, against the outer size
// meant for it.
QMargins Checked_Frame(const QWindow* window, const QSize* outer) {
    if (!window)
        return {};
#ifdef UXMAR_HAVE_XCB
    if (xcb_connection_t* c = X_Connection()) {
        const xcb_atom_t extents = Frame_Extents_Atom(c);
        if (extents == XCB_ATOM_NONE)
            return {};
        // Both questions go out before either answer is awaited: the geometry names the root,
        // and so the screen, that the window lives on.
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_get_property_cookie_t frame_asked =
            xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4);
        const xcb_get_geometry_cookie_t root_asked = xcb_get_geometry(c, id);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, frame_asked, nullptr);
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, root_asked, nullptr);
        const xcb_screen_t* screen = geometry ? Screen_Of_Root(c, geometry->root) : nullptr;
        QMargins frame;
        if (screen && reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
            reply->value_len == 4) {
            // Left, right, top, bottom. Any client may write them; a frame that no window on
            // the screen, or of the size meant, could wear is none that a window manager drew.
            std::uint32_t sides[4];
            std::memcpy(sides, xcb_get_property_value(reply), sizeof sides);
            QSize wearer(screen->width_in_pixels, screen->height_in_pixels);
            if (outer)
                wearer = wearer.boundedTo(*outer);
            frame = Wearable_Frame(sides, wearer);
        }
        std::free(geometry);
        std::free(reply);
        return frame;
    }
#endif
    const QMargins frame = window->frameMargins();
    if (outer && (frame.left() + frame.right() >= outer->width() ||
                  frame.top() + frame.bottom() >= outer->height()))
        return {};
    return frame;
}

} // namespace

QMargins Window_Frame(const QWindow* window) {
    return Checked_Frame(window, nullptr);
}

QMargins Window_Frame(const QWindow* window, QSize outer) {
    return Checked_Frame(window, &outer);
}

QRect Window_Client_Area(const QWindow* window) {
    if (!window)
        return {};
#ifdef UXMAR_HAVE_XCB
    if (xcb_connection_t* c = X_Connection()) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_screen_t* own = Default_Screen(c);
        if (!own)
            return {};
        // Both questions go out before either answer is awaited: one round trip, not two. The
        // place is asked on the program's own screen; a window on another one (the size's answer
        // names its root) is asked again on its own, where the first gave no place.
        const xcb_get_geometry_cookie_t size_asked = xcb_get_geometry(c, id);
        xcb_translate_coordinates_cookie_t place_asked =
            xcb_translate_coordinates(c, id, own->root, 0, 0);
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, size_asked, nullptr);
        xcb_translate_coordinates_reply_t* place =
            xcb_translate_coordinates_reply(c, place_asked, nullptr);
        if (size && size->root != own->root) {
            std::free(place);
            place_asked = xcb_translate_coordinates(c, id, size->root, 0, 0);
            place = xcb_translate_coordinates_reply(c, place_asked, nullptr);
        }
        QRect area;
        if (size && place && place->same_screen)
            area = QRect(place->dst_x, place->dst_y, size->width, size->height);
        std::free(size);
        std::free(place);
        return area;
    }
#endif
    return window->geometry();
}

struct Frame_Reports::Filter : QAbstractNativeEventFilter {
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#ifdef UXMAR_HAVE_XCB
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        bool ours = false;
        if (kind == XCB_CONFIGURE_NOTIFY)
            ours = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window;
        else if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            ours = p->window == window && p->atom == extents;
        }
        // After the toolkit has handled the event, which it does once this filter returns. A
        // report already on its way takes this event in: whatever another client sends, one
        // report waits at a time, and it asks the server once for all the events before it.
        if (ours && !pending) {
            pending = true;
            QMetaObject::invokeMethod(
                &context, [this] { Report(); }, Qt::QueuedConnection);
        }
#else
        (void)type;
        (void)message;
#endif
        return false;
    }
    ~Filter() {
#ifdef UXMAR_HAVE_XCB
        if (xcb_connection_t* c = X_Connection(); c && marker_asked)
            xcb_discard_reply(c, marker);
#endif
    }
    void Report() {
#ifdef UXMAR_HAVE_XCB
        // The report asks the server and awaits its answers, which come after every event the
        // server holds for the program. Behind a backlog (a program held up while another client
        // wrote) that wait would read the whole backlog into memory at once, while nothing is
        // handled: so a marker goes ahead unawaited, and the report runs once its answer is in,
        // the events before it read and handled at the toolkit's own pace meanwhile.
        if (xcb_connection_t* c = X_Connection()) {
            if (!marker_asked) {
                marker = xcb_get_input_focus(c).sequence;
                xcb_flush(c);
                marker_asked = true;
            }
            void* answer = nullptr;
            xcb_generic_error_t* error = nullptr;
            // Reads no more than what has come; true also once the connection has broken.
            if (!xcb_poll_for_reply(c, marker, &answer, &error)) {
                retry.start();
                return;
            }
            std::free(answer);
            std::free(error);
            marker_asked = false;
        }
#endif
        // Cleared first: an event that comes while the report runs asks for another.
        pending = false;
        report();
    }
    std::uint32_t window{0};
    std::uint32_t extents{0};
    std::function<void()> report;
    // Invariant: a report is queued or its retry timed exactly while `pending` holds, and every
    // event of the window since the last report began is answered by that one report. While
    // `marker_asked` holds, the marker's answer is awaited; the report runs once it is in.
    bool pending{false};
    bool marker_asked{false};
    unsigned int marker{0};
    QObject context; // the queued report goes with it
    QTimer retry;    // looks for the marker's answer again
};

Frame_Reports::Frame_Reports(const QWindow* window, std::function<void()> report)
    : m_filter(std::make_unique<Filter>()) {
#ifdef UXMAR_HAVE_XCB
    xcb_connection_t* c = X_Connection();
    if (!c || !window || !QCoreApplication::instance())
        return;
    m_filter->window = static_cast<std::uint32_t>(window->winId());
    m_filter->extents = Frame_Extents_Atom(c);
    m_filter->report = std::move(report);
    // The toolkit reads the answer on a thread of its own, and tells nobody: look every
    // millisecond, so that a held-up server costs no processor time to wait for.
    m_filter->retry.setSingleShot(true);
    m_filter->retry.setInterval(1);
    QObject::connect(&m_filter->retry, &QTimer::timeout, &m_filter->context,
                     [filter = m_filter.get()] { filter->Report(); });
    QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
#else
    (void)window;
    (void)report;
#endif
}

Frame_Reports::~Frame_Reports() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
}
