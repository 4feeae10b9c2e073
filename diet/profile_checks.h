// What is wrong with the Personal Profile page's values, said in words: each field that the
// calculations cannot use gets one line naming it and its plausible range, and a calorie target
// below the safe floor for the person's sex gets a warning.
#pragma once

#include <string>
#include <vector>

#include "diet/compute.h"

namespace zelko::diet {

enum class CheckedField { Age, Height, Weight, Waist, Target };

struct FieldProblem {
    CheckedField field;
    std::string message;  // "Age must be a whole number from 1 to 120"
};

// The fields whose values are missing, unreadable or implausible, in the page's order (age,
// height, weight, waist, target). A blank target is no target and not a problem; a blank age,
// height, weight or waist is, since the metabolism needs them all.
std::vector<FieldProblem> CheckProfileFields(const ProfileFields& fields);

// The lowest daily calorie target commonly held safe without medical supervision: 1,200 for
// women, 1,500 for men.
int SafeCalorieFloor(Sex sex);
// "below the safe minimum of 1,200 calories a day for women" when the target is under the
// floor, else empty.
std::string SafeFloorWarning(Sex sex, int calorieTarget);

// For each item of the weekly-rate list of the inputs' units: whether choosing it would give a
// calorie target under the safe floor (all false when no target can be computed).
std::vector<bool> WeeklyRatesBelowFloor(const ProfileInputs& inputs, const PlanSwitches& plan);
// The weekly-rate item as the list shows it: "2 pounds (under 1,200 calories)" when below.
std::string WeeklyRateItemText(Units units, int index, bool belowFloor, Sex sex);

}  // namespace zelko::diet
