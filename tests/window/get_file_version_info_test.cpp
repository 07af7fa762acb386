/*
 * Tests Get_FileVersionInfo, which fills a TFileVersionInfo record from a file. The type name
 * comes from Qt's MIME database, the twelve strings from the string table under the block's first
 * translation, and the flags and FileFunction from the fixed part. Each read starts from a record
 * with every field filled, so a field the reader never touches still shows "old" or true.
 * Fixture_Folder writes programs carrying blocks built from a Version_Description or from
 * hand-made Version_Node trees. Version_Fields is the table of record members that the helpers
 * walk. Version_Block_Reads and Before_Version_Block_Read count each rereading of the block and
 * hook in before it.
 */
#include "Version_Read_Counter.h"
#include "platform/Version_Fixtures.h"
#include "window/Get_FileVersionInfo.h"
#include "window/Version_Fields.h"
#include "window/Version_Reading.h"

#include <QFile>
#include <QMimeDatabase>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected name is the comment Qt's MIME database gives for application/x-executable in local
// 8-bit encoding, so the expectation follows the installed database and locale rather than a fixed
// string.
std::string Program_Type_Name() {
    return QMimeDatabase()
        .mimeTypeForName(QStringLiteral("application/x-executable"))
        .comment()
        .toLocal8Bit()
        .toStdString();
}

// A record with something in every field, as an earlier reading may have left it.
TFileVersionInfo Filled_Record() {
    TFileVersionInfo info;
    // A row names either a text member (Text) or a flag member (Is_Set). A row with Text gets
    // "old" and any other row sets its flag, so every later "" or false proves the reader cleared
    // that field.
    for (const Version_Field& field : Version_Fields)
        if (field.Text)
            info.*field.Text = "old";
        else
            info.*field.Is_Set = true;
    return info;
}

void Expect_All_Flags(const TFileVersionInfo& info, bool set) {
    for (const Version_Field& field : Version_Fields)
        if (field.Is_Set) {
            // Text rows are skipped; the flag's name is streamed so a failure says which field it
            // was.
            EXPECT_EQ(info.*field.Is_Set, set) << field.Flag;
        }
}

// Everything but the type name empty and every flag false.
void Expect_Only_Type_Name(const TFileVersionInfo& info, const std::string& type_name) {
    EXPECT_EQ(info.FileType, type_name);
    for (const Version_Field& field : Version_Fields)
        if (field.Text && field.Text != &TFileVersionInfo::FileType) {
            EXPECT_EQ(info.*field.Text, "") << field.Label;
        }
    Expect_All_Flags(info, false);
}

void Expect_No_Strings(const TFileVersionInfo& info) {
    for (const Version_Field& field : Version_Fields)
        if (field.Key) {
            EXPECT_EQ(info.*field.Text, "") << field.Key;
        }
}

Version_String_Table All_Strings(Version_Translation translation) {
    // One value per key, mostly single letters and distinct from one another, so a test can tell
    // which key landed in which field. The table is filed under the given translation.
    return {translation,
            {{"CompanyName", "C"},
             {"FileDescription", "D"},
             {"FileVersion", "2.0.0.1"},
             {"InternalName", "I"},
             {"LegalCopyright", "L"},
             {"LegalTrademarks", "T"},
             {"OriginalFilename", "O"},
             {"ProductName", "P"},
             {"ProductVersion", "2.0"},
             {"Comments", "K"},
             {"SpecialBuild", "S"},
             {"PrivateBuild", "R"}}};
}

// A block with the given fixed part (none for null), translation value and strings under
// 040904E4.
Version_Node Version_Root(const VS_FIXEDFILEINFO* fixed, std::vector<unsigned char> translation,
                          std::vector<Version_Node> strings) {
    // For a null fixed part the bytes stay empty, giving a VS_VERSION_INFO node with no value.
    std::vector<unsigned char> fixed_bytes;
    if (fixed) {
        // The struct is copied byte for byte, so the block carries the in-memory layout of
        // VS_FIXEDFILEINFO.
        const auto* bytes = reinterpret_cast<const unsigned char*>(fixed);
        fixed_bytes.assign(bytes, bytes + sizeof *fixed);
    }
    // The table is always named 040904E4, whatever the translation bytes say, so a test can make
    // the translation disagree with it or fall short of a full entry.
    Version_Node table{"040904E4", Version_Value_Text, {}, std::move(strings)};
    return {"VS_VERSION_INFO",
            Version_Value_Binary,
            fixed_bytes,
            {Version_Node{"StringFileInfo", Version_Value_Text, {}, {table}},
             Version_Node{"VarFileInfo",
                          Version_Value_Text,
                          {},
                          {Version_Node{"Translation", Version_Value_Binary, translation, {}}}}}};
}

