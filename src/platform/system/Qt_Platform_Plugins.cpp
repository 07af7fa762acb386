#include "Qt_Platform_Plugins.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// Whether a plugin's metadata has the platform among its keys; a file that is no plugin has no
// metadata.
bool Keys_Name(const QJsonObject& metadata, const QString& platform) {
    const QJsonArray keys = metadata.value(QStringLiteral("MetaData"))
                                .toObject()
                                .value(QStringLiteral("Keys"))
                                .toArray();
    return std::any_of(keys.begin(), keys.end(), [&](const QJsonValue& key) {
        return key.toString().compare(platform, Qt::CaseInsensitive) == 0;
    });
}

// Qt's plugin loader reports what it reads: a file it cannot map, and with QT_DEBUG_PLUGINS
// every file. Qt reads the same files again when it starts and reports them then, so the
// lookup's own reading is kept quiet, lest a line be said twice or stand beside the program's
// one line. Messages of every other kind go on as before.
class Quiet_Plugin_Reading {
public:
    Quiet_Plugin_Reading() { s_previous = qInstallMessageHandler(Handle); }
    ~Quiet_Plugin_Reading() { qInstallMessageHandler(s_previous); }
    Quiet_Plugin_Reading(const Quiet_Plugin_Reading&) = delete;
    Quiet_Plugin_Reading& operator=(const Quiet_Plugin_Reading&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const std::string_view category = context.category ? context.category : "";
        if (category.starts_with("qt.core.plugin") || category == "qt.core.library")
            return;
        s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

std::vector<std::filesystem::path> Platform_Plugin_Folders() {
    std::vector<std::filesystem::path> folders;
    if (const char* path = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); path && *path)
        folders.emplace_back(path);
    if (const char* paths = std::getenv("QT_PLUGIN_PATH")) {
        std::string_view rest(paths);
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(':'));
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            if (!entry.empty())
                folders.push_back(std::filesystem::path(entry) / "platforms");
        }
    }
    folders.push_back(
        std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
        "platforms");
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        folders.push_back(program.parent_path() / "platforms");
    return folders;
}

bool Platform_Plugin_Installed(const std::string& platform) {
    const QString name = QString::fromStdString(platform);
    if (name.isEmpty())
        return false;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (Keys_Name(plugin.metaData(), name))
            return true;
    // Qt picks a plugin by the keys in its metadata, not by its file name.
    const Quiet_Plugin_Reading quiet;
    for (const std::filesystem::path& folder : Platform_Plugin_Folders()) {
        std::error_code error;
        for (std::filesystem::directory_iterator file(folder, error), end; !error && file != end;
             file.increment(error)) {
            // Any file counts, whatever its name ends with, as Qt reads them all.
            std::error_code not_a_file;
            if (file->is_regular_file(not_a_file) &&
                Keys_Name(QPluginLoader(QString::fromStdString(file->path().string())).metaData(),
                          name))
                return true;
        }
    }
    return false;
}
