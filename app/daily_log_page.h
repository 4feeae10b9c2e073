// The Daily Log page (tsDailyLog): the date panel and the daily-log tabs with the food grid,
// the exercise grid and the personal fields. The diary behind it (loading and saving days,
// editing, totals, goals) joins with the diary tables; until then the page shows the day and
// its empty grids.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace zelko::app {

class DailyLogPage final : public QWidget {
    Q_OBJECT
public:
    explicit DailyLogPage(QWidget* parent = nullptr);

    // Which of the stacked panels a tab shows.
    enum Panel { FoodPanel = 0, ExercisePanel = 1, PersonalPanel = 2 };
    // Shows the panel of the tab (meal tabs: food grid; "Exercise"; "Personal").
    void showPanelOfTab(int tab);

    QLabel* lbWeekday;
    QLabel* lbDate;
    QPushButton* btPrevDay;   // "<<"
    QPushButton* btNextDay;   // ">>"
    QPushButton* btCalendar;  // "calendar..."
    QPushButton* btMenuBuilder;
    QTabBar* pgDailyLog;
    QStackedWidget* panels;
    QTableWidget* sgFood;
    QTableWidget* sgExercise;
    QLineEdit* edDailyWeight;
    QLineEdit* edDailyWaist;
    QLineEdit* edDailyMetab;
    QPlainTextEdit* edComments;
};

}  // namespace zelko::app
