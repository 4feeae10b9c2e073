// The diet-type table and the goals each type switches on.
#include "diet/diet_plans.h"

namespace zelko::diet {

// The table is built once, on the first call, and returned by reference for the rest of the run.
// Each entry sits at the index equal to its style, which lets DietTypeByStyle index it directly.
const std::array<DietType, 5>& DietTypes() {
    static const std::array<DietType, 5> kTypes{{
        {0, "Calorie Counting", "Calorie Counting", "Calories per day", "Target calories per day:",
         "calorie counter"},
        {1, "Healthy Heart", "Healthy Heart", "Calories per day", "Target calories per day:", "healthy heart"},
        {2, "Weight Watchers", "Weight Watchers", "Points per day", "Target points per day:", "points"},
        {3, "Carb Counting (Atkins)", "Atkins (or gram counter)", "Grams of Carbs per day",
         "Target Carbs(grams) per day:", "gram counter"},
        {4, "Zone", "Zone", "Calories per day", "Target calories per day:", "zone"},
    }};
    return kTypes;
}

const DietType* DietTypeByStyle(int style) {
    // The comparison is done in int, so a negative style is rejected rather than wrapping into a
    // huge index. A style of 5 or more also gives nullptr.
    if (style < 0 || style >= static_cast<int>(DietTypes().size())) return nullptr;
    return &DietTypes()[static_cast<std::size_t>(style)];
}

DietPreset PresetFor(int style, bool pointsNormWasOn, bool pointsManualWasOn) {
    DietPreset preset;
    const DietType* type = DietTypeByStyle(style);
    // An unknown style returns the default preset: no goals, no values and an empty summaryType.
    // Because goalsOn lists the only goals left on, applying it switches every goal off.
    if (type == nullptr) return preset;
    preset.summaryType = std::string(type->summaryType);
    switch (style) {
        case 0:
            preset.goalsOn = {"calin", "calzelk", "usrda", "exercise"};
            break;
        case 1:
            preset.goalsOn = {"calin", "calzelk", "fiber", "usrda", "sodium", "exercise"};
            preset.values = {{"gramfat", 60}};
            break;
        case 2:
            preset.goalsOn = {"points"};
            // Each allowance radio that was on is carried over, and both are kept when both were
            // on. Example: norm off and manual on gives points, pointsmanual, usrda, fiber.
            if (pointsNormWasOn) preset.goalsOn.emplace_back("pointsnorm");
            if (pointsManualWasOn) preset.goalsOn.emplace_back("pointsmanual");
            // With neither radio on before, the metabolism-based allowance is chosen.
            if (!pointsNormWasOn && !pointsManualWasOn) preset.goalsOn.emplace_back("pointsnorm");
            preset.goalsOn.emplace_back("usrda");
            preset.goalsOn.emplace_back("fiber");
            break;
        case 3:
            preset.goalsOn = {"gramdiet", "usrda"};
            // In the gram breakdown check a limit of 0 rates nothing, so this preset caps only
            // carbohydrates, at 20 grams.
            preset.values = {{"gramcarb", 20}, {"gramprot", 0}, {"gramfat", 0}};
            break;
        case 4:
            preset.goalsOn = {"calin", "calzelk", "calbreak", "usrda"};
            break;
    }
    return preset;
}

}  // namespace zelko::diet
