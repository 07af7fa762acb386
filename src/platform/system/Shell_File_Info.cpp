#include "Shell_File_Info.h"

#include "Elf_File.h"
#include "Running_Program.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>
#include <QTextBoundaryFinder>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "\x7FELF" read as a little-endian number: what the executable query answers for a program.
constexpr std::uintptr_t Elf_Program_Kind = 0x464C457F;

bool Is_Program(const std::string& file) {
    bool program = false;
    With_Elf_File(file, [&](const Elf_Source& source) { program = Is_Elf_Program(source); });
    return program;
}

// The type of the file at path by its name and content, where file is what to open to read it
// (File_To_Open). A path that the locale's encoding cannot spell (a folder named in another
// encoding, say) does not survive the way through QString, and the running program's file may
// no longer be at its path: the content is then read through a descriptor opened on file's own
// bytes, and only the name is taken from path.
QMimeType Mime_Type(const QMimeDatabase& mime_types, const std::string& path,
                    const std::string& file) {
    const QString name = QFile::decodeName(path.c_str());
    if (file == path && QFile::encodeName(name).toStdString() == path)
        return mime_types.mimeTypeForFile(name);
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return mime_types.mimeTypeForName(QStringLiteral("inode/directory"));
    const QString file_name = QFileInfo(name).fileName();
    if (S_ISREG(status.st_mode)) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        QFile content;
        if (fd >= 0 && content.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return mime_types.mimeTypeForFileNameAndData(file_name, &content);
        if (fd >= 0)
            ::close(fd);
    }
    return mime_types.mimeTypeForFile(file_name, QMimeDatabase::MatchExtension);
}

QString Type_Name(const std::string& path, const std::string& file) {
    const QMimeDatabase mime_types;
    QMimeType type = Mime_Type(mime_types, path, file);
    // The MIME database tells programs by their ELF type, and a position-independent program
    // has the type of a shared library.
    if (type.inherits(QStringLiteral("application/x-sharedlib")) && Is_Program(file))
        type = mime_types.mimeTypeForName(QStringLiteral("application/x-executable"));
    return type.comment();
}

// The text in the locale's 8-bit encoding, as much of it as fits the field without splitting a
// character (nor a letter from its accents), with a NUL after a shorter text.
template <std::size_t N> void Put_Text(char (&field)[N], const QString& text) {
    QByteArray bytes = text.toLocal8Bit();
    if (static_cast<std::size_t>(bytes.size()) > N) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        qsizetype fits = 0;
        for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
            if (static_cast<std::size_t>(text.left(at).toLocal8Bit().size()) > N)
                break;
            fits = at;
        }
        bytes = text.left(fits).toLocal8Bit();
    }
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

std::uintptr_t SHGetFileInfoA(const char* path, std::uint32_t /*file_attributes*/,
                              SHFILEINFOA* info, unsigned int info_size, unsigned int flags) {
    if (!path || !info || info_size < sizeof(SHFILEINFOA))
        return 0;
    // The path is taken as the bytes it is, whatever their encoding.
    const std::string name(path);
    const std::string file = File_To_Open(name);
    struct stat status {};
    const bool exists = ::stat(file.c_str(), &status) == 0;
    if (flags == SHGFI_TYPENAME) {
        if (!exists)
            return 0;
        Put_Text(info->szTypeName, Type_Name(name, file));
        return 1;
    }
    if (flags == SHGFI_EXETYPE)
        return exists && S_ISREG(status.st_mode) && ::access(file.c_str(), X_OK) == 0 &&
                       Is_Program(file)
                   ? Elf_Program_Kind
                   : 0;
    return 0;
}
