// The graph the settings ask for, from the diary: the nutrient table's rows, the date range a
// detail graph covers, and the finished picture.
#pragma once

#include <vector>

#include "profile/user_rec.h"
#include "reports/drawing.h"
#include "reports/graph_values.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::reports {

// The nutrient table's rows in the order of its first tag, trimmed.
std::vector<NutrientRow> ReadNutrientRows(datasets::TTzDbf& nutrients);

// The days a detail graph covers: gr_date_from to gr_date_to for "Date Range" (unreadable
// dates give today), else the period ending on the diary's date.
DayRange GraphRange(const profile::TUserRec& user, Date diaryDate, Date today);

// Everything a picture needs besides the settings.
struct GraphSources {
    datasets::TTzDbf& diary;
    int person;
    const std::vector<NutrientRow>& rows;
    Date diaryDate;
    Date today;
    float metabolism;  // the user's current, for days without their own
};

// The picture the settings ask for, at the screen image's coordinates.
Drawing BuildGraph(const profile::TUserRec& user, const GraphSources& sources);

}  // namespace zelko::reports
