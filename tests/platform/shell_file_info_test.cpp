/*
 * Checks SHGetFileInfoA against the fixture files. The type name it returns must equal the comment
 * that QMimeDatabase holds for the expected MIME type. The executable query must succeed only for
 * programs the user may run. Two helpers wrap these queries, and the last test sends malformed
 * calls that must each return 0.
 */
#include "platform/Version_Fixtures.h"
#include "platform/system/Shell_File_Info.h"

#include <QMimeDatabase>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads the readable comment that Qt's MIME database gives a type; every type name below is
// compared against it.
std::string Comment_Of(const char* mime_type) {
    return QMimeDatabase().mimeTypeForName(QString::fromLatin1(mime_type)).comment().toStdString();
}

// The type name the shell gives, or "<failed>".
std::string Type_Name(const std::string& file) {
    SHFILEINFOA info;
    // Filling the field with 'Z' first means that a call which writes no name yields Z's, not old
    // stack bytes. strnlen keeps the copy inside the field even when no NUL was written.
    std::memset(info.szTypeName, 'Z', sizeof info.szTypeName);
    if (SHGetFileInfoA(file.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME) == 0)
        return "<failed>";
    return std::string(info.szTypeName, ::strnlen(info.szTypeName, sizeof info.szTypeName));
}

bool Is_Program(const std::string& file) {
    SHFILEINFOA info;
    return SHGetFileInfoA(file.c_str(), 0, &info, sizeof info, SHGFI_EXETYPE) != 0;
}

} // namespace

// Programs, including the small fixed one, must be named as executables and the library as a
// shared library.
TEST(ShellFileInfo, NamesPositionIndependentProgramsAsProgramsNotLibraries) {
    const std::string program = Comment_Of("application/x-executable");
    const std::string library = Comment_Of("application/x-sharedlib");
    ASSERT_FALSE(program.empty());
    // The two comments must differ, or the test could not tell a program's name from a library's.
    ASSERT_NE(program, library);
    EXPECT_EQ(Type_Name(Fixture_Paths::Program), program);
    EXPECT_EQ(Type_Name(Fixture_Paths::Small_Fixed_Program), program);
    EXPECT_EQ(Type_Name(Fixture_Paths::Library), library);

    // A database that goes by the ELF type, or by a library's name as here, calls a
    // position-independent program a shared library; the shell looks further.
    Fixture_Folder folder;
    // Copying the program under a .so name makes Qt's own database guess a shared library, which
    // the assertion below confirms first.
    const std::string named_like_a_library = folder.Copy("uxmar.so", Fixture_Paths::Program);
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile(QString::fromStdString(named_like_a_library)).name(),
              QStringLiteral("application/x-sharedlib"));
    EXPECT_EQ(Type_Name(named_like_a_library), program);
}

TEST(ShellFileInfo, NamesOtherFilesByTheirTypeAndFailsForMissingOnes) {
    Fixture_Folder folder;
    EXPECT_EQ(Type_Name(folder.Write("notes.txt", "Uxmar\n")), Comment_Of("text/plain"));
    EXPECT_EQ(Type_Name(folder.Path("missing.txt")), "<failed>");
    // A copy that may not be run is still a program by its type.
    EXPECT_EQ(Type_Name(folder.Copy("program", Fixture_Paths::Program, false)),
              Comment_Of("application/x-executable"));
}

// Only runnable programs count. A copy without run permission, a library, an executable script, a
// text file, a missing file and an empty path all fail.
TEST(ShellFileInfo, TellsProgramsTheUserMayRun) {
    Fixture_Folder folder;
    const struct {
        std::string File;
        bool Program;
    } cases[] = {
        {Fixture_Paths::Program, true},
        {Fixture_Paths::Small_Program, true},
        {Fixture_Paths::Small_Fixed_Program, true},
        {folder.Copy("not_runnable", Fixture_Paths::Program, false), false},
        {Fixture_Paths::Library, false},
        {folder.Write("script.sh", "#!/bin/sh\nexit 0\n", true), false},
        {folder.Write("notes.txt", "Uxmar\n"), false},
        {folder.Path("missing"), false},
        {folder.Path(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Program(c.File), c.Program) << c.File;
}

// Each call breaks one rule in turn: a record one byte short, a null record, a null path, two
// query flags at once, and an unknown flag.
TEST(ShellFileInfo, RefusesUnknownFlagsAndShortRecords) {
    SHFILEINFOA info;
    const char* program = Fixture_Paths::Program.c_str();
    EXPECT_EQ(SHGetFileInfoA(program, 0, &info, sizeof info - 1, SHGFI_TYPENAME), 0u);
    EXPECT_EQ(SHGetFileInfoA(program, 0, nullptr, sizeof info, SHGFI_EXETYPE), 0u);
    EXPECT_EQ(SHGetFileInfoA(nullptr, 0, &info, sizeof info, SHGFI_EXETYPE), 0u);
    EXPECT_EQ(SHGetFileInfoA(program, 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_EXETYPE), 0u);
    EXPECT_EQ(SHGetFileInfoA(program, 0, &info, sizeof info, 0x1), 0u);
}
