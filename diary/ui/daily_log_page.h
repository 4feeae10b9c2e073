// The Daily Log page (tsDailyLog): the date panel, the daily-log tabs (six meals, "Exercise",
// "Personal"; meal tabs are hidden, never removed, so positions stay 0-7), the food grid with its
// titles and the meal and day totals below it, the help panel, the exercise grid, the personal
// fields and the comment box, and under them the goal box, the Cal-Meter and the summary box.
// The page holds widgets and their look; what a cell means to the day is the main window's.
#pragma once

#include <QWidget>
#include <array>
#include <string_view>
#include <vector>

#include "diary/log_columns.h"
#include "gui/string_grid.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace zelko::diary::ui {

class CalMeterView;
class GoalBox;
class SummaryBox;

class DailyLogPage final : public QWidget {
    Q_OBJECT
  public:
    explicit DailyLogPage(QWidget* parent = nullptr);

    // Which of the stacked panels a tab shows.
    enum Panel { FoodPanel = 0, ExercisePanel = 1, PersonalPanel = 2 };
    // Shows the panel of the tab (meal tabs: food grid; "Exercise"; "Personal").
    void showPanelOfTab(int tab);
    // The entry kind of the tab shown: 1-4, 6, 7 for the meals, 10, 50; -1 for none.
    int currentKind() const;

    // The food grid's columns: the three fixed widths, then the nutrient columns with their
    // captions. The totals grid takes the same columns, its row 2 the captions.
    void setFoodColumns(const std::array<int, 3>& widths, std::vector<LogColumn> columns,
                        const std::vector<QString>& captions);
    const std::vector<LogColumn>& columns() const { return m_columns; }
    // The grid column of a nutrient column (0 when it is not shown).
    int columnOf(std::string_view field) const;
    // The nutrient column of a grid column, or nullptr for the fixed ones.
    const LogColumn* columnAt(int gridColumn) const;
    void setExerciseWidths(const std::array<int, 4>& widths);
    // The totals grid and its labels ("showdaytotals").
    void setTotalsShown(bool shown);
    bool totalsShown() const { return m_totalsShown; }

    // Empties a grid to its one empty row.
    void clearFoodGrid();
    void clearExerciseGrid();
    // Appends an empty row.
    void addFoodRow();
    void addExerciseRow();
    // Whether any of the row's cells in [from, to] holds text.
    static bool RowHasText(const gui::StringGrid& grid, int row, int from, int to);

    QLabel* lbWeekday;
    QLabel* lbDate;
    QPushButton* btPrevDay;   // "<<"
    QPushButton* btNextDay;   // ">>"
    QPushButton* btCalendar;  // "calendar..."
    QPushButton* btMenuBuilder;
    QTabBar* pgDailyLog;
    QStackedWidget* panels;
    QLabel* pnHelp;           // "type foods in this area ..."
    gui::StringGrid* sgFood;  // the food grid; its header row is the title grid
    gui::StringGrid* sgDaySum;
    QWidget* pnDaySum;        // the totals grid with "Total", "<-- Meal", "<-- Day"
    QPushButton* btFoodList;  // "Food List"
    gui::StringGrid* sgExercise;
    QPushButton* btExList;    // "Ex. List"
    QLineEdit* edDailyWeight;
    QLineEdit* edDailyWaist;
    QLineEdit* edDailyMetab;
    QPlainTextEdit* edComments;
    GoalBox* goalBox;
    CalMeterView* calMeter;
    SummaryBox* summaryBox;

  signals:
    // The user dragged a title's edge: the new width of a food or exercise column.
    void foodColumnResized(int column, int width);
    void exerciseColumnResized(int column, int width);

  private:
    std::vector<LogColumn> m_columns;
    bool m_totalsShown = true;
    int m_setting = 0;  // > 0 while the program sets widths
};

}  // namespace zelko::diary::ui
