// StringGrid: the program's grid of text cells over QTableWidget, addressed as the windows'
// descriptions address them, column first: cell(col, row). The first fixedRows() rows and
// fixedCols() columns are headings inside the grid (drawn as headings, never selected or
// edited); read-only columns hold derived values (silver, with a grey line on their right and
// bottom edges, never selected or edited). Filling cells from the program never fires
// cellEdited: only what the user types does.
#pragma once

#include <QTableWidget>
#include <set>

namespace zelko::gui {

class StringGrid : public QTableWidget {
    Q_OBJECT
  public:
    // The colours of read-only cells: silver, and the grey of their right and bottom edges.
    static const QColor kReadOnlyFill;
    static const QColor kReadOnlyEdge;

    StringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    int colCount() const { return columnCount(); }
    void setColCount(int count);
    void setRowCount(int count);  // keeps the fixed rows' look on rows added
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int count);
    void setFixedCols(int count);

    // The text of a cell; empty outside the grid.
    QString cell(int col, int row) const;
    // Sets a cell's text without firing cellEdited. Cells outside the grid are ignored.
    void setCell(int col, int row, const QString& text);
    // Empties every cell that is not fixed, without firing cellEdited.
    void clearCells();

    void setReadOnlyColumn(int col, bool readOnly);
    bool isReadOnlyColumn(int col) const { return m_readOnlyCols.count(col) != 0; }
    // Whether the user may select (and so edit) the cell.
    bool isSelectableCell(int col, int row) const;

    int colWidth(int col) const { return columnWidth(col); }
    void setColWidth(int col, int width) { setColumnWidth(col, width); }

    // Runs fill with cellEdited held back, for a batch of programmatic changes made through
    // QTableWidget's own calls.
    template <typename Fill>
    void fillQuietly(Fill&& fill) {
        ++m_filling;
        fill();
        --m_filling;
    }

  signals:
    // The user changed a cell's text (typed, pasted into the editor).
    void cellEdited(int col, int row);

  private:
    QTableWidgetItem* itemFor(int col, int row);
    void applyLook(int col, int row);
    void applyLookToAll();
    void onItemChanged(QTableWidgetItem* item);

    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::set<int> m_readOnlyCols;
    int m_filling = 0;
};

}  // namespace zelko::gui
