// The real program where no display can be opened: it says so in one line and ends with
// status 1, where Qt would abort or crash. And the probe that asks, where a display is there or
// Qt has another platform to fall back on.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Scoped_Env.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"
#include "platform/system/Display_Check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A display name that no server answers: no lock file and no socket of that number (the
// end-to-end servers take the lowest free numbers).
QString Display_Without_Server() {
    for (int number = 40000; number < 41000; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    return {};
}

// Whether this Qt has a platform plugin of its own whose file name matches the pattern.
bool Qt_Has_Plugin_File(const char* pattern) {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QString::fromLatin1(pattern)}, QDir::Files).isEmpty();
}

struct No_Display_Case {
    const char* Name;
    const char* Display;     // "%1" stands for the display name; null: unset
    const char* Qt_Platform; // null: unset, Qt picks its default
    const char* Line;        // "%1" the display name, "%2" the runtime folder
    const char* Wayland_Display = nullptr;
    const char* Session_Type = nullptr;
};

// Runs the real program in the environment of a case, with a runtime folder of its own where no
// Wayland compositor listens, and checks for the one line and status 1.
void Expect_One_Line_And_Status_One(const No_Display_Case& c, const QString& display) {
    SCOPED_TRACE(c.Name);
    const QTemporaryDir runtime_dir;
    ASSERT_TRUE(runtime_dir.isValid());
    QProcessEnvironment env = Program_Environment_Without_Display();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir.path());
    if (c.Display)
        env.insert(QStringLiteral("DISPLAY"),
                   QString::fromLatin1(c.Display).replace(QStringLiteral("%1"), display));
    if (c.Qt_Platform)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.Qt_Platform));
    if (c.Wayland_Display)
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.Wayland_Display));
    if (c.Session_Type)
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QString::fromLatin1(c.Session_Type));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(UXMAR_EXE), {});
    ASSERT_TRUE(program.waitForStarted(Hang_Guard_ms));
    // The program ends at once; the wait guards against a hang alone.
    ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms));
    // An abort or any other signal would be a crash exit, and a core dump where enabled.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    QString line = QString::fromLatin1(c.Line);
    line.replace(QStringLiteral("%2"), runtime_dir.path()).replace(QStringLiteral("%1"), display);
    EXPECT_EQ(program.readAllStandardError().toStdString(), line.toStdString());
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

