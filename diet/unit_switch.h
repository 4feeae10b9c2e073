// Switching the profile between English and Metric units: the measured values and the
// weekly-rate choice are converted so that they keep their meaning.
#pragma once

#include <optional>
#include <string>

#include "diet/profile_choices.h"

namespace zelko::diet {

// The fields that change with the units, as texts on the profile page.
struct MeasureFields {
    std::string height;
    std::string waist;
    std::string weight;
    std::string target;
    int weekly = 0;  // index into the weekly-rate list of the units
};

// The fields converted from one unit system to the other; nothing when from equals to (the
// choice did not change). Height, weight and target are read as numbers rounded to whole,
// the waist as a quantity ("32 1/4"); the results are written with FormatWhole1. Weight and
// target become kilograms with one decimal, or whole pounds; height and waist whole
// centimetres or inches.
std::optional<MeasureFields> MeasureChange(Units from, Units to, const MeasureFields& fields);

// The weekly-rate choice of the other unit system that comes closest to the same rate
// (0, "nothing", for an index outside the list).
int WeeklyIndexToMetric(int englishIndex);
int WeeklyIndexToEnglish(int metricIndex);

}  // namespace zelko::diet
