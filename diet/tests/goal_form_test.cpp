// The goal window's controls: loading, the checks of "Save Settings" and copying back.
#include "diet/goal_form.h"

#include <gtest/gtest.h>

#include "diet/tests/goal_test_plans.h"

namespace zelko::diet {
namespace {

using testing::Plan;

// The empty string means no problem; each failure adds one newline-ended message in a fixed order.
TEST(ValidateGoalForm, DefaultsPassAndEveryFailureIsListedInOrder) {
    const GoalForm defaults = GoalFormFrom(Plan({"calin", "calzelk", "fiber", "sodium"}));
    EXPECT_EQ(ValidateGoalForm(defaults), "");

    GoalForm f = defaults;
    // One below the 300 that the bounds test accepts.
    f.ownCalories = true, f.caloverideval = "299";
    // 30 + 30 + 30 = 90, not 100.
    f.calfat = "30", f.calcarb = "30", f.calprot = "30";
    // Below the lower bound 5.
    f.fiber = true, f.fiberValue = "4";
    // One above the 5000 upper bound.
    f.cholesterol = true, f.cholValue = "5001";
    // Below 10, the lowest own points allowance the bounds test accepts.
    f.ownPoints = true, f.pointsValue = "9";
    // −1 is below 0 and 1001 above 1000; "abc1" reads as 0, so no carbohydrate message appears.
    f.gramdiet = true, f.gramfat = "-1", f.gramprot = "1001", f.gramcarb = "abc1";  // unreadable is 0: fine
    // 25 + 25 + 30 + 10 + 9 = 99.
    f.calmeals = true, f.meals = {"25", "25", "30", "10", "9"};
    // Satfat and sodium fail at 0 here because their goals are on; with the goals off, 0 is
    // accepted.
    f.satfat = true, f.satfatValue = "0";
    f.sodium = true, f.sodiumValue = "0";
    EXPECT_EQ(ValidateGoalForm(f),
              "Please enter a valid # of calories\n"
              "Please ensure that \"Fat + Carbs + Pro\" add up to 100\n"
              "Please ensure that \"Fiber\" is between 5 and 100 (25 recommended)\n"
              "Please ensure that \"Cholesterol\" is between 5 and 5000 (300 recommended)\n"
              "Please enter a valid # for Points\n"
              "Please enter a valid # for Grams of Fat\n"
              "Please enter a valid # for Grams of Protein\n"
              "Please ensure that \"calories per meal\" values add up to 100\n"
              "Please ensure that \"Saturated Fat percent\" is between 1 and 100\n"
              "Please ensure that \"Sodium Intake\" is between 1 and 10000\n");
}

TEST(ValidateGoalForm, EachCheckAtItsBounds) {
    // Plan({}) keeps every goal off, so only the checks that run regardless of their goal can
    // fail.
    const GoalForm base = GoalFormFrom(Plan({}));
    struct Case {
        const char* what;
        // A plain function pointer: the case lambdas capture nothing, so they convert.
        void (*change)(GoalForm&);
        const char* messages;
    } const cases[] = {
        {"percents 30/30/30 fail with the goal off", [](GoalForm& f) { f.calcarb = "30"; },
         "Please ensure that \"Fat + Carbs + Pro\" add up to 100\n"},
        {"percents read as whole parts", [](GoalForm& f) { f.calfat = "30.9", f.calcarb = "40.9"; }, ""},
        {"300 own calories are enough", [](GoalForm& f) { f.ownCalories = true, f.caloverideval = "300"; },
         ""},
        {"own calories are checked only when chosen", [](GoalForm& f) { f.caloverideval = "1"; }, ""},
        {"fiber 5 and 100 are inside", [](GoalForm& f) { f.fiber = true, f.fiberValue = "100"; }, ""},
        {"fiber 101", [](GoalForm& f) { f.fiber = true, f.fiberValue = "101"; },
         "Please ensure that \"Fiber\" is between 5 and 100 (25 recommended)\n"},
        {"fiber is checked only with its goal on", [](GoalForm& f) { f.fiberValue = "0"; }, ""},
        {"cholesterol 5", [](GoalForm& f) { f.cholesterol = true, f.cholValue = "5"; }, ""},
        {"own points 10 and 1000", [](GoalForm& f) { f.ownPoints = true, f.pointsValue = "1000"; }, ""},
        {"own points of text", [](GoalForm& f) { f.ownPoints = true, f.pointsValue = "x"; },
         "Please enter a valid # for Points\n"},
        {"grams 0 and 1000", [](GoalForm& f) { f.gramdiet = true, f.gramfat = "0", f.gramcarb = "1000"; },
         ""},
        {"carbohydrate grams", [](GoalForm& f) { f.gramdiet = true, f.gramcarb = "1001"; },
         "Please enter a valid # for Grams of Carbohydrates\n"},
        {"meal percents checked only with their goal on", [](GoalForm& f) { f.meals[0] = "0"; }, ""},
        {"saturated fat above 100 fails with the goal off", [](GoalForm& f) { f.satfatValue = "101"; },
         "Please ensure that \"Saturated Fat percent\" is between 1 and 100\n"},
        {"saturated fat 0 passes with the goal off", [](GoalForm& f) { f.satfatValue = "0"; }, ""},
        {"sodium above 10000 fails with the goal off", [](GoalForm& f) { f.sodiumValue = "10001"; },
         "Please ensure that \"Sodium Intake\" is between 1 and 10000\n"},
        {"sodium -1 with the goal on", [](GoalForm& f) { f.sodium = true, f.sodiumValue = "-1"; },
         "Please ensure that \"Sodium Intake\" is between 1 and 10000\n"},
        {"huge percents do not wrap to 100",
         [](GoalForm& f) { f.calfat = "2147483647", f.calcarb = "2147483647", f.calprot = "2"; },
         "Please ensure that \"Fat + Carbs + Pro\" add up to 100\n"},
    };
    // Each case changes its own copy of the all-off form.
    for (const Case& c : cases) {
        GoalForm f = base;
        c.change(f);
        EXPECT_EQ(ValidateGoalForm(f), c.messages) << c.what;
    }
}

TEST(CopyGoalForm, ControlsGoBackToTheirGoalsAndValuesWithoutAddingNames) {
    GoalSettings s = Plan({"calin", "calzelk", "fiber", "usrda", "sodium", "exercise"});
    // GoalFormFrom turns the switches into check boxes and the values into text: fiber 25 gives
    // "25", and mealdi gives meals[2] "30".
    GoalForm f = GoalFormFrom(s);
    EXPECT_TRUE(f.zelkCalories);
    EXPECT_FALSE(f.ownCalories);
    EXPECT_EQ(f.fiberValue, "25");
    EXPECT_EQ(f.meals[2], "30");

    // "1500.7" is stored as the whole number 1500.
    f.calin = false, f.zelkCalories = false, f.ownCalories = true, f.caloverideval = "1500.7";
    f.points = true, f.ownPoints = true, f.pointsValue = "30";
    f.gramdiet = true, f.gramcarb = "20";
    f.meals = {"20", "20", "20", "20", "20"};
    f.cholValue = "250";
    // A profile that lost the "gramdiet" goal and the "cholvalue" value keeps without them.
    std::erase_if(s.goals, [](const GoalSwitch& g) { return g.name == "gramdiet"; });
    std::erase_if(s.values, [](const GoalValue& v) { return v.name == "cholvalue"; });
    // Counts taken before the copy, to show that CopyGoalForm adds no entries.
    const std::size_t goals = s.goals.size(), values = s.values.size();
    CopyGoalForm(f, s);

    EXPECT_EQ(s.goals.size(), goals);
    EXPECT_EQ(s.values.size(), values);
    EXPECT_FALSE(s.Goal("calin"));
    EXPECT_FALSE(s.Goal("calzelk"));
    EXPECT_TRUE(s.Goal("caloveride"));
    EXPECT_TRUE(s.Goal("points"));
    EXPECT_TRUE(s.Goal("pointsmanual"));
    // Choosing own points turns "pointsnorm" off.
    EXPECT_FALSE(s.Goal("pointsnorm"));
    // The form had "gramdiet" on, but the goal had been removed, so it is not added back.
    EXPECT_FALSE(s.HasGoal("gramdiet"));
    EXPECT_EQ(s.Value("caloverideval"), 1500);
    EXPECT_EQ(s.Value("pointsvalue"), 30);
    EXPECT_EQ(s.Value("gramcarb"), 20);
    EXPECT_EQ(s.Value("mealdi"), 20);
    // The typed "250" is dropped because "cholvalue" was removed; −1 means the value is missing.
    EXPECT_EQ(s.Value("cholvalue"), -1);
    // "usrda" has its form box left as it was loaded, so it stays on.
    EXPECT_TRUE(s.Goal("usrda"));
}

TEST(GoalSettings, NamesMatchWithoutCaseAndTheFirstCounts) {
    GoalSettings s;
    // "Fiber" (on) comes before "fiber" (off); only the first match counts.
    s.goals = {{"", true}, {"Fiber", true}, {"fiber", false}};
    s.values = {{"FIBER", 25}, {"fiber", 30}};
    EXPECT_TRUE(s.Goal("fiber"));
    // Asking for an empty name gives false even though the first entry has that name and is on.
    EXPECT_FALSE(s.Goal(""));
    EXPECT_EQ(s.Value("Fiber"), 25);
    // −1 stands for a missing value.
    EXPECT_EQ(s.Value("sodium"), -1);
    // Changes the first case-insensitive match, values[0] ("FIBER"), not the exact-case "fiber".
    s.SetValue("fiber", 10);
    s.SetGoal("FIBER", false);
    // SetGoal does not add a name that is not there, as the HasGoal check below shows.
    s.SetGoal("sodium", true);
    EXPECT_EQ(s.values[0].value, 10);
    EXPECT_FALSE(s.goals[1].on);
    EXPECT_FALSE(s.HasGoal("sodium"));
}

}  // namespace
}  // namespace zelko::diet
