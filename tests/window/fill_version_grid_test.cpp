/*
 * Tests that filling a two-column, seventeen-row string grid from a program's version block puts
 * fixed labels in column 0 and the values read in column 1. The fixture shapes the grid as the
 * about panel's stored form does. It reads a column back into an array for whole-column
 * comparison, and fills from a version block written into a program in a fixture folder. The tests
 * cover the running program's own block, label widths, the order of the build-flag rows, what is
 * left out, and refilling.
 */
#include "platform/Version_Fixtures.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TStringGrid.h"
#include "window/Fill_VersionGrid.h"

#include <QMimeDatabase>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Column = std::array<std::string, 17>;

// Each label is padded to 16 characters; only OriginalFileName (row 7) fills all 16 and so ends
// without a blank.
const Column Labels = {"FileType        ", "CompanyName     ", "FileDescription ",
                       "FileVersion     ", "InternalName    ", "LegalCopyRight  ",
                       "LegalTradeMarks ", "OriginalFileName", "ProductName     ",
                       "ProductVersion  ", "SpecialBuildStr ", "PrivateBuildStr ",
                       "FileFunction    ", "DebugBuild      ", "PreRelease      ",
                       "PrivateBuild    ", "SpecialBuild    "};

// The expected file-type cell is the executable MIME type's description, read at run time because
// its text depends on the installed MIME database and language.
std::string Program_Type_Name() {
    return QMimeDatabase()
        .mimeTypeForName(QStringLiteral("application/x-executable"))
        .comment()
        .toLocal8Bit()
        .toStdString();
}

// The about panel's grid as the stored form gives it.
class VersionGrid : public ::testing::Test {
protected:
    // No fixed rows or columns, so Cells(0, 0) is the first label and row indices match the Labels
    // array.
    VersionGrid() {
        grid.SetColCount(2);
        grid.SetRowCount(17);
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetDefaultColWidth(165);
        grid.SetDefaultRowHeight(19);
    }
    // Copies rows 0 to 16 of column `col`, so a whole column compares in one EXPECT_EQ.
    Column Cells(int col) const {
        Column cells;
        for (int row = 0; row < 17; ++row)
            cells[static_cast<std::size_t>(row)] = grid.Cells(col, row);
        return cells;
    }
    // Writes a block built from `description` into a program named "program" in the fixture
    // folder, then fills the grid from that file.
    void Fill_From(const Version_Description& description) {
        Fill_VersionGrid_For_File(
            &grid, folder.Program_With_Block("program", Build_Version_Block(description)));
    }
    TStringGrid grid{nullptr};
    Fixture_Folder folder;
};

} // namespace

// The application object exists before Fill_VersionGrid, which fills from the running test program
// itself.
TEST_F(VersionGrid, ShowsTheProgramsOwnVersionInformationInAll34Cells) {
    // This test program carries the program's version block.
    int argc = 0;
    TApplication application(argc, nullptr);
    Fill_VersionGrid(&grid);
    EXPECT_EQ(Cells(0), Labels);
    const Column values = {Program_Type_Name(),
                           "The Uxmar Project",
                           "Constellations in 3-D",
                           "1.8.0.0",
                           "",
                           "(C) The Uxmar Project",
                           "",
                           "",
                           "",
                           "1.0.0.0",
                           "",
                           "",
                           "Application",
                           "No",
                           "No",
                           "No",
                           "No"};
    EXPECT_EQ(Cells(1), values);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.RowCount(), 17);
    // A third column reads empty, and the counts above are unchanged: filling does not widen the
    // grid.
    EXPECT_EQ(grid.Cells(2, 0), "");
}

