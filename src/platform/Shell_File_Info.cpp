#include "Shell_File_Info.h"

#include "Elf_File.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// "\x7FELF" read as a little-endian number: what the executable query answers for a program.
constexpr std::uintptr_t Elf_Program_Kind = 0x464C457F;

bool Is_Program(const std::string& path) {
    bool program = false;
    With_Elf_File(path, [&](const Elf_Source& source) { program = Is_Elf_Program(source); });
    return program;
}

QString Type_Name(const std::string& path) {
    const QMimeDatabase mime_types;
    QMimeType type = mime_types.mimeTypeForFile(QFile::decodeName(path.c_str()));
    // The MIME database tells programs by their ELF type, and a position-independent program
    // has the type of a shared library.
    if (type.inherits(QStringLiteral("application/x-sharedlib")) && Is_Program(path))
        type = mime_types.mimeTypeForName(QStringLiteral("application/x-executable"));
    return type.comment();
}

// Copies text into the field: at most its size, with a NUL after a shorter text.
template <std::size_t N> void Put_Text(char (&field)[N], const QByteArray& text) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), N);
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), length);
}

} // namespace

std::uintptr_t SHGetFileInfoA(const char* path, std::uint32_t /*file_attributes*/,
                              SHFILEINFOA* info, unsigned int info_size, unsigned int flags) {
    if (!path || !info || info_size < sizeof(SHFILEINFOA))
        return 0;
    const std::string file(path);
    const QFileInfo file_info(QFile::decodeName(path));
    if (flags == SHGFI_TYPENAME) {
        if (!file_info.exists())
            return 0;
        Put_Text(info->szTypeName, Type_Name(file).toLatin1());
        return 1;
    }
    if (flags == SHGFI_EXETYPE)
        return file_info.isFile() && file_info.isExecutable() && Is_Program(file) ? Elf_Program_Kind
                                                                                  : 0;
    return 0;
}
