// The vitamin and mineral profile report: the recommended daily intake of each vitamin and
// mineral for the profile's sex and age.
#pragma once

#include <string>
#include <string_view>

#include "reports/report_pages.h"

namespace zelko::reports {

// The allowance text of a row name ("Vitamin B1 (Thiamin)") for a sex code and age in years:
// the value and its unit ("18 mg"), or "n/a" where no allowance above 0 exists (an age of 0, a
// sex code without values, a name the allowances do not know).
std::string AllowanceText(std::string_view rowName, std::string_view sex, int age);

void DrawVitaminProfile(std::string_view sex, float age, ReportPages& pages);

}  // namespace zelko::reports
