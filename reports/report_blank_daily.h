// The blank daily log: writing lines for every meal, the exercise and the weight, to fill in by hand.
#pragma once

#include <string_view>

#include "reports/report_pages.h"

namespace zelko::reports {

// dailyMeals: the profile's meal setting ("three", "four", "six"; anything else five meals).
void DrawBlankDailyLog(std::string_view dailyMeals, ReportPages& pages);

}  // namespace zelko::reports
