// Diet types and the goals each one switches on.
#include "diet/diet_plans.h"

#include <gtest/gtest.h>

namespace zelko::diet {
namespace {

using Goals = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, int>>;

// Only styles 0-4 exist and each entry's style equals its lookup value; outside that range the
// lookup returns nullptr, hence the ASSERT before dereferencing.
TEST(DietTypes, StyleFindsItsCaptionsAndNothingOutsideTheRange) {
    ASSERT_NE(DietTypeByStyle(3), nullptr);
    EXPECT_EQ(DietTypeByStyle(3)->choiceItem, "Carb Counting (Atkins)");
    EXPECT_EQ(DietTypeByStyle(3)->typeCaption, "Atkins (or gram counter)");
    EXPECT_EQ(DietTypeByStyle(3)->targetCaption, "Target Carbs(grams) per day:");
    EXPECT_EQ(DietTypeByStyle(2)->calorieCaption, "Points per day");
    for (int style = 0; style < 5; ++style) EXPECT_EQ(DietTypeByStyle(style)->style, style);
    EXPECT_EQ(DietTypeByStyle(-1), nullptr);
    EXPECT_EQ(DietTypeByStyle(5), nullptr);
}

// Goal keys must come back in this exact order. The two "was on" flags matter only for style 2:
// "pointsnorm" is dropped when only the manual allowance was on, and "pointsmanual" is added
// whenever it was on. Style 3 also sets carbs to 20 and protein and fat to 0. Styles outside 0-4
// give an empty preset with no summary. Where a type exists, its summaryType must match the
// preset's.
TEST(PresetFor, EachTypeSwitchesOnItsGoalsInOrder) {
    struct Case {
        int style;
        bool normWasOn, manualWasOn;
        Goals goals;
        Values values;
        const char* summary;
    } const cases[] = {
        {0, false, false, {"calin", "calzelk", "usrda", "exercise"}, {}, "calorie counter"},
        {1, false, false, {"calin", "calzelk", "fiber", "usrda", "sodium", "exercise"}, {{"gramfat", 60}},
         "healthy heart"},
        {2, false, false, {"points", "pointsnorm", "usrda", "fiber"}, {}, "points"},
        {2, true, false, {"points", "pointsnorm", "usrda", "fiber"}, {}, "points"},
        // A user who set their own allowance keeps it and gets no computed one.
        {2, false, true, {"points", "pointsmanual", "usrda", "fiber"}, {}, "points"},
        {2, true, true, {"points", "pointsnorm", "pointsmanual", "usrda", "fiber"}, {}, "points"},
        {3, true, true, {"gramdiet", "usrda"}, {{"gramcarb", 20}, {"gramprot", 0}, {"gramfat", 0}},
         "gram counter"},
        {4, false, false, {"calin", "calzelk", "calbreak", "usrda"}, {}, "zone"},
        {5, true, true, {}, {}, ""},
        {-1, false, false, {}, {}, ""},
    };
    for (const Case& c : cases) {
        const DietPreset preset = PresetFor(c.style, c.normWasOn, c.manualWasOn);
        EXPECT_EQ(preset.goalsOn, c.goals) << c.style;
        EXPECT_EQ(preset.values, c.values) << c.style;
        EXPECT_EQ(preset.summaryType, c.summary) << c.style;
        if (const DietType* type = DietTypeByStyle(c.style)) {
            EXPECT_EQ(type->summaryType, c.summary);
        }
    }
}

}  // namespace
}  // namespace zelko::diet
