#include "Html_Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace {

// What the viewer gets for the request, as there is no window handle to give back.
constexpr std::uintptr_t Viewer_Started = 1;

QString Find_Help_File(const QString& name) {
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        const QFileInfo candidate(QDir(folder), name);
        if (!folder.isEmpty() && candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace

std::uintptr_t HtmlHelpA(std::uintptr_t /*caller*/, const char* file, unsigned int command,
                         std::uintptr_t /*data*/) {
    // Opening a URL needs the GUI application's platform services.
    if (command != HH_DISPLAY_TOC || !file || !qobject_cast<QGuiApplication*>(qApp))
        return 0;
    const QString name = QFile::decodeName(file);
    if (name.isEmpty())
        return 0;
    const QString path = Find_Help_File(name);
    if (path.isEmpty())
        return 0;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? Viewer_Started : 0;
}
