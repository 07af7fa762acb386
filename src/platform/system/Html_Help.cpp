#include "Html_Help.h"

#include "Running_Program.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <filesystem>
#include <sys/stat.h>

namespace {

// What the viewer gets for the request, as there is no window handle to give back.
constexpr std::uintptr_t Viewer_Started = 1;

bool Is_File(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string Working_Folder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

// The help file's path. Names and folders are taken as the bytes the system holds: a folder
// whose name the locale's encoding cannot spell would not survive the way through QString.
std::string Find_Help_File(const std::string& name) {
    if (name.front() == '/')
        return Is_File(name) ? name : std::string();
    const std::string program_folder =
        std::filesystem::path(Running_Program_Path()).parent_path().string();
    for (const std::string& folder : {program_folder, Working_Folder()}) {
        if (folder.empty())
            continue;
        const std::string candidate =
            (std::filesystem::path(folder) / name).lexically_normal().string();
        if (Is_File(candidate))
            return candidate;
    }
    return {};
}

// The file URL of a path given as bytes. A path that the locale's encoding cannot spell goes
// into the URL byte by byte, percent-encoded, as the viewer decodes it.
QUrl File_Url(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    if (QFile::encodeName(name).toStdString() == path)
        return QUrl::fromLocalFile(name);
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

} // namespace

std::uintptr_t HtmlHelpA(std::uintptr_t /*caller*/, const char* file, unsigned int command,
                         std::uintptr_t /*data*/) {
    // Opening a URL needs the GUI application's platform services.
    if (command != HH_DISPLAY_TOC || !file || !*file || !qobject_cast<QGuiApplication*>(qApp))
        return 0;
    const std::string path = Find_Help_File(file);
    if (path.empty())
        return 0;
    return QDesktopServices::openUrl(File_Url(path)) ? Viewer_Started : 0;
}
