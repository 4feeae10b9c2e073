// A person's day values over a range of days, summed from the diary: the figures every graph
// draws.
#pragma once

#include <string>
#include <vector>

#include "reports/graph_values.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::reports {

// The values of the named fields, one vector per field with one value per day of the range.
// Food lines (every meal kind, 5 excepted) add their fields times their count; the derived
// "fatcal", "carbcal", "protcal" and "points" as the line rounds them; "fatper", "carbper",
// "protper" are the day's calorie parts as percent of its calories; "gl_index" is the lines'
// indexes weighted by their carbohydrate calories. Exercise lines add "excal" (their cal); the
// personal record gives "weight" (count), "waist" (cal) and "metabolism" (sodium, else
// currentMetabolism). A field the diary lacks reads 0, and so does a day without records.
std::vector<std::vector<double>> SumDays(datasets::TTzDbf& diary, int person, DayRange range,
                                         const std::vector<std::string>& fields, float currentMetabolism);

}  // namespace zelko::reports
