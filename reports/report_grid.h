// The month of calorie changes: the calendar's day list as a table with the month's total.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reports/report_pages.h"

namespace zelko::reports {

struct GridReportInput {
    // Date, calories in, metabolism, exercise, total change; a menu month uses the first two.
    std::vector<std::array<std::string, 5>> rows;
    bool menuMode = false;  // a menu's days: date and calories only, no total
};

// The title of the calendar's report: "Monthly Summary:  " and the month caption, or in menu
// mode the menu caption.
std::string GridReportTitle(const std::string& monthCaption, const std::string& menuCaption, bool menuMode);

// The month's total: the last column's whole numbers added up ("---" and other texts count 0).
long long GridTotal(const GridReportInput& input);

void DrawGridReport(const GridReportInput& input, ReportPages& pages);

}  // namespace zelko::reports
