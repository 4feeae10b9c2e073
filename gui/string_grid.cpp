// The grid of text cells.
#include "gui/string_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zelko::gui {
namespace {

// Draws read-only cells on silver with their grey right and bottom edges; other cells as usual.
class CellDelegate final : public QStyledItemDelegate {
  public:
    // Parenting to the grid lets Qt delete the delegate with it; the const_cast is there only
    // because a QObject parent must be non-const.
    explicit CellDelegate(const StringGrid* grid)
        : QStyledItemDelegate(const_cast<StringGrid*>(grid)), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Heading rows keep the standard look even in a read-only column; only data rows of
        // read-only columns get the silver drawing.
        if (!m_grid->isReadOnlyColumn(index.column()) || index.row() < m_grid->fixedRows()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        // save and restore keep the pens set below from carrying over to the next cell painted
        // with this painter.
        painter->save();
        painter->fillRect(r, StringGrid::kReadOnlyFill);
        painter->setPen(StringGrid::kReadOnlyEdge);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->setPen(option.palette.color(QPalette::Text));
        // The item's own alignment when it has one, otherwise left and vertically centred.
        const int alignment = index.data(Qt::TextAlignmentRole).isValid()
                                  ? index.data(Qt::TextAlignmentRole).toInt()
                                  : static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        // Inset 2 pixels on each side so the text stays clear of the grey right edge.
        painter->drawText(r.adjusted(2, 0, -2, 0), alignment, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

  private:
    const StringGrid* m_grid;
};

}  // namespace

const QColor StringGrid::kReadOnlyFill(192, 192, 192);
const QColor StringGrid::kReadOnlyEdge(128, 128, 128);

// QTableWidget takes rows first, so the column-first arguments are passed in swapped order.
StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent)
    : QTableWidget(rowCount, colCount, parent) {
    // The headings live in the grid's own fixed rows and columns, as in the windows' layouts.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Row height is the font height plus 6 pixels; e.g. a 16-pixel font gives 22-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(new CellDelegate(this));
    // Every item change passes through onItemChanged, which drops those made inside fillQuietly.
    connect(this, &QTableWidget::itemChanged, this, &StringGrid::onItemChanged);
}

void StringGrid::setColCount(int count) {
    // applyLookToAll then gives every cell, new ones included, an item with the flags and
    // background of its position.
    fillQuietly([&] { setColumnCount(count); });
    applyLookToAll();
}

void StringGrid::setRowCount(int count) {
    fillQuietly([&] { QTableWidget::setRowCount(count); });
    applyLookToAll();
}

void StringGrid::setFixedRows(int count) {
    // Which cells are headings depends on these counts, so every cell's look is applied again.
    m_fixedRows = count;
    applyLookToAll();
}

void StringGrid::setFixedCols(int count) {
    m_fixedCols = count;
    applyLookToAll();
}

QString StringGrid::cell(int col, int row) const {
    // item takes (row, col), the reverse of this grid's order; a cell never given an item reads as
    // empty.
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString& text) {
    // Checked before itemFor, which would otherwise create and place an item outside the table.
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
    fillQuietly([&] { itemFor(col, row)->setText(text); });
}

void StringGrid::clearCells() {
    fillQuietly([&] {
        // Starts past the fixed rows and columns so headings keep their text; cells without an
        // item are already empty and are skipped.
        for (int row = m_fixedRows; row < rowCount(); ++row) {
            for (int col = m_fixedCols; col < columnCount(); ++col) {
                if (QTableWidgetItem* it = item(row, col)) it->setText(QString());
            }
        }
    });
}

void StringGrid::setReadOnlyColumn(int col, bool readOnly) {
    if (readOnly) {
        m_readOnlyCols.insert(col);
    } else {
        m_readOnlyCols.erase(col);
    }
    // Only this column's cells get new flags; the viewport repaints because the delegate draws
    // read-only cells differently.
    for (int row = 0; row < rowCount(); ++row) applyLook(col, row);
    viewport()->update();
}

bool StringGrid::isSelectableCell(int col, int row) const {
    // The flags applyLook sets follow this rule: headings and read-only columns are never
    // selectable.
    return row >= m_fixedRows && col >= m_fixedCols && !isReadOnlyColumn(col);
}

// Creates a missing item on first use, placing it quietly so no cellEdited fires, and gives it the
// look of its position before the caller sets text.
QTableWidgetItem* StringGrid::itemFor(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        fillQuietly([&] { setItem(row, col, it); });
        applyLook(col, row);
    }
    return it;
}

// Also creates a missing item, so after applyLookToAll every cell in range has one.
void StringGrid::applyLook(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        fillQuietly([&] { setItem(row, col, it); });
    }
    // Fixed cells get the button colour of the palette as background; all others the default
    // brush.
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (isSelectableCell(col, row)) flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // Setting flags and background fires itemChanged, hence the quiet wrap.
    fillQuietly([&] {
        it->setFlags(flags);
        it->setBackground(fixed ? palette().button() : QBrush());
    });
}

void StringGrid::applyLookToAll() {
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) applyLook(col, row);
    }
}

void StringGrid::onItemChanged(QTableWidgetItem* it) {
    // m_filling counts nested fillQuietly calls (applyLook inside itemFor inside setCell's fill),
    // so only a change made with no fill running reaches cellEdited.
    if (m_filling > 0 || !it) return;
    emit cellEdited(it->column(), it->row());
}

}  // namespace zelko::gui
