#include "Default_Locale_Guard.h"
#include "platform/Version_Fixtures.h"
#include "platform/system/Shell_File_Info.h"
#include "window/Get_FileVersionInfo.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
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

TEST(LongTypeName, CutsANameInTheLocalesEncodingOnlyBetweenCharacters) {
    Fixture_Folder folder;
    const struct {
        QLocale Locale;
        const char* File;
        const char* Name; // in UTF-8, the locale's encoding here
    } cases[] = {
        // Seven ASCII bytes, then two bytes a letter: the field's end falls inside a letter,
        // which is left out whole.
        {QLocale(QLocale::Russian, QLocale::Russia), "notes.uxmarru",
         "Uxmar: \xD1\x82\xD0\xB5\xD1\x81\xD1\x82\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 "
         "\xD1\x82\xD0\xB8\xD0\xBF \xD1\x81 \xD0\xBE\xD1\x87\xD0\xB5\xD0\xBD\xD1\x8C "
         "\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xBC "
         "\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xBC "
         "\xD0\xB8\xD0\xBC"},
        // The 79th byte is an e whose combining accent would need bytes 80 and 81: the letter
        // goes with its accent.
        {QLocale::c(), "notes.uxmaraccent",
         "Uxmar test type whose accented last letter straddles the end of the field, caf"},
    };
    for (const auto& c : cases) {
        const Default_Locale_Guard locale(c.Locale);
        SHFILEINFOA info;
        std::memset(info.szTypeName, 'Z', sizeof info.szTypeName);
        ASSERT_NE(SHGetFileInfoA(folder.Write(c.File, "text").c_str(), 0, &info, sizeof info,
                                 SHGFI_TYPENAME),
                  0u);
        const std::string name(info.szTypeName, ::strnlen(info.szTypeName, sizeof info.szTypeName));
        EXPECT_EQ(name, c.Name) << c.File;
        // The rest of the field is NUL, and the name reads back as it was written.
        EXPECT_EQ(std::string(info.szTypeName + name.size(), sizeof info.szTypeName - name.size()),
                  std::string(sizeof info.szTypeName - name.size(), '\0'));
        EXPECT_EQ(QString::fromLocal8Bit(name).toLocal8Bit().toStdString(), name);
    }
}
