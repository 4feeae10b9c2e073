// A diet type's preset applied to the profile record.
#include "profile/diet_preset.h"

#include "diet/diet_plans.h"

namespace zelko::profile {

// The style is validated before anything is touched, so a rejected style returns false with the
// record exactly as it was.
bool ApplyDietPreset(TUserRec& rec, int style) {
    if (diet::DietTypeByStyle(style) == nullptr) return false;
    const diet::DietPreset preset =
        diet::PresetFor(style, rec.GetGoal("pointsnorm"), rec.GetGoal("pointsmanual"));
    // Every goal is cleared first so that goals switched on by the previous diet type do not stay
    // on alongside the new type's goals.
    for (TGoalEntry& goal : rec.GoalList) goal.active = 0;
    for (const std::string& goal : preset.goalsOn) rec.SetGoal(goal, true);
    for (const auto& [value, number] : preset.values) rec.SetValue(value, number);
    rec.style = style;
    rec.summarytype = preset.summaryType;
    return true;
}

}  // namespace zelko::profile
