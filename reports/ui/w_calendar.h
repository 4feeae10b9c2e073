// TwCalendar, the month calendar: one month of the diary's calorie changes, stepped a month
// at a time; a double-click on a day closes it with that day chosen.
#pragma once

#include <QDialog>
#include <chrono>

#include "reports/calendar_month.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace zelko::datasets {
class TTzDbf;
}
namespace zelko::platform {
class AppSettingsStore;
}

namespace zelko::reports::ui {

class TwCalendar : public QDialog {
    Q_OBJECT
  public:
    // The window's placement is kept in the store when one is given.
    explicit TwCalendar(platform::AppSettingsStore* store = nullptr, QWidget* parent = nullptr);

    void ShowMenuTitle(const QString& title);
    // The diary must outlive the window.
    void SetDiarySource(datasets::TTzDbf& diary, int person, int metabolism);
    // Lists the month and selects the day (0: none). A year up to 1991 lists a menu's days.
    void FillMonth(std::chrono::year_month month, int selectDay = 0);

    void stepMonth(int months);
    // The day picked by a double-click (valid after the window closed with OK).
    std::chrono::year_month_day chosenDate() const { return m_chosen; }

    // Today for the highlight; tests set it.
    void setToday(std::chrono::year_month_day today) { m_today = today; }
    const CalendarMonth& month() const { return m_month; }

  protected:
    void done(int result) override;

  private:
    void pickRow(int row);

    platform::AppSettingsStore* m_store = nullptr;
    bool m_placed = false;  // the stored position is applied once, before the first month
    datasets::TTzDbf* m_diary = nullptr;
    int m_person = 0;
    int m_metabolism = 0;
    CalendarMonth m_month;
    std::chrono::year_month_day m_chosen{};
    std::chrono::year_month_day m_today;
    QLabel* m_monthName = nullptr;
    QLabel* m_menuName = nullptr;
    QLabel* m_total = nullptr;
    QTableWidget* m_days = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
};

}  // namespace zelko::reports::ui