TEST(NoDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    const QString display = Display_Without_Server();
    ASSERT_FALSE(display.isEmpty());
    const No_Display_Case cases[] = {
        {"DISPLAY names a display without a server", "%1", nullptr,
         "uxmar: cannot open display \"%1\"\n"},
        {"the same with Qt's X11 platform asked for", "%1", "xcb",
         "uxmar: cannot open display \"%1\"\n"},
        {"the same with an option for Qt's X11 platform", "%1", "xcb:nograb",
         "uxmar: cannot open display \"%1\"\n"},
        {"DISPLAY not set", nullptr, nullptr, "uxmar: cannot open a display: DISPLAY is not set\n"},
        // Qt lowers the platform's name and skips the empty entries of a list.
        {"Qt's X11 platform named in capitals", "%1", "XCB", "uxmar: cannot open display \"%1\"\n"},
        {"named in mixed case, with an option", "%1", "Xcb:foo",
         "uxmar: cannot open display \"%1\"\n"},
        {"named in a list with an empty entry", "%1", "xcb;",
         "uxmar: cannot open display \"%1\"\n"},
        {"a list with no platform in it", "%1", ";",
         "uxmar: cannot open a display: QT_QPA_PLATFORM names no platform\n"},
        // Qt skips the empty pieces between colons: the first piece left is the name.
        {"Qt's X11 platform named after a colon", "%1", ":xcb",
         "uxmar: cannot open display \"%1\"\n"},
        {"the same without DISPLAY", nullptr, ":xcb",
         "uxmar: cannot open a display: DISPLAY is not set\n"},
        {"entries of colons alone", "%1", ";:;",
         "uxmar: cannot open a display: QT_QPA_PLATFORM names no platform\n"},
        {"an option alone, which Qt takes for the name", "%1", ":nograb",
         "uxmar: cannot open a display: tried Qt platform \"nograb\" (no plugin of that name is "
         "installed)\n"},
        // A platform that no installed plugin has cannot open either; Qt would abort.
        {"a platform no plugin has", "%1", "foo",
         "uxmar: cannot open a display: tried Qt platform \"foo\" (no plugin of that name is "
         "installed)\n"},
        {"the same without DISPLAY", nullptr, "foo",
         "uxmar: cannot open a display: tried Qt platform \"foo\" (no plugin of that name is "
         "installed)\n"},
        {"Qt's X11 platform named with a leading space", "%1", " xcb",
         "uxmar: cannot open a display: tried Qt platform \" xcb\" (no plugin of that name is "
         "installed)\n"},
        {"X11 first, a platform no plugin has after it", "%1", "xcb;foo",
         "uxmar: cannot open a display: tried X display \"%1\", Qt platform \"foo\" (no plugin "
         "of that name is installed)\n"},
        {"a platform no plugin has first, X11 after it", "%1", "Foo:x;:xcb",
         "uxmar: cannot open a display: tried Qt platform \"foo\" (no plugin of that name is "
         "installed), X display \"%1\"\n"},
        {"the same platform twice, no plugin for it", "%1", "foo;FOO:opt",
         "uxmar: cannot open a display: tried Qt platform \"foo\" (no plugin of that name is "
         "installed)\n"},
        // In a Wayland session Qt tries Wayland first and X11 after it.
        {"WAYLAND_DISPLAY left set without a compositor", "%1", nullptr,
         "uxmar: cannot open a display: tried Wayland display \"%2/wayland-1\", X display "
         "\"%1\"\n",
         "wayland-1"},
        {"a Wayland session without a compositor or DISPLAY", nullptr, nullptr,
         "uxmar: cannot open a display: tried Wayland display \"%2/wayland-0\", X display "
         "(DISPLAY is not set)\n",
         nullptr, "wayland"},
        {"both platforms named in a list", "%1", "wayland;xcb",
         "uxmar: cannot open a display: tried Wayland display \"%2/wayland-0\", X display "
         "\"%1\"\n"},
        // Wayland alone: the socket tried is named, not the X display.
        {"Wayland alone without a compositor", "%1", "wayland",
         "uxmar: cannot open a display: tried Wayland display \"%2/wayland-0\"\n"},
        {"Wayland alone, by the name of its display", nullptr, "wayland",
         "uxmar: cannot open a display: tried Wayland display \"%2/wayland-1\"\n", "wayland-1"},
    };
    for (const No_Display_Case& c : cases)
        Expect_One_Line_And_Status_One(c, display);
    // Qt's Wayland platform with EGL, where its plugin is not installed.
    if (!Qt_Has_Plugin_File("*wayland-egl*"))
        Expect_One_Line_And_Status_One(
            {"a Wayland platform whose plugin is not installed", "%1", "wayland-egl",
             "uxmar: cannot open a display: tried Qt platform \"wayland-egl\" (no plugin of that "
             "name is installed)\n"},
            display);
}

// A display whose server runs but has no such screen: Qt's X11 platform aborts on a screen the
// server does not have and crashes on a negative one, even where a platform to fall back on
// follows. libxcb reads the screen number; one it cannot read does not open.
TEST(NoDisplay, ScreenTheServerDoesNotHaveIsSaidInOneLine) {
    X11_Session x11(320, 240);
    END_TO_END_NEEDS(x11.Missing());
    const QString display = QString::fromStdString(x11.Display());
    const No_Display_Case cases[] = {
        {"the second screen of a server with one", "%1.1", nullptr,
         "uxmar: cannot open display \"%1.1\"\n"},
        {"a screen far beyond", "%1.999", "xcb", "uxmar: cannot open display \"%1.999\"\n"},
        {"a negative screen", "%1.-1", nullptr, "uxmar: cannot open display \"%1.-1\"\n"},
        {"a negative screen, with a platform after it that Qt never reaches", "%1.-1",
         "xcb;offscreen", "uxmar: cannot open display \"%1.-1\"\n"},
        {"a screen that is no number", "%1.x", nullptr, "uxmar: cannot open display \"%1.x\"\n"},
        {"two screen numbers", "%1.1.2", nullptr, "uxmar: cannot open display \"%1.1.2\"\n"},
        {"an empty screen number", "%1.", nullptr, "uxmar: cannot open display \"%1.\"\n"},
        {"a negative screen, Qt's X11 platform named after a colon", "%1.-1", ":xcb",
         "uxmar: cannot open display \"%1.-1\"\n"},
    };
    for (const No_Display_Case& c : cases)
        Expect_One_Line_And_Status_One(c, display);
}

// A display that opens does not help where the setting names no platform, or only one that no
// installed plugin has: Qt would abort.
TEST(NoDisplay, DisplayThatOpensDoesNotHelpWhereNoPlatformCanOpen) {
    X11_Session x11(320, 240);
    END_TO_END_NEEDS(x11.Missing());
    const QString display = QString::fromStdString(x11.Display());
    const No_Display_Case cases[] = {
        {"colons alone", "%1",
         "::", "uxmar: cannot open a display: QT_QPA_PLATFORM names no platform\n"},
        {"a platform no plugin has", "%1", "foo",
         "uxmar: cannot open a display: tried Qt platform \"foo\" (no plugin of that name is "
         "installed)\n"},
        {"Qt's X11 platform named with a leading space", "%1", " xcb",
         "uxmar: cannot open a display: tried Qt platform \" xcb\" (no plugin of that name is "
         "installed)\n"},
    };
    for (const No_Display_Case& c : cases)
        Expect_One_Line_And_Status_One(c, display);
}

