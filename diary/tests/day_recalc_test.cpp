// A whole recalculation of a day, with the catalogue's real allowances.
#include "diary/day_recalc.h"

#include <gtest/gtest.h>

#include "catalogue/allowances.h"
#include "diary/tests/line_lists.h"
#include "diet/diet_plans.h"
#include "diet/tests/goal_test_plans.h"

namespace zelko::diary {
namespace {

using catalogue::TDatabaseObject;
using testing::DiaryList;

// The goals of a diet type's preset on a new profile's lists.
diet::GoalSettings PresetPlan(int style) {
    // Starts from the test plan with no settings, then turns on each goal the preset lists and
    // copies each preset value.
    diet::GoalSettings plan = diet::testing::Plan({});
    const diet::DietPreset preset = diet::PresetFor(style, false, false);
    for (const std::string& goal : preset.goalsOn) plan.SetGoal(goal, true);
    for (const auto& [name, value] : preset.values) plan.SetValue(name, value);
    return plan;
}

// A multivitamin that just reaches a man of 40's allowances.
TDatabaseObject Multivitamin(float shortBy = 0) {
    // The allowances for a male of 40 are read by position, so the names below must stay in the
    // allowance table's order.
    const catalogue::TAllowances a = catalogue::RecommendedAllowances("M", 40);
    const char* names[] = {"calc", "iron", "magn", "phos", "zinc", "sele", "va",  "vd",
                           "ve",   "vc",   "vb1",  "vb2",  "vb3",  "vb6",  "vb8", "vb12"};
    TDatabaseObject list = DiaryList(1, {{"cal", 5}});
    TDatabaseObject pill;
    for (int i = 0; i < list.Count(); ++i) {
        float value = list[i].value;
        for (std::size_t n = 0; n < std::size(names); ++n) {
            // Only position 15, vb12, is lowered by shortBy, so a shortBy of 0.1 leaves that one
            // allowance just unmet while the listed others are met exactly.
            if (list[i].name == names[n]) value = a.value[n] - (n == 15 ? shortBy : 0);
        }
        // Each other nutrient of the stock list keeps its value and text.
        pill.Add(list[i].name, value, list[i].text);
    }
    return pill;
}

// The lines point at this object's own lists, so a Day must outlive, and not be moved under, any
// copy of its lines.
struct Day {
    TDatabaseObject oats = DiaryList(1, {{"cal", 300}, {"carb", 54}, {"prot", 10}, {"fat", 5}, {"fiber", 8}});
    TDatabaseObject chicken = DiaryList(2, {{"cal", 250}, {"prot", 30}, {"fat", 14}, {"sodium", 400}});
    TDatabaseObject pill;
    TDatabaseObject walk;
    std::vector<DayLine> lines;
    std::vector<std::string> calsUsed = {"150", "100.7"};

    explicit Day(float shortBy) : pill(Multivitamin(shortBy)) {
        walk.Add("excal", 250);
        // Oats at index 1, chicken at 3, the pill at 1 and the walk at 10, which counts only as
        // exercise.
        lines = {
            {1, "Oats", &oats}, {3, "Chicken", &chicken}, {1, "Multivitamin", &pill}, {10, "Walk", &walk}};
    }
};

TEST(RecalcDay, ACalorieCountingDayFromLinesToPicture) {
    const Day day(0);
    RecalcInputs in;
    in.lines = day.lines;
    in.calsUsed = day.calsUsed;
    in.metabolism = 2000;
    in.plan = PresetPlan(0);
    in.person = {1800, "40", "Male"};
    in.summaryType = "calorie counter";
    in.goalOffset = 3;
    const DaySummary s = RecalcDay(in);

    // 300 for the oats, 2 × 250 for the chicken's two servings and 5 for the pill.
    EXPECT_EQ(s.values.calories, 805);
    EXPECT_EQ(s.exerciseCalories, 250);
    // Eaten calories less the metabolism of 2000 and the 250 burned on the walk.
    EXPECT_EQ(s.meter.balance, 805 - 2250);
    EXPECT_EQ(s.meter.needleTop, 87);
    const std::vector<diet::GoalLine> lines = {
        {"Calories(805/1800)", true}, {"Vitamins/Minerals (RDA)", true}, {"Exercised Today", true}};
    EXPECT_EQ(s.goals.lines, lines);
    EXPECT_EQ(s.goalBox.offset, 1);  // three lines need no scrolling
    EXPECT_TRUE(s.goalBox.overallPassed);
    EXPECT_EQ(s.picture.type, "calorie counter");
    // The same balance, 805 − 2250, as picture text.
    EXPECT_EQ(s.pictureValues[2], (NamedText{"energybalance", "-1445"}));
    EXPECT_EQ(s.picture.gauges[1].colour, FillColour::Green);

    // Just short of one allowance fails the vitamins and the day.
    const Day shortDay(0.1f);
    // Only the lines change, so the one difference from the passing day is vb12 falling 0.1 short.
    in.lines = shortDay.lines;
    const DaySummary failing = RecalcDay(in);
    EXPECT_FALSE(failing.goals.lines[1].passed);
    EXPECT_FALSE(failing.goalBox.overallPassed);
}

TEST(RecalcDay, CarbCountingPresetAgainstTwentyGrams) {
    const Day day(0);
    RecalcInputs in;
    in.lines = day.lines;
    in.plan = PresetPlan(3);
    // A negative calorie target and an empty age; metabolism and calsUsed keep their defaults.
    in.person = {-1, "", "F"};
    // The picture type follows the diet type of style 3, matching the preset plan.
    in.summaryType = diet::DietTypeByStyle(3)->summaryType;
    const DaySummary s = RecalcDay(in);
    // In slot order: an empty age, then 54 g of carbohydrate.
    const std::vector<diet::GoalLine> lines = {{"Vitamins/Minerals (RDA)", false},
                                               {"Calorie breakdown by Grams", false}};
    EXPECT_EQ(s.goals.lines, lines);
    EXPECT_EQ(s.picture.bars[0].colour, FillColour::Grey);
    EXPECT_EQ(s.picture.gauges[1].colour, FillColour::Grey);  // no calorie target yet
    // The oats' 54 g of carbohydrate less their 8 g of fiber; the chicken has none.
    EXPECT_EQ(s.picture.netCarbs, "Net carbs: 46 g");
}

}  // namespace
}  // namespace zelko::diary
