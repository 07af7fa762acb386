#include "platform/Shell_File_Info.h"
#include "platform/Version_Fixtures.h"
#include "window/Get_FileVersionInfo.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The MIME database of this program also reads the types with long names; it must know them
// before its first use, so this is set before main.
const bool Long_Type_Names_Known = [] {
    return qputenv("XDG_DATA_HOME", QByteArray(UXMAR_TESTS_DIR "/platform/long_type_names"));
}();

const std::string Eighty = "Uxmar test type whose name is exactly eighty characters long, to fill "
                           "szTypeName";

} // namespace

TEST(LongTypeName, FillsAllEightyCharactersWithoutANulAndTheReaderKeepsThemAll) {
    ASSERT_TRUE(Long_Type_Names_Known);
    ASSERT_EQ(Eighty.size(), 80u);
    Fixture_Folder folder;
    const std::string file = folder.Write("notes.uxmar80", "text");
    SHFILEINFOA info;
    ASSERT_NE(SHGetFileInfoA(file.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
    EXPECT_EQ(std::string(info.szTypeName, sizeof info.szTypeName), Eighty);

    TFileVersionInfo record;
    Get_FileVersionInfo(file, record);
    EXPECT_EQ(record.FileType, Eighty);
}

TEST(LongTypeName, CutsALongerNameToEightyCharacters) {
    Fixture_Folder folder;
    TFileVersionInfo record;
    Get_FileVersionInfo(folder.Write("notes.uxmar100", "text"), record);
    EXPECT_EQ(record.FileType,
              "Uxmar test type whose name is one hundred characters long, longer than the eight");
}
