// The daily goal checks, their lines and the goal box.
#include "diet/goal_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "diet/tests/goal_test_plans.h"

namespace zelko::diet {
namespace {

using testing::Plan;
using Lines = std::vector<GoalLine>;

// A plain day that meets the default goals' figures.
GoalDay Day() {
    // Every figure matches a default from Plan, so each goal's test case changes only the field it
    // is about. For example, fat 450 + carbohydrate 600 + protein 450 makes 1500 calories, split
    // 30/40/30, which equals the calfat/calcarb/calprot defaults of 30/40/30.
    GoalDay d;
    d.calories = 1500;
    d.sodium = 1000;
    d.cholesterol = 200;
    d.fiber = 30;
    d.satfatShare = 10;
    // Same order and figures as the mealbr, meallu, mealdi, meals1 and meals2 defaults; they add
    // up to 100.
    d.mealShares = {25, 25, 30, 10, 10};
    // The comma operator chains the three assignments into one statement; the same style is used
    // in the case lambdas below.
    d.fatcal = 450, d.carbcal = 600, d.protcal = 450;
    d.fatgram = 50, d.carbgram = 150, d.protgram = 112;
    // Shown rounded: 20.4 appears as "Points(20/24)" in the points-order test.
    d.points = 20.4;
    // Any exercise calories pass "Exercised Today"; the "no exercise" case sets 0 to make it fail.
    d.exerciseCalories = 200;
    // 5000 is well above the 100 that FixedAllowances returns by default, so the vitamin line
    // passes unless a case lowers one entry.
    d.vitamins.fill(5000);
    return d;
}

// The first member is the calorie target, 1800, which the calorie line shows as "/1800". Age stays
// text because the checks parse it themselves, and the tests feed it "40.5", "abc", "" and "201".
GoalPerson Person(std::string age = "40", std::string sex = "M") {
    return {1800, std::move(age), std::move(sex)};
}

// An allowance table with every entry equal.
std::array<float, 19> Amounts(float each) {
    std::array<float, 19> a;
    a.fill(each);
    return a;
}

// Ignores the sex and age it is asked with, so these tests do not depend on the allowance lookup.
AllowanceSource FixedAllowances(float each = 100) {
    return [each](std::string_view, int) { return Amounts(each); };
}

// Each case starts from the default day and person, changes one thing and expects exactly the
// lines of the single goal it switches on.
TEST(GoalChecks, EdgeCasesOfEachLine) {
    struct Case {
        const char* what;
        GoalSettings plan;
        // Applied to fresh copies of Day() and Person() before the check runs.
        std::function<void(GoalDay&, GoalPerson&)> change;
        // The expected lines in order; an empty list means the goals give no line at all.
        Lines lines;
    } const cases[] = {
        {"carb counting: 25 g of carbohydrate fail, fat and protein unrated",
         Plan({"gramdiet"}, {{"gramcarb", 20}, {"gramprot", 0}, {"gramfat", 0}}),
         [](GoalDay& d, GoalPerson&) { d.carbgram = 25, d.fatgram = 900, d.protgram = 900; },
         {{"Calorie breakdown by Grams", false}}},
        {"carb counting: 20 g pass",
         Plan({"gramdiet"}, {{"gramcarb", 20}, {"gramprot", 0}, {"gramfat", 0}}),
         [](GoalDay& d, GoalPerson&) { d.carbgram = 20, d.fatgram = 900; },
         {{"Calorie breakdown by Grams", true}}},
        {"gram values adding up to nothing fail",
         Plan({"gramdiet"}, {{"gramcarb", 0}, {"gramprot", 0}, {"gramfat", 0}}),
         [](GoalDay& d, GoalPerson&) { d.carbgram = 0; },
         {{"Calorie breakdown by Grams", false}}},
        {"meal shares: 35 at breakfast is not strictly below 25 + 10",
         Plan({"calmeals"}),
         [](GoalDay& d, GoalPerson&) {
             // The shares still add up to 100. Breakfast is 10 above its 25 target, and the check
             // needs each share strictly within 10.
             d.mealShares = {35, 20, 25, 10, 10};
         },
         {{"Cals by Meal (%)", false}}},
        {"meal shares: 34 at breakfast passes",
         Plan({"calmeals"}),
         [](GoalDay& d, GoalPerson&) {
             // Breakfast is 9 above 25 and lunch 9 below 25 (16), both strictly inside 10, so the
             // day passes.
             d.mealShares = {34, 16, 30, 10, 10};
         },
         {{"Cals by Meal (%)", true}}},
        {"meal shares of an empty day are all 0",
         Plan({"calmeals"}),
         [](GoalDay& d, GoalPerson&) { d.mealShares = {}; },
         {{"Cals by Meal (%)", false}}},
        {"percent breakdown 45/40/15 against 30/40/30 passes (ends included)",
         Plan({"calbreak"}),
         [](GoalDay& d, GoalPerson&) { d.fatcal = 450, d.carbcal = 400, d.protcal = 150; },
         {{"Calorie breakdown by Percent", true}}},
        {"percent breakdown 46/39/15 fails",
         Plan({"calbreak"}),
         [](GoalDay& d, GoalPerson&) { d.fatcal = 460, d.carbcal = 390, d.protcal = 150; },
         {{"Calorie breakdown by Percent", false}}},
        {"percent breakdown of a day without calories fails",
         Plan({"calbreak"}),
         [](GoalDay& d, GoalPerson&) { d.fatcal = d.carbcal = d.protcal = 0; },
         {{"Calorie breakdown by Percent", false}}},
        {"percent values not adding up to 100 fail",
         Plan({"calbreak"}, {{"calfat", 31}}),
         [](GoalDay& d, GoalPerson&) { d.fatcal = 300, d.carbcal = 400, d.protcal = 300; },
         {{"Calorie breakdown by Percent", false}}},
        {"an empty age fails the vitamins",
         Plan({"usrda"}),
         [](GoalDay&, GoalPerson& p) { p.age = ""; },
         {{"Vitamins/Minerals (RDA)", false}}},
        {"an age beyond 200 fails the vitamins",
         Plan({"usrda"}),
         [](GoalDay&, GoalPerson& p) { p.age = "201"; },
         {{"Vitamins/Minerals (RDA)", false}}},
        {"vitamins all reached",
         Plan({"usrda"}),
         [](GoalDay&, GoalPerson&) {},
         {{"Vitamins/Minerals (RDA)", true}}},
        {"one vitamin short fails",
         Plan({"usrda"}),
         [](GoalDay& d, GoalPerson&) { d.vitamins[15] = 99.9; },
         {{"Vitamins/Minerals (RDA)", false}}},
        {"no calorie target yet fails the calories",
         Plan({"calin"}),
         [](GoalDay&, GoalPerson& p) { p.calorieTarget = -1; },
         {{"Calories(1500/-1)", false}}},
        {"calories at the target pass",
         Plan({"calin"}),
         [](GoalDay& d, GoalPerson&) { d.calories = 1800; },
         {{"Calories(1800/1800)", true}}},
        {"a day without calories fails",
         Plan({"calin"}),
         [](GoalDay& d, GoalPerson&) { d.calories = 0; },
         {{"Calories(0/1800)", false}}},
        {"the user's own target",
         Plan({"calin", "caloveride"}, {{"caloverideval", 1400}}),
         [](GoalDay&, GoalPerson&) {},
         {{"Calories(1500/1400)", false}}},
        {"saturated fat",
         Plan({"satfat"}),
         [](GoalDay& d, GoalPerson&) { d.satfatShare = 16; },
         {{"SatFat(16%/15%)", false}}},
        {"fiber is checked as shown",
         Plan({"fiber"}, {{"fiber", 5}}),
         [](GoalDay& d, GoalPerson&) { d.fiber = 4.96; },
         {{"Fiber(5/5)", true}}},
        {"fiber 4.94",
         Plan({"fiber"}, {{"fiber", 5}}),
         [](GoalDay& d, GoalPerson&) { d.fiber = 4.94; },
         {{"Fiber(4.9/5)", false}}},
        {"fiber from 10 shows none",
         Plan({"fiber"}),
         [](GoalDay& d, GoalPerson&) { d.fiber = 25.4; },
         {{"Fiber(25/25)", true}}},
        {"fiber 4.6",
         Plan({"fiber"}),
         [](GoalDay& d, GoalPerson&) { d.fiber = 4.6; },
         {{"Fiber(4.6/25)", false}}},
        {"cholesterol",
         Plan({"cholesterol"}),
         [](GoalDay& d, GoalPerson&) { d.cholesterol = 300; },
         {{"Cholesterol(300/300)", true}}},
        {"sodium",
         Plan({"sodium"}),
         [](GoalDay& d, GoalPerson&) { d.sodium = 1401; },
         {{"Sodium(1401mg/1400mg)", false}}},
        {"no exercise",
         Plan({"exercise"}),
         [](GoalDay& d, GoalPerson&) { d.exerciseCalories = 0; },
         {{"Exercised Today", false}}},
        {"points against the calorie target's share",
         Plan({"points", "pointsnorm"}),
         [](GoalDay& d, GoalPerson& p) { p.calorieTarget = 2000, d.points = 42.4; },
         {{"Points(42/42)", true}}},
        {"points against the user's own allowance",
         Plan({"points", "pointsmanual"}),
         [](GoalDay& d, GoalPerson&) { d.points = 24.6; },
         {{"Points(25/24)", false}}},
        {"goals without a line give none",
         Plan({"calbased", "calzelk", "countprot", "countfat", "countcarb", "glycemic", "pointsnorm",
               "points100"}),
         [](GoalDay&, GoalPerson&) {},
         {}},
    };
    // A fresh day and person each time, so one case's change cannot leak into the next.
    for (const Case& c : cases) {
        GoalDay day = Day();
        GoalPerson person = Person();
        c.change(day, person);
        const GoalCheckResult result = GoalChecks(c.plan, day, person, FixedAllowances());
        EXPECT_EQ(result.lines, c.lines) << c.what;
        // One line or none is well under six, so GoalChecks leaves the scroll maximum at 0.
        EXPECT_EQ(result.scrollMaximum, 0) << c.what;
    }
}

TEST(GoalChecks, PointsLineLeadsWhereverItsGoalStands) {
    // Slot order: calin, fiber, sodium, exercise, then points; the first line trades places.
    const GoalSettings plan = Plan({"calin", "fiber", "sodium", "exercise", "points", "pointsmanual"});
    // With "pointsmanual" on, the allowance is pointsvalue 24; the day's 20.4 points show as 20.
    const GoalCheckResult result = GoalChecks(plan, Day(), Person(), FixedAllowances());
    // Calories, normally first, has moved to the points slot at the end. The others keep their
    // order with the day's figures: fiber 30 against 25, sodium 1000 against 1400.
    const Lines expected = {{"Points(20/24)", true},
                            {"Fiber(30/25)", true},
                            {"Sodium(1000mg/1400mg)", true},
                            {"Exercised Today", true},
                            {"Calories(1500/1800)", true}};
    EXPECT_EQ(result.lines, expected);
    EXPECT_EQ(result.scrollMaximum, 0);
}

// The five-label box shows lines offset through offset + 4. Seven lines need offsets 1 to 3, so
// the maximum is 7 − 4 = 3.
TEST(GoalChecks, SixLinesOrMoreSetTheScrollMaximum) {
    const GoalSettings plan = Plan({"calin", "calbreak", "satfat", "fiber", "usrda", "sodium", "exercise"});
    const GoalCheckResult result = GoalChecks(plan, Day(), Person(), FixedAllowances());
    ASSERT_EQ(result.lines.size(), 7u);
    EXPECT_EQ(result.scrollMaximum, 3);
}

// Sex is reduced to "M" or "F": "m", "Male" and "MALE" give "M", and anything else, even "" and
// "x", gives "F". Age "40.5" is asked as 40.
TEST(GoalChecks, VitaminsAskForTheSexAndRoundedAgeOnlyWhenNeeded) {
    // Records every (sex, age) pair the checks ask the source for.
    std::vector<std::pair<std::string, int>> asked;
    const AllowanceSource source = [&asked](std::string_view sex, int age) {
        asked.emplace_back(sex, age);
        return Amounts(1);
    };
    for (const char* sex : {"m", "Male", "MALE", "F", "female", "", "x"}) {
        GoalChecks(Plan({"usrda"}), Day(), Person("40.5", sex), source);
    }
    const std::vector<std::pair<std::string, int>> expected = {{"M", 40}, {"M", 40}, {"M", 40}, {"F", 40},
                                                               {"F", 40}, {"F", 40}, {"F", 40}};
    EXPECT_EQ(asked, expected);
    // None of the next three calls may reach the source. A plan without "usrda" has no vitamin
    // line, and the ages "abc" and "0" are rejected before any lookup.
    asked.clear();
    GoalChecks(Plan({"calin"}), Day(), Person(), source);
    GoalChecks(Plan({"usrda"}), Day(), Person("abc"), source);
    GoalChecks(Plan({"usrda"}), Day(), Person("0"), source);
    EXPECT_TRUE(asked.empty());
    // Without a source the line fails rather than guessing.
    EXPECT_EQ(GoalChecks(Plan({"usrda"}), Day(), Person(), nullptr).lines,
              (Lines{{"Vitamins/Minerals (RDA)", false}}));
}

TEST(GoalChecks, AbsentOrExtremeValuesGiveLinesWithoutOverflow) {
    GoalSettings absent = Plan({"calin", "calmeals", "satfat", "fiber", "cholesterol", "points", "calbreak",
                                "gramdiet", "usrda", "sodium", "exercise"});
    // With no values, every Value lookup gives −1, as the GoalSettings test shows for a missing
    // name.
    absent.values.clear();
    const GoalCheckResult none = GoalChecks(absent, Day(), Person(), FixedAllowances());
    ASSERT_EQ(none.lines.size(), 11u);
    EXPECT_EQ(none.lines[0].text, "Points(20/38)");  // computed allowance: "pointsmanual" is off
    // The meal line has no figures, so its text is the same whatever the values.
    EXPECT_EQ(none.lines[2].text, "Cals by Meal (%)");
    // The missing target −1 is printed as it is, not hidden.
    EXPECT_EQ(none.lines[3].text, "SatFat(10%/-1%)");
    EXPECT_EQ(none.lines[4].text, "Fiber(30/-1)");
    // The calorie target comes from the person, not from the plan's values, so it still reads
    // 1800.
    EXPECT_EQ(none.lines[9].text, "Calories(1500/1800)");

    // Every value and the person's calorie target are pushed to each end of int to show that no
    // sum or product overflows into the text.
    for (const int extreme : {INT_MAX, INT_MIN}) {
        GoalSettings plan = absent;
        // Turned on so that "pointsvalue" is the allowance used, and the extreme is read.
        plan.goals.push_back({"pointsmanual", true});
        for (const char* name : {"mealbr", "meallu", "mealdi", "meals1", "meals2", "calfat", "calcarb",
                                 "calprot", "gramfat", "gramcarb", "gramprot", "pointsvalue", "satfat",
                                 "sodium", "fiber", "cholvalue", "caloverideval"}) {
            // Values come after the cleared list, so each name is found once with the extreme.
            plan.values.push_back({name, extreme});
        }
        GoalDay day = Day();
        // Far beyond the range of float and int, to show that conversions of the day's figures are
        // held in range.
        day.fiber = 1e300;
        day.points = -1e300;
        GoalPerson person = Person();
        person.calorieTarget = extreme;
        // Infinite allowances reach the vitamin comparison.
        const GoalCheckResult result = GoalChecks(plan, day, person, FixedAllowances(INFINITY));
        ASSERT_EQ(result.lines.size(), 11u);
        for (const GoalLine& line : result.lines) {
            // Neither NaN nor infinity may be formatted into any line.
            EXPECT_EQ(line.text.find("nan"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("inf"), std::string::npos) << line.text;
        }
        // Extreme meal targets sit far from the day's 25/25/30/10/10, so the meal line can never
        // pass.
        EXPECT_FALSE(result.lines[2].passed) << "meal shares never near " << extreme;
    }
}

TEST(SetGoals, FiveLabelsFromTheOffsetAndTheOverallMark) {
    // Line i reads "line i" and fails only when i equals failing; failing 0 means every line
    // passes.
    const auto lines = [](int count, int failing) {
        Lines l;
        for (int i = 1; i <= count; ++i) l.push_back({"line " + std::to_string(i), i != failing});
        return l;
    };
    // A box shows at most five lines. The maximum offset is count − 4 from six lines on, or 1
    // below that; the offset is held to 1 through that maximum.
    struct Case {
        int count, failing, offset;
        bool scroll;
        int maximum, shownOffset;
        const char* first;
        int shown;
        bool overall;
    } const cases[] = {
        {0, 0, 1, false, 1, 1, "", 0, true},        // no lines: overall pass, no marks
        {3, 0, 0, false, 1, 1, "line 1", 3, true},  // offset 0 becomes 1
        {5, 5, 1, false, 1, 1, "line 1", 5, false},
        {6, 0, 1, true, 2, 1, "line 1", 5, true},   // a scroll bar from six lines
        {6, 1, 2, true, 2, 2, "line 2", 5, false},  // a failing line out of sight still fails the day
        {8, 0, 4, true, 4, 4, "line 4", 5, true},
        {8, 0, 9, true, 4, 4, "line 4", 5, true},   // an offset past the end is brought back
        {3, 0, 4, false, 1, 1, "line 1", 3, true},  // the day lost lines since the user scrolled
        {3, 0, -7, false, 1, 1, "line 1", 3, true},
    };
    for (const Case& c : cases) {
        const GoalBoxView view = SetGoals(lines(c.count, c.failing), c.offset);
        EXPECT_EQ(view.scrollVisible, c.scroll) << c.count << "/" << c.offset;
        // SetGoals always reports a scroll minimum of 1, even when no scroll bar is shown.
        EXPECT_EQ(view.scrollMinimum, 1);
        EXPECT_EQ(view.scrollMaximum, c.maximum) << c.count << "/" << c.offset;
        EXPECT_EQ(view.offset, c.shownOffset) << c.count << "/" << c.offset;
        EXPECT_EQ(view.labels[0], c.first) << c.count << "/" << c.offset;
        EXPECT_EQ(view.overallPassed, c.overall) << c.count << "/" << c.offset;
        for (int i = 0; i < kGoalBoxLines; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Slots past the last shown line stay blank with no mark.
            if (i >= c.shown) {
                EXPECT_EQ(view.labels[at], "");
                EXPECT_EQ(view.marks[at], GoalMark::None);
                continue;
            }
            const int line = c.shownOffset + i;
            EXPECT_EQ(view.labels[at], "line " + std::to_string(line));
            EXPECT_EQ(view.marks[at], line == c.failing ? GoalMark::Fail : GoalMark::Pass);
        }
    }
}

}  // namespace
}  // namespace zelko::diet
