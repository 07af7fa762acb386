#include "TStringGrid.h"

#include "Hooked_Widget.h"
#include "platform/system/Font_Substitutes.h"

#include <QHeaderView>
#include <QStringDecoder>
#include <QTableWidget>
#include <algorithm>

namespace {
// 8-bit text is Latin-1, like every text of the class library, unless it is well formed in the
// locale's encoding: the shell writes type names so, in every script.
QString Cell_Text(const std::string& text) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder locale_text(QStringConverter::System, QStringConverter::Flag::Stateless);
    const QString decoded = locale_text.decode(bytes);
    return locale_text.hasError() ? QString::fromLatin1(bytes) : decoded;
}

// The table's own focus policy, which the stand-in holds for it until it is made, so that the
// tab order puts the grid where the table belongs.
constexpr Qt::FocusPolicy Table_Focus = Qt::StrongFocus;
} // namespace

TStringGrid::TStringGrid(TComponent* owner) : TControl(owner, new Hooked_Widget<QWidget>(this)) {
    Widget()->setFocusPolicy(Table_Focus);
}

QTableWidget* TStringGrid::Table() const {
    if (m_table)
        return m_table;
    QWidget* stand_in = Widget();
    // The table takes the stand-in's font from the start, so that its headers measure in it.
    Apply_Font();
    auto* table = new Hooked_Widget<QTableWidget>(const_cast<TStringGrid*>(this), stand_in);
    m_table = table;
    table->setGeometry(stand_in->rect());
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setMinimumSectionSize(0);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A text wider than its cell is cut at the cell's edge, not shortened with an ellipsis.
    table->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    table->horizontalHeader()->setDefaultSectionSize(m_default_col_width);
    table->verticalHeader()->setDefaultSectionSize(m_default_row_height);
    Show_Cells();
    // The table takes the stand-in's place in the tab order, and the focus given to the
    // stand-in. (A widget passes a new focus policy on to its proxy: the stand-in's goes first.)
    table->setFocusPolicy(stand_in->focusPolicy());
    QWidget::setTabOrder(stand_in, table);
    stand_in->setFocusPolicy(Qt::NoFocus);
    stand_in->setFocusProxy(table);
    // Made while the stand-in shows, the table has to be shown itself.
    if (stand_in->isVisible())
        table->show();
    return table;
}

void TStringGrid::Widget_Shown() {
    Table();
}

void TStringGrid::Widget_Resized() {
    if (m_table)
        m_table->setGeometry(Widget()->rect());
}

void TStringGrid::SetFont(const std::string& family, int char_height, bool bold) {
    // Finding the font is left to the making of the table, which the font is for.
    m_font = Font_Request{family, char_height, bold};
    if (m_table)
        Apply_Font();
}

void TStringGrid::Apply_Font() const {
    if (m_font)
        Widget()->setFont(Pixel_Font(m_font->Family, m_font->Char_Height, m_font->Bold));
    m_font.reset();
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
    if (m_table)
        m_table->horizontalHeader()->setDefaultSectionSize(m_default_col_width);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    m_default_row_height = std::max(0, height);
    if (m_table)
        m_table->verticalHeader()->setDefaultSectionSize(m_default_row_height);
}

std::string TStringGrid::Cells(int col, int row) const {
    const auto cell = m_cells.find({col, row});
    return cell == m_cells.end() ? std::string() : cell->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    m_cells[{col, row}] = text;
    Show_Cell(col, row);
}

void TStringGrid::Show_Cells() const {
    QTableWidget* table = m_table;
    if (!table)
        return;
    table->setColumnCount(m_col_count);
    table->setRowCount(m_row_count);
    for (int row = 0; row < m_row_count; ++row)
        for (int col = 0; col < m_col_count; ++col)
            Show_Cell(col, row);
}

void TStringGrid::Show_Cell(int col, int row) const {
    QTableWidget* table = m_table;
    if (!table || col < 0 || row < 0 || col >= m_col_count || row >= m_row_count)
        return;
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
