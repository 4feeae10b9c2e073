// The printed daily log: the day's food lines meal by meal with the chosen columns, meal and day
// totals, the exercise, the weight and the comment, over as many pages as the day needs.
#pragma once

#include <string>
#include <vector>

#include "reports/report_diary_rows.h"
#include "reports/report_pages.h"
#include "reports/wrap_text.h"

namespace zelko::reports {

struct DailyLogInput {
    std::vector<std::string> columns;   // the display list's entries ("cal#45"), in order
    std::vector<std::string> captions;  // each column's caption
    std::string dailyMeals;             // the profile's meal setting
    std::vector<DiaryRow> rows;         // the day's rows in key order
};

// Where a column stands: its across-part and its left edge; its values end at left + 22.
struct ColumnPlace {
    int part = 0;
    int x = 0;
};
// Columns go 27 units apart from 355 on the first part and from 2 on the others; a column whose
// left edge would pass 660 opens the next part. Columns beyond the third part share its last place.
ColumnPlace PlaceOfColumn(int column);

void DrawDailyLog(const DailyLogInput& input, const TextMeasure& measure, ReportPages& pages);

}  // namespace zelko::reports