TEST_F(VersionGrid, LabelsAreSixteenCharactersWithABlankSaveOriginalFileName) {
    Fill_VersionGrid_For_File(&grid, Fixture_Paths::Program);
    for (int row = 0; row < 17; ++row) {
        const std::string label = grid.Cells(0, row);
        EXPECT_EQ(label.size(), 16u) << row;
        // Row 7 is the only label whose last character is not a blank.
        EXPECT_EQ(label.back() == ' ', row != 7) << row;
    }
    EXPECT_EQ(grid.Cells(0, 7), "OriginalFileName");
}

// Each case passes the same bits as mask and flags. 0x08 shows in row 15 and 0x20 in row 16, while
// rows 13 and 14 stay "No".
TEST_F(VersionGrid, ShowsThePrivateBuildFlagBeforeTheSpecialBuildFlag) {
    const struct {
        std::uint32_t Flags;
        const char* Private_Row;
        const char* Special_Row;
    } cases[] = {
        {0x00, "No", "No"}, {0x08, "Yes", "No"}, {0x20, "No", "Yes"}, {0x28, "Yes", "Yes"}};
    for (const auto& c : cases) {
        Version_Description description = Program_Description();
        description.Fixed = Fixed_Info(c.Flags, c.Flags);
        Fill_From(description);
        EXPECT_EQ(grid.Cells(1, 15), c.Private_Row) << c.Flags;
        EXPECT_EQ(grid.Cells(1, 16), c.Special_Row) << c.Flags;
        EXPECT_EQ(grid.Cells(1, 13), "No");
        EXPECT_EQ(grid.Cells(1, 14), "No");
    }
    // Bits 0x03 turn rows 13 and 14 to "Yes". The two added strings land in rows 10 and 11,
    // SpecialBuild before PrivateBuild.
    Version_Description description = Program_Description();
    description.Fixed = Fixed_Info(0x03, 0x03);
    description.String_Tables[0].Strings.push_back({"SpecialBuild", "special"});
    description.String_Tables[0].Strings.push_back({"PrivateBuild", "private"});
    Fill_From(description);
    EXPECT_EQ(grid.Cells(1, 13), "Yes");
    EXPECT_EQ(grid.Cells(1, 14), "Yes");
    EXPECT_EQ(grid.Cells(1, 10), "special");
    EXPECT_EQ(grid.Cells(1, 11), "private");
}

// The string at index 9 gets a marker value that must appear in no cell, and bits 0x14 must leave
// all four flag rows at "No".
TEST_F(VersionGrid, ShowsNeitherCommentsNorThePatchedAndInferredFlags) {
    Version_Description description = Program_Description();
    description.String_Tables[0].Strings[9].second = "Zebra";
    description.Fixed = Fixed_Info(0x14, 0x14);
    Fill_From(description);
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(grid.Cells(1, row).find("Zebra"), std::string::npos) << row;
    for (int row = 13; row <= 16; ++row)
        EXPECT_EQ(grid.Cells(1, row), "No") << row;
}

// Refilling from the same file gives an identical column. After a fill with all six flag bits, a
// file with no version section leaves only the type name and "No" rows, so no earlier value
// survives.
TEST_F(VersionGrid, ASecondFillingReplacesEveryValueWithWhatIsReadNow) {
    Fill_VersionGrid_For_File(&grid, Fixture_Paths::Program);
    const Column first = Cells(1);
    Fill_VersionGrid_For_File(&grid, Fixture_Paths::Program);
    EXPECT_EQ(Cells(1), first);

    Version_Description description = Program_Description();
    description.Fixed = Fixed_Info(0x3F, 0x3F);
    Fill_From(description);
    ASSERT_EQ(grid.Cells(1, 13), "Yes");
    Fill_VersionGrid_For_File(&grid,
                              folder.Without_Version_Section("stripped", Fixture_Paths::Program));
    Column only_type_name{};
    only_type_name[0] = Program_Type_Name();
    for (int row = 13; row <= 16; ++row)
        only_type_name[static_cast<std::size_t>(row)] = "No";
    EXPECT_EQ(Cells(1), only_type_name);
    EXPECT_EQ(Cells(0), Labels);
}
