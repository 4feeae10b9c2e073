/*
 * Visits one person's diary records for a single month in key order, and reads numbers from the
 * current record. While visit runs, the diary sits on the matching record, so visit may read any
 * field. Moving the diary inside visit would change where the walk resumes.
 */
#include "reports/diary_walk.h"

#include <cmath>
#include <cstdio>

#include "datasets/UTzFDS.h"
#include "diary/entry_kinds.h"

namespace zelko::reports {

void WalkMonth(datasets::TTzDbf& diary, int person, std::chrono::year_month month,
               const std::function<void(int day)>& visit) {
    char yyyymm[16];
    // The month is formatted as six digits, so March 2024 gives "202403". That text builds the
    // search key and is also compared with the first six characters of each record's date.
    std::snprintf(yyyymm, sizeof yyyymm, "%04d%02u", int(month.year()), unsigned(month.month()));
    const std::string prefix = diary::DayKey(person, yyyymm);
    const unsigned lastDay = unsigned(std::chrono::year_month_day_last(month.year(),
                                        std::chrono::month_day_last(month.month())).day());
    diary.SetOrderTo(1);
    if (!diary.Find(prefix)) {
        return;
    }
    while (!diary.dEOF()) {
        const std::string date = diary.GetCField("date");
        // The first record of another person or month ends the walk, because the tag keeps one
        // person's month together after the found key.
        if (diary.GetLongField("person") != person || date.compare(0, 6, yyyymm) != 0) {
            break;
        }
        // The day comes from the seventh and eighth characters, so "20240315" gives 15. A short or
        // non-digit date gives 0, and the check below drops it.
        const int day = date.size() >= 8 && std::isdigit((unsigned char)date[6]) && std::isdigit((unsigned char)date[7])
                            ? (date[6] - '0') * 10 + (date[7] - '0')
                            : 0;
        if (day >= 1 && unsigned(day) <= lastDay) {
            visit(day);
        }
        diary.Skip(1);
    }
}

double NumberOf(datasets::TTzDbf& diary, const char* field) {
    const double v = diary.GetRealField(field);
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace zelko::reports
