// The real program on an X server, as a user starts it: with options on its command line, from
// a folder whose name is no UTF-8, and under a window manager that maximises, frames and
// restores it.

#include "End_To_End_Skip.h"
#include "Orion_On_Screen.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"
#include "catalogue/Uxmar_Unit_Variables.h"

#include <QDir>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;

void Save_Artifact(const QImage& shot, const char* name) {
    const QString artifacts = QStringLiteral(UXMAR_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    shot.save(artifacts + QStringLiteral("/") + QString::fromLatin1(name));
}

// Runs the program with the arguments until the screen shows what `expected` looks for, and
// closes it; the last screen it saw, and in `reached` whether that was the one looked for. The
// wait is long: a sanitized program on a busy machine has taken over 20 s to its first frame.
template <typename Expected>
QImage Screen_Of_A_Run(const X11_Session& x11, const QStringList& arguments, Expected expected,
                       bool& reached) {
    reached = false;
    QProcess program;
    if (!Start_On(x11, program, QStringLiteral(UXMAR_EXE), arguments))
        return {};
    QImage shot;
    const auto shown_or_ended = [&] {
        shot = x11.Grab();
        return expected(shot) || program.state() != QProcess::Running;
    };
    reached = Wait_For(shown_or_ended, 60) && program.state() == QProcess::Running;
    const std::uint32_t window = x11.Window_Of(program.processId());
    if (window)
        x11.Ask_To_Close(window);
    if (!program.waitForFinished(15000))
        program.kill();
    program.waitForFinished(5000);
    return shot;
}

int Differing_Pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

TEST(EndToEnd, OptionsOnTheCommandLineChangeNothing) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing());
    Fill_Catalogue();
    // Without options: the first frame, Orion where the start view puts it on the maximised
    // window.
    bool reached = false;
    const QImage plain = Screen_Of_A_Run(
        x11, {}, [](const QImage& shot) { return Check_Orion(shot).Complete(); }, reached);
    Free_Globals();
    Save_Artifact(plain, "uxmar_without_options.png");
    ASSERT_TRUE(reached) << "no first frame without options";
    // Qt's own options would mirror the window, widen its font or set its style; the program
    // reads no command line, so it comes to look exactly the same.
    const QImage with_options = Screen_Of_A_Run(
        x11, {QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("Windows")},
        [&](const QImage& shot) { return shot == plain; }, reached);
    Save_Artifact(with_options, "uxmar_with_options.png");
    EXPECT_TRUE(reached) << Differing_Pixels(plain, with_options)
                         << " pixels differ from the run without options";
}

