// Reading a person's diary a month at a time: one search for person and month on the diary's
// first tag, then a walk in key order. The graphs and the calendar read through it, so a
// faster range read can take its place in one spot.
#pragma once

#include <chrono>
#include <functional>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::reports {

// Calls visit(day of month) with the diary on each record of the person dated in the month, in
// key order. A record whose date is no real day of the month ("…00", "…32") is passed over.
// The diary's order is left on its first tag.
void WalkMonth(datasets::TTzDbf& diary, int person, std::chrono::year_month month,
               const std::function<void(int day)>& visit);

// The diary's number field, 0 when the text there is no finite number.
double NumberOf(datasets::TTzDbf& diary, const char* field);

}  // namespace zelko::reports