class FileVersionReader : public ::testing::Test {
protected:
    TFileVersionInfo Read(const std::string& file) {
        // Start from the filled record so that untouched fields stay visible.
        TFileVersionInfo info = Filled_Record();
        Get_FileVersionInfo(file, info);
        return info;
    }
    TFileVersionInfo Read_Block(const Version_Description& description) {
        // Each call writes a fresh program named "program" into the folder and reads it.
        return Read(folder.Program_With_Block("program", Build_Version_Block(description)));
    }
    // Holds every file the tests write.
    Fixture_Folder folder;
};

} // namespace

TEST_F(FileVersionReader, ReadsTheProgramsOwnFileExactly) {
    const TFileVersionInfo info = Read(Fixture_Paths::Program);
    EXPECT_EQ(info.FileType, Program_Type_Name());
    EXPECT_EQ(info.CompanyName, "The Uxmar Project");
    EXPECT_EQ(info.FileDescription, "Constellations in 3-D");
    EXPECT_EQ(info.FileVersion, "1.8.0.0");
    EXPECT_EQ(info.InternalName, "");
    EXPECT_EQ(info.LegalCopyRight, "(C) The Uxmar Project");
    EXPECT_EQ(info.LegalTradeMarks, "");
    EXPECT_EQ(info.OriginalFileName, "");
    EXPECT_EQ(info.ProductName, "");
    EXPECT_EQ(info.ProductVersion, "1.0.0.0");
    EXPECT_EQ(info.Comments, "");
    EXPECT_EQ(info.SpecialBuildStr, "");
    EXPECT_EQ(info.PrivateBuildStr, "");
    // Flags all clear and the function reads "Application".
    EXPECT_EQ(info.FileFunction, "Application");
    Expect_All_Flags(info, false);
}

// Four files with no version block must give an empty record apart from the type name. For a path
// that does not exist, even the type name is empty.
TEST_F(FileVersionReader, GivesOnlyTheTypeNameForFilesWithoutVersionInformation) {
    Expect_Only_Type_Name(Read(folder.Without_Version_Section("stripped", Fixture_Paths::Program)),
                          Program_Type_Name());
    Expect_Only_Type_Name(Read(Fixture_Paths::Small_Program), Program_Type_Name());
    const std::string text_type =
        QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment().toStdString();
    // Text that merely looks like a version entry must not be parsed.
    Expect_Only_Type_Name(Read(folder.Write("notes.txt", "FileVersion 1.8.0.0\n")), text_type);
    Expect_Only_Type_Name(Read(folder.Path("missing")), "");
}

TEST_F(FileVersionReader, StopsAfterTheTypeNameForAFileTheExecutableQueryRejects) {
    // Version information and all, but not to be run.
    const std::string program =
        folder.Program_With_Block("program", Build_Version_Block(Program_Description()));
    // The block itself reads back, so the empty record below comes only from the copy's rejection.
    ASSERT_EQ(Read(program).FileVersion, "1.8.0.0");
    const std::string not_runnable = folder.Copy("not_runnable", program, false);
    Expect_Only_Type_Name(Read(not_runnable), Program_Type_Name());
}

TEST_F(FileVersionReader, UsesOnlyTheFirstTranslation) {
    Version_Description description;
    description.Fixed = Fixed_Info(0x3F, 0x3F, 2);
    // The first translation, 0409/04E4, has no table; the only table is under the second one.
    description.Translations = {{0x0409, 0x04E4}, {0x0407, 0x04B0}};
    description.String_Tables = {All_Strings({0x0407, 0x04B0})};
    const TFileVersionInfo info = Read_Block(description);
    Expect_No_Strings(info);
    // The fixed part is read all the same.
    EXPECT_EQ(info.FileFunction, "DLL");
    Expect_All_Flags(info, true);
}