// The process's open sockets, counted in /proc, where the kernel names them "socket:[inode]":
// the probe's connection shows nowhere else.
int Open_Sockets() {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::System))
        count += fd.symLinkTarget().contains(QStringLiteral("socket:"));
    return count;
}

// An X server resets when its last client leaves and drops the connections that come meanwhile
// (on a bare Xvfb, about half of those made right after a lone probe had closed). So the probe
// keeps its connection until it is let go, after Qt has connected.
TEST(DisplayProbe, HoldsItsConnectionUntilLetGo) {
    X11_Session x11(320, 240);
    END_TO_END_NEEDS(x11.Missing());
    const Scoped_Env display("DISPLAY", x11.Display());
    const Scoped_Env platform("QT_QPA_PLATFORM", "xcb");
    const int before = Open_Sockets();
    {
        const Display_Probe probe;
        EXPECT_EQ(probe.Failure(), "");
        EXPECT_EQ(Open_Sockets(), before + 1);
    }
    EXPECT_EQ(Open_Sockets(), before);
}

// A Wayland compositor as far as a client's connect can tell: a socket that listens. The
// connection waits in its backlog and is never taken. Linux binds a path that fills all 108 bytes
// of the address, without the closing NUL, where the address's length says where it ends.
class Listening_Socket {
public:
    explicit Listening_Socket(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() > sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
                          ::listen(m_fd, 8) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Listening_Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Listening_Socket(const Listening_Socket&) = delete;
    Listening_Socket& operator=(const Listening_Socket&) = delete;
    bool Listens() const { return m_fd >= 0; }

private:
    int m_fd{-1};
};

// Where Qt has a platform that could open, the probe leaves the choice to Qt (no failure): the
// X display opens with its screen, a later entry of a list is one Qt can fall back on, or a
// Wayland compositor answers and Qt's Wayland plugin is installed. Where none could, it names
// every platform tried. The probe reads the environment as the program would find it.
TEST(DisplayProbe, LeavesQtToDecideWhereOnePlatformCouldOpen) {
    X11_Session x11(320, 240);
    END_TO_END_NEEDS(x11.Missing());
    const std::string display = x11.Display();
    const std::string no_server = Display_Without_Server().toStdString();
    ASSERT_FALSE(no_server.empty());
    const QTemporaryDir runtime_dir, plugin_dir;
    ASSERT_TRUE(runtime_dir.isValid() && plugin_dir.isValid());
    const std::string runtime = runtime_dir.path().toStdString();
    const std::string compositor = runtime + "/wayland-1";
    const Listening_Socket listening(compositor);
    ASSERT_TRUE(listening.Listens());
    QFile plugin(plugin_dir.filePath(QStringLiteral("libqwayland-generic.so")));
    ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
    plugin.close();
    const std::string plugins = plugin_dir.path().toStdString();

    struct Case {
        const char* Name;
        const char* Qt_Platform;
        std::string Display;
        const char* Wayland_Display;
        const char* Plugin_Path;
        std::string Failure;
        const char* Wayland_Socket = nullptr;
    };
    const std::string no_plugin_failure =
        // With a Wayland plugin of this Qt's own, a compositor alone is enough.
        Qt_Has_Plugin_File("*wayland*")
            ? ""
            : "cannot open a display: tried Wayland display \"" + compositor +
                  "\" (Qt's Wayland plugin is not installed), X display \"" + no_server + "\"";
    const Case cases[] = {
        {"the display with its screen", "xcb", display, nullptr, nullptr, ""},
        {"the display's first screen named", nullptr, display + ".0", nullptr, nullptr, ""},
        {"a list with options on its first entry, falling back on offscreen",
         "xcb:nograb;offscreen", no_server, nullptr, nullptr, ""},
        {"a screen the server does not have, before offscreen", "xcb;offscreen", display + ".1",
         nullptr, nullptr, ""},
        {"a negative screen, before offscreen", "xcb;offscreen", display + ".-1", nullptr, nullptr,
         "cannot open display \"" + display + ".-1\""},
        {"a negative screen without a server, before offscreen", "xcb;offscreen", no_server + ".-1",
         nullptr, nullptr, ""},
        {"another platform with its plugin installed", "offscreen", no_server, nullptr, nullptr,
         ""},
        {"a platform no plugin has, before offscreen", "foo;offscreen", no_server, nullptr, nullptr,
         ""},
        {"a platform no plugin has, before X11 that opens", "foo;xcb", display, nullptr, nullptr,
         ""},
        {"X11 that opens, before a platform no plugin has", "xcb;foo", display, nullptr, nullptr,
         ""},
        {"a platform no plugin has, before X11 without a server", "bogus;xcb", no_server, nullptr,
         nullptr,
         "cannot open a display: tried Qt platform \"bogus\" (no plugin of that name is "
         "installed), X display \"" +
             no_server + "\""},
        {"X11 after a Wayland display without a compositor", "wayland;xcb", display, "wayland-9",
         nullptr, ""},
        {"a compositor and Qt's Wayland plugin", "wayland;xcb", no_server, "wayland-1",
         plugins.c_str(), ""},
        {"a compositor at an absolute path", "wayland", no_server, compositor.c_str(),
         plugins.c_str(), ""},
        {"Qt's Wayland plugin without a compositor", "wayland;xcb", no_server, "wayland-9",
         plugins.c_str(),
         "cannot open a display: tried Wayland display \"" + runtime +
             "/wayland-9\", X display \"" + no_server + "\""},
        {"a compositor without Qt's Wayland plugin", "wayland;xcb", no_server, "wayland-1", nullptr,
         no_plugin_failure},
        {"the same platform twice", "xcb;XCB:nograb", no_server, nullptr, nullptr,
         "cannot open display \"" + no_server + "\""},
        {"X11 first, Wayland after", "xcb;wayland", no_server, "wayland-9", plugins.c_str(),
         "cannot open a display: tried X display \"" + no_server + "\", Wayland display \"" +
             runtime + "/wayland-9\""},
        // A socket handed down by a launcher cannot be looked at without taking it over: Qt
        // decides, whatever WAYLAND_DISPLAY names.
        {"a socket handed down by a launcher", "wayland", no_server, "wayland-9", nullptr, "", "3"},
        {"a socket handed down, before X11 without a server", "wayland;xcb", no_server, nullptr,
         nullptr, "", "3"},
    };
    const Scoped_Env runtime_env("XDG_RUNTIME_DIR", runtime);
    const Scoped_Env session("XDG_SESSION_TYPE", nullptr);
    const Scoped_Env plugin_path("QT_PLUGIN_PATH", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Scoped_Env socket("WAYLAND_SOCKET", c.Wayland_Socket);
        const Scoped_Env platform("QT_QPA_PLATFORM", c.Qt_Platform);
        const Scoped_Env x_display("DISPLAY", c.Display);
        const Scoped_Env wayland("WAYLAND_DISPLAY", c.Wayland_Display);
        const Scoped_Env platform_plugins("QT_QPA_PLATFORM_PLUGIN_PATH", c.Plugin_Path);
        EXPECT_EQ(Display_Probe().Failure(), c.Failure);
    }
}

// libwayland connects to a socket path of up to 107 bytes, the 108 of a socket address
// (sun_path) with the closing NUL, and refuses a longer one. The probe takes a compositor at 106
// and 107 bytes and refuses one at 108, where a server can listen all the same.
TEST(DisplayProbe, TakesAWaylandSocketPathUpToTheLimitOfASocketAddress) {
    const QTemporaryDir runtime_dir, plugin_dir;
    ASSERT_TRUE(runtime_dir.isValid() && plugin_dir.isValid());
    QFile plugin(plugin_dir.filePath(QStringLiteral("libqwayland-generic.so")));
    ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
    plugin.close();
    const std::string runtime = runtime_dir.path().toStdString();
    const Scoped_Env platform("QT_QPA_PLATFORM", "wayland");
    const Scoped_Env runtime_env("XDG_RUNTIME_DIR", runtime);
    const Scoped_Env socket("WAYLAND_SOCKET", nullptr);
    const Scoped_Env plugin_paths("QT_PLUGIN_PATH", nullptr);
    const Scoped_Env plugin_path("QT_QPA_PLATFORM_PLUGIN_PATH", plugin_dir.path().toStdString());
    constexpr std::size_t Limit = sizeof sockaddr_un::sun_path - 1;
    ASSERT_LT(runtime.size() + 2, Limit - 1);
    for (const std::size_t length : {Limit - 1, Limit, Limit + 1}) {
        SCOPED_TRACE("a socket path of " + std::to_string(length) + " bytes");
        const std::string name(length - runtime.size() - 1, 'w');
        const std::string path = runtime + "/" + name;
        const Listening_Socket compositor(path);
        ASSERT_TRUE(compositor.Listens());
        const Scoped_Env wayland("WAYLAND_DISPLAY", name);
        EXPECT_EQ(
            Display_Probe().Failure(),
            length <= Limit ? "" : "cannot open a display: tried Wayland display \"" + path + "\"");
    }
}

} // namespace
