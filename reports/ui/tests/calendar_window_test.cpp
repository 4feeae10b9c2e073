/*
 * Exercises the calendar dialog against a seeded diary. It checks the month's rows, totals and
 * today's colour; month stepping across a year; menu mode with double-click choice; localised
 * names; and placement kept between openings. The fixture makes a fresh diary for each test and
 * sets US English as the default locale, restoring the system locale afterwards. Each test then
 * sets a diary source and fills a month before reading widgets by their object names.
 */
#include "reports/ui/w_calendar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include "gui/testing/test_application.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"
#include "reports/tests/seeded_diary.h"

namespace zelko::reports::ui {
namespace {

using namespace std::chrono;

class CalendarWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // The widgets need the test application before any of them is built.
        gui::testing::TestApplication();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    test::SeededDiary m_seed;
};

TEST_F(CalendarWindow, RowsColoursTodayAndMonthSteps) {
    // Count 2 at 1000 calories shows as 2000 in row 9, 10 March. Rows count days from 0.
    m_seed.add({.date = "20260310", .index = 1, .count = 2, .cal = 1000});
    TwCalendar w;
    // A fixed today keeps the test off the clock: row 14, 15 March, gets the today colour and
    // becomes current.
    w.setToday(year_month_day{year(2026), March, day(15)});
    w.SetDiarySource(m_seed.diary(), 1, 1500);
    w.FillMonth(year(2026) / March, 15);
    auto* days = w.findChild<QTableWidget*>("sgDays");
    ASSERT_EQ(days->rowCount(), 31);
    EXPECT_EQ(days->item(9, 1)->text(), "2000");
    EXPECT_TRUE(days->item(9, 1)->font().bold());
    EXPECT_EQ(days->item(0, 1)->text(), "no data");
    EXPECT_EQ(days->item(14, 0)->background().color(), QColor(255, 204, 204));
    EXPECT_EQ(days->currentRow(), 14);
    // The expected 500 is the 2000 eaten less the 1500 passed to SetDiarySource.
    EXPECT_EQ(w.findChild<QLabel*>("lTotalChange")->text(), "500");
    EXPECT_EQ(w.findChild<QLabel*>("lMonthName")->text(), "March, 2026");
    EXPECT_FALSE(w.findChild<QPushButton*>("cbPrint")->isEnabled());
    gui::testing::SaveScreenshot(w, "calendar_month");

    // Next moves to April's 30 rows. Row 14 loses the today colour there.
    w.findChild<QPushButton*>("cbNext")->click();
    EXPECT_EQ(w.findChild<QLabel*>("lMonthName")->text(), "April, 2026");
    EXPECT_EQ(days->rowCount(), 30);
    EXPECT_EQ(days->item(14, 0)->background().style(), Qt::NoBrush);  // not the current month
    // Starting from January, Prev has to cross into December of the year before.
    w.FillMonth(year(2026) / January);
    w.findChild<QPushButton*>("cbPrev")->click();
    EXPECT_EQ(w.findChild<QLabel*>("lMonthName")->text(), "December, 2025");
}

TEST_F(CalendarWindow, DoubleClickChoosesTheDayAndMenuModeListsMenuDays) {
    TwCalendar w;
    w.SetDiarySource(m_seed.diary(), 1, 1500);
    w.ShowMenuTitle("Low fat");
    // In menu mode the rows read "Day N", column 2 is hidden and the month buttons are not shown.
    w.FillMonth(year(1905) / January, 3);
    auto* days = w.findChild<QTableWidget*>("sgDays");
    EXPECT_EQ(days->item(9, 0)->text(), "Day 10");
    EXPECT_TRUE(days->isColumnHidden(2));
    EXPECT_FALSE(w.findChild<QPushButton*>("cbNext")->isVisibleTo(&w));
    gui::testing::SaveScreenshot(w, "calendar_menu_mode");
    // Double-clicking row 9 accepts the dialog with 10 January 1905 as the chosen date.
    emit days->cellDoubleClicked(9, 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.chosenDate(), (year_month_day{year(1905), January, day(10)}));
}

TEST_F(CalendarWindow, NamesComeFromTheLocale) {
    // Set after SetUp, so TearDown still restores the system locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TwCalendar w;
    w.SetDiarySource(m_seed.diary(), 1, 1500);
    w.FillMonth(year(2026) / March);
    EXPECT_EQ(w.findChild<QLabel*>("lMonthName")->text(), QString::fromUtf8("M\u00e4rz, 2026"));
    const QString sunday = w.findChild<QTableWidget*>("sgDays")->item(14, 0)->text();
    // Only the start is checked: the date keeps its numeric form and the weekday abbreviation
    // begins with the German "So".
    EXPECT_TRUE(sunday.startsWith("03.15.26 (So")) << sunday.toStdString();
}

TEST_F(CalendarWindow, PlacementIsKeptBetweenOpenings) {
    zelko::testing::TempFolder folder;
    platform::AppSettingsStore store(folder.path());
    {
        TwCalendar w(&store);
        w.SetDiarySource(m_seed.diary(), 1, 1500);
        w.FillMonth(year(2026) / March);
        w.move(70, 40);
        w.findChild<QPushButton*>("cbClose")->click();
    }
    EXPECT_TRUE(store.restoreWindowPosition("wCalendar").has_value());
    TwCalendar again(&store);
    again.SetDiarySource(m_seed.diary(), 1, 1500);
    again.FillMonth(year(2026) / March);
    EXPECT_EQ(again.pos(), QPoint(70, 40));
    // A position set after filling survives a month step, so stepping does not re-place the
    // window.
    again.move(90, 60);  // the user moves it; stepping a month leaves it there
    again.findChild<QPushButton*>("cbNext")->click();
    EXPECT_EQ(again.pos(), QPoint(90, 60));
}

}  // namespace
}  // namespace zelko::reports::ui
