// The rows a search or a group gives, as the food selector's result grids show them: a view over
// the result store, so that a list of thousands of foods costs no more than the rows on screen.
// Column 0 is the food number (hidden), 1 the name, 2 the serving, then the nutrient columns.
// An empty result shows one row reading "no matches found".
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "catalogue/food_search.h"
#include "catalogue/selector_columns.h"

namespace zelko::catalogue::ui {

class ResultModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ResultModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(std::vector<SelectorColumn> columns);
    // Shows the rows; none shows the one "no matches found" row.
    void setRows(std::vector<FoodRow> rows);
    void clear();

    const std::vector<FoodRow>& rows() const { return m_rows; }
    // Whether the model shows the "no matches found" row.
    bool showsNoMatches() const { return m_noMatches; }
    const std::vector<SelectorColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    std::vector<SelectorColumn> m_columns;
    std::vector<FoodRow> m_rows;
    bool m_noMatches = false;
};

}  // namespace zelko::catalogue::ui
