/*
 * Checks that TStringGrid's cell store and its QTableWidget view agree. Cells and SetCells take
 * column then row, while the table's item takes row then column. Sizes, fixed-cell colours,
 * read-only editing and the decoding of 8-bit text all carry over to the table.
 */
#include "platform/widgets/TStringGrid.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(StringGrid, ShowsItsCellsColumnFirstWithTheSetSizes) {
    TStringGrid grid(nullptr);
    grid.SetColCount(2);
    grid.SetRowCount(17);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetDefaultColWidth(165);
    grid.SetDefaultRowHeight(19);
    // The column comes first, so this text lands in table row 3, column 1, as the item checks
    // below confirm.
    grid.SetCells(1, 3, "1.8.0.0");
    grid.SetCells(0, 3, "FileVersion     ");

    EXPECT_EQ(grid.Cells(1, 3), "1.8.0.0");
    EXPECT_EQ(grid.Cells(0, 3), "FileVersion     ");
    // A cell never set reads back as an empty string, even one outside the two columns.
    EXPECT_EQ(grid.Cells(3, 1), "");
    QTableWidget* table = grid.Table();
    ASSERT_EQ(table->columnCount(), 2);
    ASSERT_EQ(table->rowCount(), 17);
    EXPECT_EQ(table->item(3, 1)->text(), QStringLiteral("1.8.0.0"));
    EXPECT_EQ(table->item(3, 0)->text(), QStringLiteral("FileVersion     "));
    EXPECT_EQ(table->columnWidth(1), 165);
    // The default height reaches the last of the 17 rows, not only the rows that were given text.
    EXPECT_EQ(table->rowHeight(16), 19);
    EXPECT_FALSE(table->horizontalHeader()->isVisible());
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->textElideMode(), Qt::ElideNone);
}

TEST(StringGrid, KeepsCellsOutsideTheGridAndShowsThemWhenItGrows) {
    TStringGrid grid(nullptr);
    grid.SetColCount(2);
    grid.SetRowCount(2);
    // Cells outside the grid, even a negative column, are accepted without error. The far one is
    // kept and appears in the table once it grows to 5 columns by 6 rows.
    grid.SetCells(4, 5, "far");
    grid.SetCells(-1, 0, "nowhere");
    EXPECT_EQ(grid.Cells(4, 5), "far");
    EXPECT_EQ(grid.Table()->rowCount(), 2);
    grid.SetColCount(5);
    grid.SetRowCount(6);
    EXPECT_EQ(grid.Table()->item(5, 4)->text(), QStringLiteral("far"));
    // 8-bit text is Latin-1, as everywhere in the class library, and comes back unchanged.
    grid.SetCells(0, 0, "Copyright \xA9");
    EXPECT_EQ(grid.Cells(0, 0), "Copyright \xA9");
    EXPECT_EQ(grid.Table()->item(0, 0)->text(), QStringLiteral("Copyright \u00A9"));
    // Text well formed in the locale's encoding (UTF-8), as the shell's type names come, shows
    // decoded from it.
    grid.SetCells(1, 0, "\xD0\x98\xD1\x81\xD0\xBF caf\xC3\xA9");
    EXPECT_EQ(grid.Cells(1, 0), "\xD0\x98\xD1\x81\xD0\xBF caf\xC3\xA9");
    // The stored bytes come back exactly as given. Only the table item, at row 0 and column 1,
    // shows the decoded text.
    EXPECT_EQ(grid.Table()->item(0, 1)->text(), QStringLiteral("\u0418\u0441\u043F caf\u00E9"));
}

TEST(StringGrid, ColoursFixedCellsLikeButtons) {
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    const QColor button = grid.Table()->palette().color(QPalette::Button);
    // With the default fixed counts, the first row and the first column take the palette's button
    // colour, while an inner cell has no brush. Setting both counts to 0 clears the colour from
    // cell (0, 0).
    EXPECT_EQ(grid.Table()->item(0, 2)->background().color(), button);
    EXPECT_EQ(grid.Table()->item(2, 0)->background().color(), button);
    EXPECT_EQ(grid.Table()->item(2, 2)->background().style(), Qt::NoBrush);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    EXPECT_EQ(grid.Table()->item(0, 0)->background().style(), Qt::NoBrush);
}