TEST_F(FileVersionReader, NamesTheStringTableByFourHexDigitsOfLanguageAndOfCodePage) {
    const struct {
        Version_Translation Translation;
        const char* Path;
    } cases[] = {
        {{0x0407, 0x04B0}, "\\StringFileInfo\\040704B0\\FileVersion"},
        {{0x0009, 0x0000}, "\\StringFileInfo\\00090000\\FileVersion"},
        {{0x0409, 0x04E4}, "\\StringFileInfo\\040904E4\\FileVersion"},
    };
    for (const auto& c : cases) {
        Version_Description description;
        description.Fixed = Fixed_Info(0x3F, 0);
        description.Translations = {c.Translation};
        description.String_Tables = {All_Strings(c.Translation)};
        const TFileVersionInfo info = Read_Block(description);
        EXPECT_EQ(info.FileVersion, "2.0.0.1") << c.Path;
        EXPECT_EQ(info.LegalCopyRight, "L") << c.Path;
        EXPECT_EQ(info.OriginalFileName, "O") << c.Path;
        EXPECT_EQ(info.SpecialBuildStr, "S") << c.Path;
        EXPECT_EQ(info.PrivateBuildStr, "R") << c.Path;

        Version_Reading reading;
        // A translation entry is stored low byte first: {0x0407, 0x04B0} becomes 07 04 B0 04,
        // which must name the table "040704B0".
        const unsigned char entry[4] = {static_cast<unsigned char>(c.Translation.Language & 0xFF),
                                        static_cast<unsigned char>(c.Translation.Language >> 8),
                                        static_cast<unsigned char>(c.Translation.Code_Page & 0xFF),
                                        static_cast<unsigned char>(c.Translation.Code_Page >> 8)};
        reading.Value = const_cast<unsigned char*>(entry);
        reading.Value_Length = 4;
        reading.Block = Build_Version_Block(description);
        EXPECT_EQ(Query_StringValue(reading, "FileVersion"), "2.0.0.1");
        EXPECT_EQ(reading.Sub_Block, c.Path);
    }
}

TEST_F(FileVersionReader, ReadsNothingFromATranslationTableShorterThanAnEntry) {
    const VS_FIXEDFILEINFO fixed = Fixed_Info(0x3F, 0x08);
    // The translation value holds two bytes, half an entry, so no table is named; the fixed part
    // still gives PrivateBuild (0x08) and "Application".
    const Version_Node root =
        Version_Root(&fixed, {0x09, 0x04}, {Version_Text_Node("FileVersion", "3.1")});
    const TFileVersionInfo info =
        Read(folder.Program_With_Block("short_table", Write_Version_Block(root)));
    Expect_No_Strings(info);
    EXPECT_TRUE(info.PrivateBuild);
    EXPECT_EQ(info.FileFunction, "Application");
}

TEST_F(FileVersionReader, ReadsTheStringsOfABlockWithoutAFixedPart) {
    const Version_Node root =
        Version_Root(nullptr, {0x09, 0x04, 0xE4, 0x04}, {Version_Text_Node("FileVersion", "3.1")});
    const TFileVersionInfo info =
        Read(folder.Program_With_Block("no_fixed_part", Write_Version_Block(root)));
    EXPECT_EQ(info.FileVersion, "3.1");
    // Without a fixed part the function stays empty and every flag is cleared, not left over from
    // the filled record.
    EXPECT_EQ(info.FileFunction, "");
    Expect_All_Flags(info, false);
}

TEST_F(FileVersionReader, PutsEachFlagIntoItsOwnField) {
    const struct {
        std::uint32_t Flag;
        bool TFileVersionInfo::*Field;
    } cases[] = {
        {0x01, &TFileVersionInfo::DebugBuild},   {0x02, &TFileVersionInfo::PreRelease},
        {0x04, &TFileVersionInfo::Patched},      {0x08, &TFileVersionInfo::PrivateBuild},
        {0x10, &TFileVersionInfo::InfoInferred}, {0x20, &TFileVersionInfo::SpecialBuild},
    };
    for (const auto& c : cases) {
        Version_Description description = Program_Description();
        // One bit at a time, 0x01 up to 0x20. The check below requires that exactly the matching
        // field is true.
        description.Fixed = Fixed_Info(c.Flag, c.Flag);
        const TFileVersionInfo info = Read_Block(description);
        for (const auto& other : cases)
            EXPECT_EQ(info.*other.Field, other.Flag == c.Flag) << c.Flag << " " << other.Flag;
    }
}

