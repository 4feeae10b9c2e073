// The food selector's result store as a table model.
#include "catalogue/ui/result_model.h"

#include "gui/text_convert.h"

namespace zelko::catalogue::ui {

void ResultModel::setColumns(std::vector<SelectorColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void ResultModel::setRows(std::vector<FoodRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // An empty list turns on the single "no matches found" row, while clear() turns it off, so a
    // cleared grid shows no rows at all rather than the note.
    m_noMatches = m_rows.empty();
    endResetModel();
}

void ResultModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_noMatches = false;
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // With no matches the model reports one row, not zero, so that the note has a row to appear
    // in.
    return m_noMatches ? 1 : static_cast<int>(m_rows.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const int col = index.column();
    // The note sits in column 1, the name column, and every other cell of that row stays blank.
    if (m_noMatches) return col == 1 ? QVariant(gui::toQt(kNoMatchesText)) : QVariant();
    const FoodRow& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (col) {
        case 0: return QString::number(row.number);
        case 1: return gui::toQt(row.name);
        case 2: return gui::toQt(row.serving);
        // Columns from 3 onward read the nutrient named by that column's field, so m_columns must
        // be ordered exactly as the grid's columns.
        default: return gui::toQt(NutrientCellText(row.nutrient(m_columns[static_cast<std::size_t>(col)].field)));
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Returns nothing for a section outside the columns list.
    if (section < 0 || section >= static_cast<int>(m_columns.size())) return {};
    return gui::toQt(m_columns[static_cast<std::size_t>(section)].caption);
}

}  // namespace zelko::catalogue::ui
