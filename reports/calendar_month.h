// A month of the diary as the calendar lists it: per day the calories eaten and used by
// exercise, the day's change against the metabolism, and the month's total change. Opened on a
// menu (years up to 1991 hold the menus) it lists the menu's 31 days instead.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::reports {

// A diary record's calories as the calendar counts them: an exercise line its cal, any other
// line cal × count, both single-precision and rounded half to even; a number that is not
// finite counts 0.
int RecordCalories(int index, double cal, double count);

// The locale's words and separator the calendar writes dates with.
struct CalendarNames {
    std::string separator = "/";
    std::array<std::string, 7> weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // short, Sunday first
    std::array<std::string, 12> months = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
};

// "mm/dd/yy (ddd)" on Saturdays and Sundays, "mm/dd/yy    (ddd)" on other days, joined by the
// locale's date separator.
std::string DayLabel(std::chrono::year_month_day date, const CalendarNames& names = {});

// Months are numbers: the caption is only ever written ("mmmm, yyyy").
std::string MonthCaption(std::chrono::year_month month, const CalendarNames& names = {});

inline constexpr int kLastMenuYear = 1991;

struct CalendarRow {
    std::string label;
    bool hasData = false;
    int food = 0, exercise = 0;
    std::array<std::string, 5> cells;  // date, calories in, metabolism, exercise, total change
};

struct CalendarMonth {
    std::chrono::year_month month;
    bool menuMode = false;
    int person = 0;  // the person read: 999 in menu mode
    std::vector<CalendarRow> rows;
    int total = 0;   // the month's change, over the days with data
};

// Reads the month for the person (menu mode from a year up to 1991 on: person 999, the 31 days
// of January of that year). Each record is counted once into its own day; a record of an
// impossible day is ignored.
CalendarMonth FillMonth(datasets::TTzDbf& diary, int person, int metabolism, std::chrono::year_month month,
                        const CalendarNames& names = {});

}  // namespace zelko::reports