// The helpers above fill and check the record through the table of its fields, so the table must
// name every field once: a field missing from it would go unchecked. The binding fails to compile
// for a record with a field more or fewer than here.
TEST(VersionFields, NameEveryFieldOfTheRecordOnce) {
    TFileVersionInfo info;
    // The binding compiles only if TFileVersionInfo has exactly twenty direct members.
    auto& [t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, f1, f2, f3, f4, f5, f6] =
        info;
    const void* const fields[] = {&t1,  &t2,  &t3,  &t4,  &t5, &t6, &t7, &t8, &t9, &t10,
                                  &t11, &t12, &t13, &t14, &f1, &f2, &f3, &f4, &f5, &f6};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        int rows = 0;
        for (const Version_Field& row : Version_Fields)
            rows += row.Text ? &(info.*row.Text) == fields[i] : &(info.*row.Is_Set) == fields[i];
        EXPECT_EQ(rows, 1) << "field " << i + 1;
    }
}

// The block is read from the file again before every one of the twelve keys, in the order of
// the keys: a file whose block changes between two keys gives the later keys the new values, and
// a read that fails (the section gone) empties only its own key; the next key reads again.
TEST_F(FileVersionReader, ReadsTheBlockAgainBeforeEveryKey) {
    Version_Description first;
    first.Fixed = Fixed_Info(0x3F, 0);
    first.Translations = {{0x0409, 0x04E4}};
    first.String_Tables = {All_Strings({0x0409, 0x04E4})};
    // The same size of block: other letters of the same lengths, and the debug flag set.
    Version_Description second = first;
    second.Fixed = Fixed_Info(0x3F, 0x01);
    for (auto& [key, value] : second.String_Tables[0].Strings)
        for (char& c : value)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            else if (c == '0')
                c = '9';
    const std::string program = folder.Program_With_Block("program", Build_Version_Block(first));
    // A copy of the first file, used to put the first block back later.
    const std::string original = folder.Copy("original", program);
    const std::string changed = folder.Program_With_Block("changed", Build_Version_Block(second));
    const std::string stripped = folder.Without_Version_Section("stripped", program);
    ASSERT_EQ(Build_Version_Block(first).size(), Build_Version_Block(second).size());

    Version_Block_Reads = 0;
    const TFileVersionInfo unchanged = Read(program);
    // One read for each of the twelve keys.
    EXPECT_EQ(Version_Block_Reads, 12);
    EXPECT_EQ(unchanged.InternalName, "I");
    EXPECT_FALSE(unchanged.DebugBuild);

    // Before the 4th read the file gets the second block, before the 6th it loses its version
    // section, before the 7th it has the first block again and before the 10th the second.
    auto put = [&](const std::string& source) {
        // The old file is removed first because QFile::copy does not overwrite an existing file.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(program)));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(source), QString::fromStdString(program)));
    };
    Version_Block_Reads = 0;
    Before_Version_Block_Read = [&](int read) {
        if (read == 4 || read == 10)
            put(changed);
        else if (read == 6)
            put(stripped);
        else if (read == 7)
            put(original);
    };
    const TFileVersionInfo info = Read(program);
    // Cleared so that reads after this one run unhooked.
    Before_Version_Block_Read = nullptr;
    EXPECT_EQ(Version_Block_Reads, 12);
    const std::string got[] = {info.CompanyName,      info.FileDescription, info.FileVersion,
                               info.InternalName,     info.LegalCopyRight,  info.LegalTradeMarks,
                               info.OriginalFileName, info.ProductName,     info.ProductVersion,
                               info.Comments,         info.SpecialBuildStr, info.PrivateBuildStr};
    const std::string want[] = {"C", "D", "2.0.0.1", "i", "l", "", "O", "P", "2.0", "k", "s", "r"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(got[i], want[i]) << "key " << i + 1;
    // The fixed part comes from the block of the last read.
    EXPECT_TRUE(info.DebugBuild);
}
