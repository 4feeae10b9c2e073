/*
 * Tests the calendar month report: calories per diary record, day labels and month captions with
 * default and supplied names, and FillMonth's rows, cells, totals and menu mode over a seeded
 * diary.
 */
#include "reports/calendar_month.h"

#include <gtest/gtest.h>

#include <limits>

#include "reports/tests/seeded_diary.h"

namespace zelko::reports {
namespace {

using namespace std::chrono;
using test::Rec;

TEST(CalendarCalories, RecordsRoundInSinglePrecisionHalfToEven) {
    struct Case {
        int index;
        double cal, count;
        int calories;
    } cases[] = {
        {1, 150, 2.5, 375}, {1, 1, 1.5, 2}, {1, 1, 0.5, 0}, {1, 1, 2.5, 2},
        {10, 250.5, 9, 250},  // exercise: its cal alone
        {1, std::numeric_limits<double>::quiet_NaN(), 1, 0},
        {1, 100, std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordCalories(c.index, c.cal, c.count), c.calories) << c.cal << " x " << c.count;
    }
}

TEST(CalendarLabels, WeekendsAndWorkdaysAndCaption) {
    EXPECT_EQ(DayLabel(year_month_day{year(2026), March, day(14)}), "03/14/26 (Sat)");
    // With "." as separator, a workday label has four blanks before its weekday, while the weekend
    // label above has one.
    EXPECT_EQ(DayLabel(year_month_day{year(2026), March, day(16)}, {"."}), "03.16.26    (Mon)");
    EXPECT_EQ(MonthCaption(year(2025) / December), "December, 2025");
    // Another locale's words and separator.
    const CalendarNames de{"-",
                           {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
                           {"Januar", "Februar", "M\xe4rz", "April", "Mai", "Juni", "Juli", "August", "September",
                            "Oktober", "November", "Dezember"}};
    EXPECT_EQ(DayLabel(year_month_day{year(2026), March, day(15)}, de), "03-15-26 (So)");
    EXPECT_EQ(DayLabel(year_month_day{year(2026), March, day(17)}, de), "03-17-26    (Di)");
    EXPECT_EQ(MonthCaption(year(2026) / March, de), "M\xe4rz, 2026");
}

TEST(CalendarMonthFill, RowsCountsAndTotals) {
    test::SeededDiary seed;
    seed.add({.date = "20260310", .index = 1, .count = 2.5, .cal = 150});
    seed.add({.date = "20260310", .index = 7, .count = 1, .cal = 25});   // the sixth meal counts
    seed.add({.date = "20260310", .index = 5, .count = 1, .cal = 999});  // kind 5 never
    seed.add({.date = "20260311", .index = 10, .cal = 300});             // exercise only
    seed.add({.date = "20260312", .index = 50, .count = 180});           // a weight only
    seed.add({.date = "20260300", .index = 1, .cal = 500});              // impossible days
    seed.add({.date = "20260332", .index = 1, .cal = 500});
    seed.add({.person = 2, .date = "20260313", .index = 1, .cal = 4000});
    seed.add({.date = "20260313", .index = 1, .count = 1, .cal = 100});

    // Day 10: 150 × 2.5 + 25 = 400 eaten, and 400 - 1500 = -1100. Day 11: 0 eaten and 300 of
    // exercise give -1800. Day 13 gives 100 - 1500 = -1400. The weight-only day 12 reads "no data"
    // and "---" and adds nothing to the total.
    const CalendarMonth m = FillMonth(seed.diary(), 1, 1500, year(2026) / March);
    ASSERT_EQ(m.rows.size(), 31u);
    EXPECT_FALSE(m.menuMode);
    const auto& d10 = m.rows[9].cells;
    EXPECT_EQ(d10[1], "400");
    EXPECT_EQ(d10[4], "-1100");
    const auto& d11 = m.rows[10].cells;
    EXPECT_EQ(d11[1], "0");
    EXPECT_EQ(d11[3], "300");
    EXPECT_EQ(d11[4], "-1800");
    EXPECT_EQ(m.rows[11].cells[1], "no data");
    EXPECT_EQ(m.rows[11].cells[4], "---");
    EXPECT_EQ(m.rows[12].cells[1], "100");  // the other person's record is not counted
    EXPECT_EQ(m.rows[0].cells[1], "no data");  // "…00" is not the first
    EXPECT_EQ(m.total, -1100 - 1800 - 1400);
}

TEST(CalendarMonthFill, MonthLengthsAndMenuMode) {
    test::SeededDiary seed;
    EXPECT_EQ(FillMonth(seed.diary(), 1, 0, year(2024) / February).rows.size(), 29u);
    EXPECT_EQ(FillMonth(seed.diary(), 1, 0, year(2026) / April).rows.size(), 30u);

    // A record for person 999 in January 1905 puts that month in menu mode for person 999, with
    // rows labelled "Day N".
    seed.add({.person = 999, .date = "19050103", .index = 1, .count = 1, .cal = 700});
    const CalendarMonth menu = FillMonth(seed.diary(), 1, 1500, year(1905) / January);
    EXPECT_TRUE(menu.menuMode);
    EXPECT_EQ(menu.person, 999);
    ASSERT_EQ(menu.rows.size(), 31u);
    EXPECT_EQ(menu.rows[9].label, "Day 10");
    EXPECT_EQ(menu.rows[2].cells[1], "700");
}

}  // namespace
}  // namespace zelko::reports
