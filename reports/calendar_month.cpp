/*
 * Builds the calendar's month table from the diary. FillMonth labels one row per day, then
 * WalkMonth steps the diary through the person's records of the month, and each record adds its
 * calories to its day's food or exercise sum. A last pass turns the sums into the five display
 * cells and adds up the month total. DayLabel and MonthCaption write dates with the CalendarNames
 * they are given.
 */
#include "reports/calendar_month.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datasets/UTzFDS.h"
#include "diary/entry_kinds.h"
#include "reports/diary_walk.h"

namespace zelko::reports {
namespace {

using namespace std::chrono;

// Rounds half to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundSingle(float v) {
    return std::isfinite(v) ? int(std::nearbyint(v)) : 0;
}

}  // namespace

int RecordCalories(int index, double cal, double count) {
    const float c = std::isfinite(cal) ? float(cal) : 0.0f;
    const float n = std::isfinite(count) ? float(count) : 0.0f;
    // The values are narrowed to float before the product, so an exercise line of 250.5 gives 250,
    // and a food line of 120 × 1.5 gives 180.
    return index == diary::kExercise ? RoundSingle(c) : RoundSingle(c * n);
}

std::string DayLabel(year_month_day date, const CalendarNames& names) {
    const weekday wd{sys_days(date)};
    const bool weekend = wd == Saturday || wd == Sunday;
    char month[4], dayOfMonth[4], yy[4];
    std::snprintf(month, sizeof month, "%02u", unsigned(date.month()) % 100);
    std::snprintf(dayOfMonth, sizeof dayOfMonth, "%02u", unsigned(date.day()) % 100);
    // The year is reduced into 0..99 for any sign, so a negative year still prints two digits.
    std::snprintf(yy, sizeof yy, "%02d", (int(date.year()) % 100 + 100) % 100);
    return std::string(month) + names.separator + dayOfMonth + names.separator + yy + (weekend ? " " : "    ") +
           "(" + names.weekdays[wd.c_encoding()] + ")";
}

std::string MonthCaption(year_month month, const CalendarNames& names) {
    // The month number 1..12 maps to 0..11 through +11 mod 12, so month 1 gives 12 % 12 = 0, the
    // first name.
    return names.months[(unsigned(month.month()) + 11) % 12] + ", " + std::to_string(int(month.year()));
}

CalendarMonth FillMonth(datasets::TTzDbf& diary, int person, int metabolism, year_month month,
                        const CalendarNames& names) {
    CalendarMonth result;
    // Menu mode is chosen by the year alone; the month asked for is replaced by January and the
    // day count is fixed at 31.
    result.menuMode = int(month.year()) <= kLastMenuYear;
    result.person = result.menuMode ? diary::kMenuPerson : person;
    if (result.menuMode) {
        month = year_month(month.year(), January);
    }
    result.month = month;
    const int days = result.menuMode ? 31 : int(unsigned(year_month_day_last(month.year(),
                                                           month_day_last(month.month())).day()));
    result.rows.resize(std::size_t(days));
    for (int d = 1; d <= days; ++d) {
        result.rows[std::size_t(d - 1)].label =
            result.menuMode ? "Day " + std::to_string(d)
                            : DayLabel(year_month_day(month.year(), month.month(), day(unsigned(d))), names);
    }
    WalkMonth(diary, result.person, month, [&](int d) {
        // WalkMonth reports the day of each record, and a day past the last row has no row to add
        // to.
        if (d > days) return;
        CalendarRow& row = result.rows[std::size_t(d - 1)];
        const int index = diary.GetLongField("index");
        const int calories = RecordCalories(index, diary.GetRealField("cal"), diary.GetRealField("count"));
        if (index == diary::kExercise) {
            row.exercise += calories;
        } else if (index < 10 && index != 5) {
            row.food += calories;
        }
    });
    for (CalendarRow& row : result.rows) {
        row.cells[0] = row.label;
        row.hasData = row.food != 0 || row.exercise != 0;
        if (row.hasData) {
            // Food 2000, metabolism 1800 and exercise 300 give a change of 2000 − 1800 − 300 =
            // −100. Days without data add nothing to the total.
            const int change = std::abs(row.food) - metabolism - row.exercise;
            row.cells[1] = std::to_string(std::abs(row.food));
            row.cells[2] = std::to_string(metabolism);
            row.cells[3] = std::to_string(row.exercise);
            row.cells[4] = std::to_string(change);
            result.total += change;
        } else {
            row.cells[1] = "no data";
            row.cells[2] = row.cells[3] = row.cells[4] = "---";
        }
    }
    return result;
}

}  // namespace zelko::reports
