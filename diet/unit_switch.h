// Switching the profile between English and Metric units: the measured values and the
// weekly-rate choice are converted so that they keep their meaning.
#pragma once

#include <array>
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
// choice did not change). Height is read as a number rounded to whole, as are weight and
// target in pounds; in kilograms they keep their decimal. The waist is read as a quantity
// ("32 1/4"). The results are written with FormatWhole1: weight and target as kilograms with
// one decimal or whole pounds, height and waist as whole centimetres or inches.
std::optional<MeasureFields> MeasureChange(Units from, Units to, const MeasureFields& fields);

// The values as the user typed them, with their units. A converted value is only what is shown:
// switching units and back gives the typed value again (140 pounds stays 140 pounds, 32 1/4
// inches stays 32 1/4), where converting twice would round twice. A field edited after a switch
// is typed anew in the units shown.
class TypedMeasures {
  public:
    // Forget what was typed (another profile is shown).
    void clear();
    // As MeasureChange, except that each field still showing what the last switch put there
    // returns to the text it had before that switch.
    std::optional<MeasureFields> change(Units from, Units to, const MeasureFields& shown);

    template <typename T>
    struct Kept {
        T other;       // the value in the other units, as it was shown or typed there
        Units units;   // the units of other
        T shown;       // what the switch put in the field
    };

  private:
    std::array<std::optional<Kept<std::string>>, 4> m_texts;  // height, waist, weight, target
    std::optional<Kept<int>> m_weekly;
};

// The weekly-rate choice of the other unit system that comes closest to the same rate
// (0, "nothing", for an index outside the list).
int WeeklyIndexToMetric(int englishIndex);
int WeeklyIndexToEnglish(int metricIndex);

}  // namespace zelko::diet
