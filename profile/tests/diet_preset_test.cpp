// A diet type's preset applied to the profile record.
#include <gtest/gtest.h>

#include <set>

#include "profile/diet_preset.h"

namespace zelko::profile {
namespace {

// Collects only named slots that are switched on, as a set, so each case compares which goals are
// active and ignores their slot order.
std::set<std::string> ActiveGoals(const TUserRec& rec) {
    std::set<std::string> on;
    for (const auto& g : rec.GoalList) {
        if (!g.name.empty() && g.active) on.insert(g.name);
    }
    return on;
}

// Each case plants deliberate noise before applying a preset: glycemic on, gramfat 99, and one of
// the two points allowances on. The expected sets therefore show that a preset switches off every
// goal outside its list. The only difference between the two style 2 cases is whether pointsmanual
// or pointsnorm stays on.
TEST(DietPreset, EachTypeSwitchesOnItsGoalsOnly) {
    struct Case {
        int style;
        bool manualWasOn;
        std::set<std::string> goals;
        const char* summary;
    } const cases[] = {
        {0, false, {"calin", "calzelk", "usrda", "exercise"}, "calorie counter"},
        {1, false, {"calin", "calzelk", "fiber", "usrda", "sodium", "exercise"}, "healthy heart"},
        {2, false, {"points", "pointsnorm", "usrda", "fiber"}, "points"},
        {2, true, {"points", "pointsmanual", "usrda", "fiber"}, "points"},  // the user's own allowance stays
        {3, false, {"gramdiet", "usrda"}, "gram counter"},
        {4, false, {"calin", "calzelk", "calbreak", "usrda"}, "zone"},
    };
    for (const auto& c : cases) {
        TUserRec rec;
        SetDefaultGoalsAndValues(rec);
        rec.SetGoal("pointsnorm", !c.manualWasOn);
        rec.SetGoal("pointsmanual", c.manualWasOn);
        rec.SetGoal("glycemic", true);
        rec.SetValue("gramfat", 99);
        ASSERT_TRUE(ApplyDietPreset(rec, c.style));
        EXPECT_EQ(rec.style, c.style);
        EXPECT_EQ(rec.summarytype, c.summary);
        EXPECT_EQ(ActiveGoals(rec), c.goals) << c.style;
        // Only styles 1 and 3 are expected to overwrite the planted gramfat, with 60 and 0. For
        // example, style 4 still reads back 99.
        const int gramfat = c.style == 1 ? 60 : c.style == 3 ? 0 : 99;
        EXPECT_EQ(rec.GetValue("gramfat"), gramfat) << c.style;
        // Style 3 expects gramcarb 20 and gramprot 0, and every other style expects 180 and 135.
        EXPECT_EQ(rec.GetValue("gramcarb"), c.style == 3 ? 20 : 180);
        EXPECT_EQ(rec.GetValue("gramprot"), c.style == 3 ? 0 : 135);
    }
}

TEST(DietPreset, MissingNamesAreNotAddedAndUnknownTypesChangeNothing) {
    // The record holds just an inactive calin and an active goal "mine", which is in no preset.
    // Style 3 switches "mine" off but never creates gramdiet or a gramcarb value, because neither
    // exists in the record.
    TUserRec rec;
    rec.AddGoal("calin", false);
    rec.AddGoal("mine", true);
    ASSERT_TRUE(ApplyDietPreset(rec, 3));
    EXPECT_TRUE(ActiveGoals(rec).empty());
    EXPECT_FALSE(rec.GoalExists("gramdiet"));
    EXPECT_FALSE(rec.ValueExists("gramcarb"));

    // Styles outside 0..4 make ApplyDietPreset return false and must leave the default goals,
    // style 0 and the "basic" summary as they were.
    for (const int style : {-1, 5, 1000}) {
        TUserRec untouched;
        SetDefaultGoalsAndValues(untouched);
        const std::set<std::string> before = ActiveGoals(untouched);
        EXPECT_FALSE(ApplyDietPreset(untouched, style));
        EXPECT_EQ(ActiveGoals(untouched), before);
        EXPECT_EQ(untouched.style, 0);
        EXPECT_EQ(untouched.summarytype, "basic");
    }
}

}  // namespace
}  // namespace zelko::profile
