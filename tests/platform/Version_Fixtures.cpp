/*
 * Builds the files the version tests read: a temporary folder that writes or copies files, and
 * copies of the small program with a version section added or removed by running objcopy. It also
 * builds the program's version description and its fixed part. Every folder helper joins the name
 * to the folder through Path, returns the path it made and ends with Set_Executable. Any failure
 * throws std::runtime_error, so a test stops at the first file it could not make.
 */
#include "Version_Fixtures.h"

#include "Hang_Guard.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace {

// Waits at most Hang_Guard_ms. A timeout, a crash or a nonzero exit all throw, carrying objcopy's
// standard error text.
void Run_Objcopy(const QStringList& arguments) {
    QProcess objcopy;
    objcopy.start(QStringLiteral(UXMAR_OBJCOPY), arguments);
    if (!objcopy.waitForFinished(Hang_Guard_ms) || objcopy.exitStatus() != QProcess::NormalExit ||
        objcopy.exitCode() != 0)
        throw std::runtime_error("objcopy failed: " + objcopy.readAllStandardError().toStdString());
}

void Set_Executable(const std::string& path, bool executable) {
    // setPermissions replaces the whole set rather than adding to it. So the file gets read and
    // write for owner and user, plus execute only when asked, and nothing for group or others.
    QFile::Permissions permissions =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (executable)
        permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (!QFile::setPermissions(QString::fromStdString(path), permissions))
        throw std::runtime_error("cannot set the permissions of " + path);
}

} // namespace

Version_Description Program_Description() {
    Version_Description description;
    description.Fixed = Fixed_Info(0x3F, 0);
    // The string table is keyed by the same language and code page pair that Translations lists
    // below.
    description.String_Tables.push_back({{0x0409, 0x04E4},
                                         {{"CompanyName", "The Uxmar Project"},
                                          {"FileDescription", "Constellations in 3-D"},
                                          {"FileVersion", "1.8.0.0"},
                                          {"InternalName", ""},
                                          {"LegalCopyright", "(C) The Uxmar Project"},
                                          {"LegalTrademarks", ""},
                                          {"OriginalFilename", ""},
                                          {"ProductName", ""},
                                          {"ProductVersion", "1.0.0.0"},
                                          {"Comments", ""}}});
    description.Translations.push_back({0x0409, 0x04E4});
    return description;
}

VS_FIXEDFILEINFO Fixed_Info(std::uint32_t mask, std::uint32_t flags, std::uint32_t type,
                            std::uint32_t subtype) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    // Only the high words of the file and product versions are set. The low words stay 0 from the
    // value-initialisation, so 0x0001 and 0x0008 give version 1.8.0.0.
    fixed.dwFileVersionMS = fixed.dwProductVersionMS = 0x00010008;
    fixed.dwFileFlagsMask = mask;
    fixed.dwFileFlags = flags;
    fixed.dwFileType = type;
    fixed.dwFileSubtype = subtype;
    return fixed;
}

Fixture_Folder::Fixture_Folder() {
    // QTemporaryDir makes its folder in its constructor; an invalid one means there is no folder
    // to write into.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

std::string Fixture_Folder::Path(const std::string& name) const {
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

std::string Fixture_Folder::Write(const std::string& name, const std::string& bytes,
                                  bool executable) {
    const std::string path = Path(name);
    QFile file(QString::fromStdString(path));
    // Truncate leaves a name written twice holding only the new bytes. A short write counts as a
    // failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + path);
    file.close();
    Set_Executable(path, executable);
    return path;
}

std::string Fixture_Folder::Copy(const std::string& name, const std::string& source,
                                 bool executable) {
    const std::string path = Path(name);
    // QFile::copy does not overwrite an existing file, so any file already at the name is removed
    // first. The result of that remove is ignored.
    QFile::remove(QString::fromStdString(path));
    if (!QFile::copy(QString::fromStdString(source), QString::fromStdString(path)))
        throw std::runtime_error("cannot copy " + source);
    Set_Executable(path, executable);
    return path;
}

std::string Fixture_Folder::Program_With_Block(const std::string& name,
                                               const std::vector<unsigned char>& block) {
    // objcopy's --add-section reads the section's contents from a file, so the block is written
    // beside the result as name plus ".block". Small_Program itself is left unchanged.
    const std::string block_file = Write(name + ".block", std::string(block.begin(), block.end()));
    const std::string path = Path(name);
    Run_Objcopy({QStringLiteral("--add-section"),
                 QString::fromStdString(std::string(Version_Section_Name) + "=" + block_file),
                 QString::fromStdString(Fixture_Paths::Small_Program),
                 QString::fromStdString(path)});
    Set_Executable(path, true);
    return path;
}

std::string Fixture_Folder::Without_Version_Section(const std::string& name,
                                                    const std::string& program) {
    const std::string path = Path(name);
    // Writes the stripped copy to a new path in the folder, leaving program as it was.
    Run_Objcopy({QStringLiteral("--remove-section"), QString::fromLatin1(Version_Section_Name),
                 QString::fromStdString(program), QString::fromStdString(path)});
    Set_Executable(path, true);
    return path;
}
