#pragma once

#include "TControl.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

class QTableWidget;

// A grid of text cells, addressed column first and counted from 0, with no headers. The first
// FixedCols columns and FixedRows rows are drawn in the button colour. The user cannot edit
// the cells; a text wider than its cell is cut at the cell's edge. A cell outside the grid keeps
// its text but is not shown; an unset cell is empty. A cell's 8-bit text shows as Latin-1, or
// decoded from the locale's encoding where it is well formed there (the shell's type names).
//
// The table widget is costly to make and a grid is often never seen (the version grid waits in
// a hidden panel), so it is made only when the grid is first shown or its widget is asked for.
// Until then the control holds a plain widget in its place, which keeps its bounds, its place
// among its parent's widgets and in the tab order and its visibility; the table is then made
// inside it, filling it, in the grid's font. Widget() is that place holder; Table() the table.
class TStringGrid : public TControl {
public:
    explicit TStringGrid(TComponent* owner);

    // The table, made first if need be.
    QTableWidget* Table() const;
    // The font of the cells, by family and character height in pixels (without internal
    // leading).
    void SetFont(const std::string& family, int char_height, bool bold);

    int ColCount() const { return m_col_count; }
    void SetColCount(int count);
    int RowCount() const { return m_row_count; }
    void SetRowCount(int count);
    int FixedCols() const { return m_fixed_cols; }
    void SetFixedCols(int count);
    int FixedRows() const { return m_fixed_rows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return m_default_col_width; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_default_row_height; }
    void SetDefaultRowHeight(int height);

    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    void Widget_Shown() override;
    void Widget_Resized() override;

private:
    void Show_Cells() const;
    void Show_Cell(int col, int row) const;
    void Apply_Font() const;
    mutable QTableWidget* m_table{nullptr};
    struct Font_Request {
        std::string Family;
        int Char_Height;
        bool Bold;
    };
    mutable std::optional<Font_Request> m_font;
    std::map<std::pair<int, int>, std::string> m_cells;
    int m_col_count{5};
    int m_row_count{5};
    int m_fixed_cols{1};
    int m_fixed_rows{1};
    int m_default_col_width{64};
    int m_default_row_height{24};
};