// A started process outside QProcess, whose program path QString could not carry.
class Spawned {
public:
    Spawned(const std::string& program, const QProcessEnvironment& environment) {
        std::vector<std::string> env;
        for (const QString& e : environment.toStringList())
            env.push_back(e.toLocal8Bit().toStdString());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~Spawned() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_pid; }
    // The exit code once it has ended within the time, else -1.
    int Wait(int seconds) {
        int status = 0;
        const bool ended =
            Wait_For([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, seconds);
        if (!ended)
            return -1;
        m_ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid{0};
    bool m_ended{false};
};

// A text property of a window, through a connection of its own.
std::string Text_Property(const X11_Session& x11, std::uint32_t window, const char* name) {
    xcb_connection_t* c = xcb_connect(x11.Display().c_str(), nullptr);
    std::string text;
    if (!xcb_connection_has_error(c)) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        if (atom) {
            xcb_get_property_reply_t* value = xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr);
            if (value)
                text.assign(static_cast<const char*>(xcb_get_property_value(value)),
                            static_cast<std::size_t>(xcb_get_property_value_length(value)));
            std::free(value);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return text;
}

TEST(EndToEnd, CaptionReadsTheVersionOfAProgramInAFolderWhoseNameIsNoUtf8) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing());
    std::string base = (std::filesystem::temp_directory_path() / "uxmar-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const std::filesystem::path folder = std::filesystem::path(base) / "sterne-\xFF\xFE";
    std::filesystem::create_directory(folder);
    const std::filesystem::path copy = folder / "uxmar";
    std::filesystem::copy_file(UXMAR_EXE, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    {
        Spawned program(copy.string(), Program_Environment(x11));
        ASSERT_GT(program.Pid(), 0);
        std::uint32_t window = 0;
        ASSERT_TRUE(Wait_For([&] { return (window = x11.Window_Of(program.Pid())) != 0; }));
        std::string caption;
        EXPECT_TRUE(Wait_For([&] {
            return (caption = Text_Property(x11, window, "WM_NAME")) == "Uxmar 1.8.0.0";
        })) << caption;
        x11.Ask_To_Close(window);
        EXPECT_EQ(program.Wait(15), 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

// A connection of the test's own that looks at windows and talks to them as a pager would.
class X11_Look {
public:
    explicit X11_Look(const X11_Session& x11) : m_c(xcb_connect(x11.Display().c_str(), nullptr)) {
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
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
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable && Client_Rect(w).width() > 100;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root{0};
};

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Whether the window comes to the state and its outer rectangle to the expected one; the
// rectangle it has then in `outer`.
bool Outer_Comes_To(const X11_Look& look, xcb_window_t w, bool maximized, const QRect& expected,
                    QRect& outer) {
    return Wait_For([&] {
        outer = look.Outer_Rect(w);
        return look.Maximized(w) == maximized && outer == expected;
    });
}

TEST(EndToEnd, RestoringUnderAWindowManagerGivesTheStoredOuterSize) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing({"openbox"}));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    X11_Look look(x11);
    QProcess window_manager;
    window_manager.setProcessEnvironment(Program_Environment(x11));
    window_manager.start(openbox, {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(window_manager.waitForStarted(10000));
    ASSERT_TRUE(Wait_For([&] { return look.Window_Manager_Up(); })) << "openbox did not start";

    QProcess program;
    ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
    xcb_window_t window = 0;
    ASSERT_TRUE(Wait_For([&] {
        window = look.Client_Of(static_cast<std::uint32_t>(program.processId()));
        return window != 0 && look.Maximized(window) && look.Outer_Rect(window).isValid();
    })) << "the window did not open maximised";
    const QRect screen(0, 0, Screen_W, Screen_H);
    QRect outer;
    ASSERT_TRUE(Outer_Comes_To(look, window, true, screen, outer)) << Text(outer);
    // The user restores the window once it shows its picture: the program has then taken in the
    // maximised size and drawn Orion for it.
    Fill_Catalogue();
    const auto picture_drawn = [&] {
        return Check_Orion(x11.Grab().copy(look.Client_Rect(window))).Complete();
    };
    ASSERT_TRUE(Wait_For(picture_drawn)) << "no first frame in the maximised window";

    // Restored, the window lies at the screen's top-left corner with the stored size of 1024 x
    // 807, frame and title bar included; maximised and restored again, the same.
    for (int round = 1; round <= 2; ++round) {
        look.Set_Maximized(window, false);
        ASSERT_TRUE(Outer_Comes_To(look, window, false, QRect(0, 0, 1024, 807), outer))
            << "round " << round << ": " << Text(outer) << ", client area "
            << look.Client_Rect(window).width() << "x" << look.Client_Rect(window).height();
        if (round == 1)
            Save_Artifact(x11.Grab(), "uxmar_restored_under_openbox.png");
        look.Set_Maximized(window, true);
        ASSERT_TRUE(Outer_Comes_To(look, window, true, screen, outer))
            << "round " << round << ": " << Text(outer);
        ASSERT_TRUE(Wait_For(picture_drawn)) << "round " << round << ": no picture maximised";
    }
    Free_Globals();

    x11.Ask_To_Close(window);
    EXPECT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
    window_manager.terminate();
    if (!window_manager.waitForFinished(5000))
        window_manager.kill();
}

} // namespace
