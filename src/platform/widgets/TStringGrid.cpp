#include "TStringGrid.h"

#include "Hooked_Widget.h"
#include "TWinControl.h"

#include <QHeaderView>
#include <QStringDecoder>
#include <QTableWidget>
#include <algorithm>

namespace {
QTableWidget* Table(const TStringGrid* g) {
    return static_cast<QTableWidget*>(g->Widget());
}

// 8-bit text is Latin-1, like every text of the class library, unless it is well formed in the
// locale's encoding: the shell writes type names so, in every script.
QString Cell_Text(const std::string& text) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder locale_text(QStringConverter::System, QStringConverter::Flag::Stateless);
    const QString decoded = locale_text.decode(bytes);
    return locale_text.hasError() ? QString::fromLatin1(bytes) : decoded;
}

// Where the table is made: in its owner's widget, when the owner has one, so that the headers it
// makes take their first measure in the owner's font. Without a parent they would measure in the
// application's font, which nothing else on the form uses, and load it for that alone. The grid
// takes its own parent when it is placed.
QWidget* Maker_Widget(TComponent* owner) {
    const auto* control = dynamic_cast<const TWinControl*>(owner);
    return control ? control->Container_Widget() : nullptr;
}
} // namespace

TStringGrid::TStringGrid(TComponent* owner)
    : TControl(owner, new Hooked_Widget<QTableWidget>(this, Maker_Widget(owner))) {
    QTableWidget* table = Table(this);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setMinimumSectionSize(0);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A text wider than its cell is cut at the cell's edge, not shortened with an ellipsis.
    table->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    SetDefaultColWidth(m_default_col_width);
    SetDefaultRowHeight(m_default_row_height);
    Show_Cells();
}

void TStringGrid::SetColCount(int count) {
    m_col_count = std::max(0, count);
    Show_Cells();
}

void TStringGrid::SetRowCount(int count) {
    m_row_count = std::max(0, count);
    Show_Cells();
}

void TStringGrid::SetFixedCols(int count) {
    m_fixed_cols = std::max(0, count);
    Show_Cells();
}

void TStringGrid::SetFixedRows(int count) {
    m_fixed_rows = std::max(0, count);
    Show_Cells();
}

void TStringGrid::SetDefaultColWidth(int width) {
    m_default_col_width = std::max(0, width);
    Table(this)->horizontalHeader()->setDefaultSectionSize(m_default_col_width);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    m_default_row_height = std::max(0, height);
    Table(this)->verticalHeader()->setDefaultSectionSize(m_default_row_height);
}

std::string TStringGrid::Cells(int col, int row) const {
    const auto cell = m_cells.find({col, row});
    return cell == m_cells.end() ? std::string() : cell->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    m_cells[{col, row}] = text;
    Show_Cell(col, row);
}

void TStringGrid::Show_Cells() {
    QTableWidget* table = Table(this);
    table->setColumnCount(m_col_count);
    table->setRowCount(m_row_count);
    for (int row = 0; row < m_row_count; ++row)
        for (int col = 0; col < m_col_count; ++col)
            Show_Cell(col, row);
}

void TStringGrid::Show_Cell(int col, int row) {
    if (col < 0 || row < 0 || col >= m_col_count || row >= m_row_count)
        return;
    QTableWidget* table = Table(this);
    QTableWidgetItem* item = table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, col, item);
    }
    const std::string text = Cells(col, row);
    item->setText(Cell_Text(text));
    if (col < m_fixed_cols || row < m_fixed_rows)
        item->setBackground(table->palette().color(QPalette::Button));
    else
        item->setBackground(QBrush());
}
