#include "Scoped_Env.h"
#include "platform/system/Qt_Platform_Plugins.h"
#include "platform/system/Qt_Platforms.h"
#include "platform/system/Wayland_Display.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Shown(const char* value) {
    return value ? "\"" + std::string(value) + "\"" : "(unset)";
}

// The platforms Qt tries, in its order, as Qt reads its environment: a list split at ';' with
// empty entries skipped, each entry split at ':' with empty pieces skipped and its first piece the
// name, in lower case; without a setting, Wayland first in a Wayland session, else X11 alone. The
// display check asks about exactly these.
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
        // Qt skips the empty pieces between colons: the first piece left is the name, and an
        // entry of colons alone names nothing.
        {":nograb", nullptr, nullptr, {"nograb"}},
        {":xcb", nullptr, nullptr, {"xcb"}},
        {"::Xcb::nograb:", nullptr, nullptr, {"xcb"}},
        {"::", nullptr, nullptr, {}},
        {";:;", nullptr, nullptr, {}},
        {":;::offscreen;xcb:", nullptr, nullptr, {"offscreen", "xcb"}},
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

// A platform counts as installed where a plugin in Qt's folders has its name among the keys of
// its metadata, whatever the file is called, as Qt matches them (ignoring case): in the folder
// QT_QPA_PLATFORM_PLUGIN_PATH names, in the "platforms" folder of an entry of QT_PLUGIN_PATH, or
// among Qt's own plugins. A file named like a plugin, without the key, does not count. The
// fixture's key is "Uxmar-Fixture".
TEST(DisplayCheck, FindsAPlatformPluginByTheKeysQtMatches) {
    const QTemporaryDir direct, library, named_only;
    ASSERT_TRUE(direct.isValid() && library.isValid() && named_only.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(UXMAR_PLATFORM_PLUGIN_FIXTURE),
                            direct.filePath(QStringLiteral("fixture.plugin"))));
    ASSERT_TRUE(QDir(library.path()).mkdir(QStringLiteral("platforms")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UXMAR_PLATFORM_PLUGIN_FIXTURE),
                            library.filePath(QStringLiteral("platforms/libqother.so"))));
    QFile empty(named_only.filePath(QStringLiteral("libquxmar-fixture.so")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const std::string direct_path = direct.path().toStdString();
    const std::string library_path = library.path().toStdString();
    const std::string named_only_path = named_only.path().toStdString();
    const std::string library_list = "/nonexistent::" + library_path;

    struct Case {
        const char* Platform;
        const char* Plugin_Path;  // QT_QPA_PLATFORM_PLUGIN_PATH
        const char* Plugin_Paths; // QT_PLUGIN_PATH
        bool Installed;
    };
    const Case cases[] = {
        {"offscreen", nullptr, nullptr, true},
        {"xcb", nullptr, nullptr, true},
        {"foo", nullptr, nullptr, false},
        {" xcb", nullptr, nullptr, false},
        {"xcb ", nullptr, nullptr, false},
        {"", nullptr, nullptr, false},
        {"uxmar-fixture", nullptr, nullptr, false},
        {"uxmar-fixture", direct_path.c_str(), nullptr, true},
        {"UXMAR-FIXTURE", direct_path.c_str(), nullptr, true},
        {"uxmar", direct_path.c_str(), nullptr, false},
        {"uxmar-fixture", nullptr, library_list.c_str(), true},
        // QT_PLUGIN_PATH names folders that hold a "platforms" folder.
        {"uxmar-fixture", nullptr, direct_path.c_str(), false},
        {"uxmar-fixture", library_path.c_str(), nullptr, false},
        {"uxmar-fixture", named_only_path.c_str(), nullptr, false},
        {"offscreen", direct_path.c_str(), library_list.c_str(), true},
    };
    for (const Case& c : cases) {
        const Scoped_Env plugin_path("QT_QPA_PLATFORM_PLUGIN_PATH", c.Plugin_Path);
        const Scoped_Env plugin_paths("QT_PLUGIN_PATH", c.Plugin_Paths);
        EXPECT_EQ(Platform_Plugin_Installed(c.Platform), c.Installed)
            << "platform \"" << c.Platform << "\", QT_QPA_PLATFORM_PLUGIN_PATH "
            << Shown(c.Plugin_Path) << ", QT_PLUGIN_PATH " << Shown(c.Plugin_Paths);
    }
}

std::vector<std::string> Messages_Caught;

void Catch_Message(QtMsgType, const QMessageLogContext&, const QString& message) {
    Messages_Caught.push_back(message.toStdString());
}

// Qt reads the plugins again when it starts and reports what it cannot read then: the lookup's
// own reading says nothing, and leaves the message handler as it found it.
TEST(DisplayCheck, LooksForAPlatformPluginQuietly) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile empty(folder.filePath(QStringLiteral("libqempty.so")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const Scoped_Env plugin_path("QT_QPA_PLATFORM_PLUGIN_PATH", folder.path().toStdString());
    Messages_Caught.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Catch_Message);
    const bool installed = Platform_Plugin_Installed("foo");
    qWarning("after the lookup");
    qInstallMessageHandler(previous);
    EXPECT_FALSE(installed);
    EXPECT_EQ(Messages_Caught, std::vector<std::string>{"after the lookup"});
}

} // namespace
