// Body metrics, BMI and body-fat ranges, and the calorie-target calculation.
#include "diet/compute.h"

#include <gtest/gtest.h>

#include <string>

namespace zelko::diet {
namespace {

// Female, 30 years, 65 inches, 150 pounds, waist 32, level 1: metabolism 1466, 29 % body
// fat, BMI 25.0.
ProfileInputs Woman() {
    // Fields not set here keep their value-initialised defaults; tests that need a rate, target,
    // exercise or style set them on the returned copy.
    ProfileInputs in;
    in.units = Units::English;
    in.sex = Sex::Female;
    in.age = 30;
    in.height = 65;
    in.weight = 150;
    in.waist = 32;
    in.activity = 1;
    return in;
}

// Male, 20 years, 61 inches, 208 pounds, waist 36, level 1: metabolism 2000.
ProfileInputs Man() {
    ProfileInputs in;
    in.units = Units::English;
    in.sex = Sex::Male;
    in.age = 20;
    in.height = 61;
    in.weight = 208;
    in.waist = 36;
    in.activity = 1;
    return in;
}

// Each row feeds ComputeBodyMetrics directly, bypassing range checks. Levels 1-5 add 0, 100, 200,
// 400 and 800 to the woman's 1466, and level 6 adds nothing. Any zero age, waist, activity, weight
// or height gives metabolism and body fat both 0. Age 400 drives the base below zero; it is held
// at 0 before level 3's 200 is added, giving 200. A 2e9-inch height is expected to stop at the
// largest int, 2147483647, rather than wrap.
TEST(ComputeBodyMetrics, FormulasForBothSexesAndUnits) {
    struct Case {
        const char* name;
        Units units;
        Sex sex;
        double age, waist;
        int activity;
        double weight, height;
        int metabolism, bodyFat;
    } const cases[] = {
        {"woman level 1", Units::English, Sex::Female, 30, 32, 1, 150, 65, 1466, 29},
        {"woman level 2", Units::English, Sex::Female, 30, 32, 2, 150, 65, 1566, 29},
        {"woman level 3", Units::English, Sex::Female, 30, 32, 3, 150, 65, 1666, 29},
        {"woman level 4", Units::English, Sex::Female, 30, 32, 4, 150, 65, 1866, 29},
        {"woman level 5", Units::English, Sex::Female, 30, 32, 5, 150, 65, 2266, 29},
        {"woman level 6 adds nothing", Units::English, Sex::Female, 30, 32, 6, 150, 65, 1466, 29},
        {"man", Units::English, Sex::Male, 20, 36, 1, 208, 61, 2000, 16},
        {"man 40", Units::English, Sex::Male, 40, 36, 1, 180, 70, 1804, 20},
        {"metric woman", Units::Metric, Sex::Female, 30, 81, 1, 68, 165, 1464, 29},
        {"metric man", Units::Metric, Sex::Male, 40, 92, 2, 82, 178, 1907, 20},
        {"slim waist gives no fat", Units::English, Sex::Female, 30, 20, 1, 150, 65, 1466, 0},
        // A negative metabolism is 0 before the activity amount is added.
        {"negative metabolism", Units::English, Sex::Female, 400, 32, 3, 150, 65, 200, 29},
        {"no age", Units::English, Sex::Female, 0, 32, 1, 150, 65, 0, 0},
        {"no waist", Units::English, Sex::Female, 30, 0, 1, 150, 65, 0, 0},
        {"no activity", Units::English, Sex::Female, 30, 32, 0, 150, 65, 0, 0},
        {"no weight", Units::English, Sex::Female, 30, 32, 1, 0, 65, 0, 0},
        {"no height", Units::English, Sex::Female, 30, 32, 1, 150, 0, 0, 0},
        {"weight rounding to 0 pounds", Units::English, Sex::Female, 30, 32, 1, 0.4, 65, 813, 0},
        {"huge height", Units::English, Sex::Male, 30, 32, 1, 150, 2e9, 2147483647, 15},
    };
    // SCOPED_TRACE tags every failure inside the loop body with the row's name, since all rows
    // share the same two EXPECT lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyMetrics m =
            ComputeBodyMetrics(c.units, c.sex, c.age, c.waist, c.activity, c.weight, c.height);
        EXPECT_EQ(m.metabolism, c.metabolism);
        EXPECT_EQ(m.bodyFat, c.bodyFat);
    }
}

TEST(ReadProfileFields, ReadsFieldTextsLikeTheProfilePage) {
    ProfileFields f;
    f.measure = "Metric";
    f.sex = "male";
    // Whole-number fields drop the fraction rather than round: "30.9" reads as 30 and "82.5" as
    // 82.
    f.age = "30.9";
    f.height = "178";
    f.weight = "82.5";
    // The waist accepts a mixed fraction: whole part 32 plus 1/4 reads as 32.25, and it is the
    // only field here kept as a double.
    f.waist = "32 1/4";
    f.target = "75.5";
    // The activity choice index is zero-based while the level is not: index 2 becomes level 3.
    f.activityIndex = 2;
    f.gainLose = 1;
    f.weekly = 5;
    f.exercise = 2;
    // Style 2 maps to DietStyle::Points, matching style 2's "Points per day" caption in the
    // diet-type list.
    f.style = 2;
    const ProfileInputs in = ReadProfileFields(f);
    EXPECT_EQ(in.units, Units::Metric);
    EXPECT_EQ(in.sex, Sex::Male);
    EXPECT_EQ(in.age, 30);
    EXPECT_EQ(in.height, 178);
    EXPECT_EQ(in.weight, 82);
    EXPECT_DOUBLE_EQ(in.waist, 32.25);
    EXPECT_EQ(in.target, 75);
    EXPECT_EQ(in.activity, 3);
    EXPECT_TRUE(in.gain);
    EXPECT_EQ(in.weekly, 5);
    EXPECT_EQ(in.exercise, 2);
    EXPECT_EQ(in.style, DietStyle::Points);

    // Texts that are not numbers of the field's kind read as 0.
    f = {};
    f.measure = "";
    f.sex = "Female";
    // Each text has something beyond a plain number of the field's kind (an inner hyphen, a
    // leading blank, a unit, a decimal fraction part), and each reads as 0 rather than as its
    // leading digits.
    f.age = "3-0";
    f.height = " 65";
    f.weight = "150 lb";
    f.waist = "32.5 1/2.5";
    const ProfileInputs bad = ReadProfileFields(f);
    EXPECT_EQ(bad.units, Units::Metric);
    EXPECT_EQ(bad.sex, Sex::Female);
    EXPECT_EQ(bad.age, 0);
    EXPECT_EQ(bad.height, 0);
    EXPECT_EQ(bad.weight, 0);
    EXPECT_EQ(bad.waist, 0);
    // With the choice index reset by f = {}, the activity reads as 0, which ComputeBodyMetrics
    // treats as missing.
    EXPECT_EQ(bad.activity, 0);
}

// Bounds, each tried at the edge and one past: age 1-140 in both units; English height 24-96
// inches and weight 80-600 pounds; Metric height 61-244 cm and weight 36-227 kilos. The waist is
// never set here, yet the in-range rows pass.
TEST(InputsInRange, BoundsAreInclusive) {
    struct Case {
        Units units;
        int age, height, weight;
        bool inRange;
    } const cases[] = {
        {Units::English, 1, 24, 80, true},      {Units::English, 140, 96, 600, true},
        {Units::English, 0, 65, 150, false},    {Units::English, 141, 65, 150, false},
        {Units::English, 30, 23, 150, false},   {Units::English, 30, 97, 150, false},
        {Units::English, 30, 65, 79, false},    {Units::English, 30, 65, 601, false},
        {Units::Metric, 1, 61, 36, true},       {Units::Metric, 140, 244, 227, true},
        {Units::Metric, 30, 60, 70, false},     {Units::Metric, 30, 245, 70, false},
        {Units::Metric, 30, 170, 35, false},    {Units::Metric, 30, 170, 228, false},
    };
    for (const Case& c : cases) {
        ProfileInputs in;
        in.units = c.units;
        in.age = c.age;
        in.height = c.height;
        in.weight = c.weight;
        EXPECT_EQ(InputsInRange(in), c.inRange) << c.age << " " << c.height << " " << c.weight;
    }
}

// Results agree with weight × 703 / inches² and kilos / metres²: 150 × 703 / 4225 = 24.96, shown
// as 25.0; 100 / 1.8² = 30.86, shown as 30.9. A zero height gives 0 instead of dividing by zero.
TEST(ComputeBmi, RoundsToOneDecimalInBothUnits) {
    EXPECT_DOUBLE_EQ(ComputeBmi(Units::English, 150, 65), 25.0);
    EXPECT_DOUBLE_EQ(ComputeBmi(Units::English, 120, 70), 17.2);
    EXPECT_DOUBLE_EQ(ComputeBmi(Units::Metric, 68, 165), 25.0);
    EXPECT_DOUBLE_EQ(ComputeBmi(Units::Metric, 100, 180), 30.9);
    EXPECT_DOUBLE_EQ(ComputeBmi(Units::English, 150, 0), 0);
    EXPECT_DOUBLE_EQ(ComputeBmi(Units::Metric, 68, 0), 0);
}

// Each range includes its lower bound: 18.5 is Normal, 25.0 Overweight, 30.0 Obese.
TEST(BmiRangeText, BoundariesAtOneDecimal) {
    struct Case {
        double bmi;
        const char* range;
    } const cases[] = {
        {10.0, "Underweight"}, {18.4, "Underweight"}, {18.5, "Normal"}, {24.9, "Normal"},
        {25.0, "Overweight"}, {29.9, "Overweight"}, {30.0, "Obese"}, {45.0, "Obese"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BmiRangeText(c.bmi), std::string("this BMI is in the range: ") + c.range) << c.bmi;
    }
}

// Lower limits are 15, 22, 26 and 33 for women and 7, 15, 19 and 27 for men. This prefix has two
// blanks after the colon, unlike the BMI text's one.
TEST(BodyFatRangeText, LimitsPerSexAfterClamping) {
    struct Case {
        Sex sex;
        int percent;
        const char* range;
    } const cases[] = {
        {Sex::Female, 0, "Underweight"},   {Sex::Female, 14, "Underweight"},
        {Sex::Female, 15, "Athletic"},     {Sex::Female, 21, "Athletic"},
        {Sex::Female, 22, "Fit"},          {Sex::Female, 25, "Fit"},
        {Sex::Female, 26, "Acceptable"},   {Sex::Female, 32, "Acceptable"},
        {Sex::Female, 33, "Obese"},        {Sex::Female, 99, "Obese"},
        {Sex::Male, 0, "Underweight"},     {Sex::Male, 6, "Underweight"},
        {Sex::Male, 7, "Athletic"},        {Sex::Male, 14, "Athletic"},
        {Sex::Male, 15, "Fit"},            {Sex::Male, 18, "Fit"},
        {Sex::Male, 19, "Acceptable"},     {Sex::Male, 26, "Acceptable"},
        {Sex::Male, 27, "Obese"},          {Sex::Male, 99, "Obese"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BodyFatRangeText(c.sex, c.percent), std::string("this is in the range:  ") + c.range)
            << (c.sex == Sex::Male ? "male " : "female ") << c.percent;
    }
}

TEST(RecalcMetab, ValidInputsShowEverything) {
    const MetabolismResult r = RecalcMetab(Woman());
    EXPECT_TRUE(r.inRange);
    EXPECT_EQ(r.metabolism, 1466);
    EXPECT_EQ(r.metabolismCaption, "1466");
    EXPECT_EQ(r.dailyMetabolism, "1466");
    EXPECT_EQ(r.bodyFat, 29);
    EXPECT_EQ(r.bodyFatCaption, "29");
    EXPECT_EQ(r.bodyFatRange, "this is in the range:  Acceptable");
    EXPECT_DOUBLE_EQ(r.bmi, 25.0);
    // The BMI caption drops a trailing ".0": 25.0 shows as "25", while 17.2 keeps its decimal.
    EXPECT_EQ(r.bmiCaption, "25");
    EXPECT_EQ(r.bmiRange, "this BMI is in the range: Overweight");

    ProfileInputs slim = Woman();
    slim.weight = 120;
    slim.height = 70;
    EXPECT_EQ(RecalcMetab(slim).bmiCaption, "17.2");
}

TEST(RecalcMetab, MissingWaistKeepsNoMetabolismButShowsBmi) {
    ProfileInputs in = Woman();
    in.waist = 0;
    const MetabolismResult r = RecalcMetab(in);
    EXPECT_EQ(r.metabolism, 0);
    EXPECT_FALSE(r.metabolismCaption.has_value());
    EXPECT_EQ(r.dailyMetabolism, "0");
    EXPECT_EQ(r.bodyFatCaption, "??");
    EXPECT_EQ(r.bodyFatRange, "this is in the range:  ???");
    EXPECT_EQ(r.bmiCaption, "25");
}

TEST(RecalcMetab, OutOfRangeInputsShowQuestionMarks) {
    ProfileInputs in = Woman();
    in.weight = 601;
    const MetabolismResult r = RecalcMetab(in);
    EXPECT_FALSE(r.inRange);
    EXPECT_EQ(r.metabolism, 0);
    EXPECT_EQ(r.metabolismCaption, "??");
    EXPECT_FALSE(r.dailyMetabolism.has_value());
    EXPECT_EQ(r.bodyFatCaption, "??");
    EXPECT_EQ(r.bodyFatRange, "this is in the range:  ???");
    EXPECT_EQ(r.bmiCaption, "??");
    EXPECT_EQ(r.bmiRange, "");

    in.weight = 550;  // still shown here, though the goals refuse it
    EXPECT_EQ(RecalcMetab(in).metabolismCaption, "3211");
    EXPECT_EQ(RecalcGoals(in, {}).profile.metabolism, "??");
}

void ExpectNotComputed(const GoalsResult& g) {
    EXPECT_FALSE(g.computed);
    EXPECT_FALSE(g.calorieTarget.has_value());
    EXPECT_EQ(g.profile.metabolism, "??");
    EXPECT_EQ(g.profile.calories, "");
    EXPECT_EQ(g.profile.weeklyChange, "");
    EXPECT_EQ(g.profile.weeks, "");
    EXPECT_EQ(g.profile.changeWord, "you will lose:");
    for (const std::string* caption : {&g.plan.caloriesPerDay, &g.plan.metabolism, &g.plan.exercise,
                                       &g.plan.totalUsed, &g.plan.net, &g.plan.weeklyChange}) {
        EXPECT_EQ(*caption, "??");
    }
}

TEST(RecalcGoals, StopsWithoutMetabolism) {
    ProfileInputs in = Woman();
    in.waist = 0;
    {
        SCOPED_TRACE("missing waist");
        ExpectNotComputed(RecalcGoals(in, {}));
    }
    const struct {
        Units units;
        int weight;
        bool computed;
    } weights[] = {
        {Units::English, 79, false}, {Units::English, 80, true}, {Units::English, 500, true},
        {Units::English, 501, false}, {Units::Metric, 35, false}, {Units::Metric, 36, true},
        {Units::Metric, 227, true}, {Units::Metric, 228, false},
    };
    // Each row starts from a fresh Woman() because the missing-waist case above left in.waist at
    // 0.
    for (const auto& w : weights) {
        SCOPED_TRACE(w.weight);
        in = Woman();
        in.units = w.units;
        if (w.units == Units::Metric) in.height = 165;
        in.weight = w.weight;
        const GoalsResult g = RecalcGoals(in, {});
        if (w.computed) {
            EXPECT_TRUE(g.computed);
        } else {
            ExpectNotComputed(g);
        }
    }
}

// Index 2 is 1 pound a week, or 3500 / 7 = 500 calories a day, so 2000 - 500 = 1500. Net is target
// minus total used (1500 - 2000 = -500), which is -1.0 pound a week. Weeks to target are (208 -
// 198) / 1.0 = 10.
TEST(RecalcGoals, LosingOnePoundAWeek) {
    ProfileInputs in = Man();
    in.weekly = 2;  // "1 pound"
    in.target = 198;
    const GoalsResult g = RecalcGoals(in, {});
    EXPECT_TRUE(g.computed);
    EXPECT_EQ(g.targetDescription, "(target weight:  198 pounds)");
    EXPECT_EQ(g.metabolism, 2000);
    EXPECT_EQ(g.calorieTarget, 1500);
    EXPECT_EQ(g.profile.calories, "1500");
    EXPECT_EQ(g.plan.caloriesPerDay, "1500");
    EXPECT_EQ(g.profile.metabolism, "2000");
    EXPECT_EQ(g.plan.metabolism, "2000");
    EXPECT_EQ(g.plan.exercise, "0");
    EXPECT_EQ(g.plan.totalUsed, "2000");
    EXPECT_EQ(g.net, -500);
    EXPECT_EQ(g.plan.net, "-500 lost");
    EXPECT_DOUBLE_EQ(g.weeklyChange, -1.0);
    EXPECT_EQ(g.profile.weeklyChange, "1.0");
    EXPECT_EQ(g.plan.weeklyChange, "1.0");
    EXPECT_EQ(g.profile.changeWord, "you will lose:");
    EXPECT_EQ(g.profile.weeks, "10");
}

// Half the exercise calories raise the target, and all of them raise the calories used. For
// program 1, the target is 1500 + 75 = 1575, calories used are 2000 + 150 = 2150, and net is 1575
// - 2150 = -575.
TEST(RecalcGoals, ExerciseAddsHalfToTheTargetAndAllToCaloriesUsed) {
    struct Case {
        int program, exercise, target, totalUsed;
        const char* net;
    } const cases[] = {
        {0, 0, 1500, 2000, "-500 lost"},
        {1, 150, 1575, 2150, "-575 lost"},
        {2, 300, 1650, 2300, "-650 lost"},
        {3, 450, 1725, 2450, "-725 lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ProfileInputs in = Man();
        in.weekly = 2;
        in.exercise = c.program;
        const GoalsResult g = RecalcGoals(in, {});
        EXPECT_EQ(g.exerciseCalories, c.exercise);
        EXPECT_EQ(g.plan.exercise, std::to_string(c.exercise));
        EXPECT_EQ(g.calorieTarget, c.target);
        EXPECT_EQ(g.totalUsed, c.totalUsed);
        EXPECT_EQ(g.plan.net, c.net);
    }
}

// The main figure is the calorie target except for Points, where 1500 / 1800 × 38 = 31.7 rounds to
// 32. The switches {true, 1800} pin the target to 1800 (38 points), and a further {true, 25}
// replaces the points with 25. Carb counting shows the fifth switch's 120 grams while the target
// stays 1500.
TEST(RecalcGoals, MainFigureByDietType) {
    struct Case {
        DietStyle style;
        PlanSwitches plan;
        int target, mainFigure;
    } const cases[] = {
        {DietStyle::CalorieCounting, {}, 1500, 1500},
        {DietStyle::HealthyHeart, {}, 1500, 1500},
        {DietStyle::Zone, {}, 1500, 1500},
        {DietStyle::Points, {}, 1500, 32},  // 1500 / 1800 × 38 = 31.7
        {DietStyle::Points, {true, 1800}, 1800, 38},
        {DietStyle::Points, {true, 1800, true, 25}, 1800, 25},
        {DietStyle::CarbGrams, {false, 0, false, 0, 120}, 1500, 120},
        {DietStyle::CalorieCounting, {true, 2200}, 2200, 2200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ProfileInputs in = Man();
        in.weekly = 2;
        in.style = c.style;
        const GoalsResult g = RecalcGoals(in, c.plan);
        EXPECT_EQ(g.calorieTarget, c.target);
        EXPECT_EQ(g.mainFigure, c.mainFigure);
        EXPECT_EQ(g.profile.calories, std::to_string(c.mainFigure));
        EXPECT_EQ(g.plan.caloriesPerDay, std::to_string(c.mainFigure));
    }
}

// Gaining index 3 is 1.5 pounds: +750 a day, and (220 - 208) / 1.5 = 8 weeks. A target on the
// wrong side gives "--", reaching or having no target gives "", and a zero rate gives "n/a" and
// "--".
TEST(RecalcGoals, ChangeWordsAndWeeksToTarget) {
    struct Case {
        const char* name;
        bool gain;
        int weekly, target;
        const char* net;
        const char* change;
        const char* word;
        const char* weeks;
    } const cases[] = {
        {"losing towards target", false, 2, 198, "-500 lost", "1.0", "you will lose:", "10"},
        {"losing, target above", false, 2, 220, "-500 lost", "1.0", "you will lose:", "--"},
        {"at target", false, 2, 208, "-500 lost", "1.0", "you will lose:", ""},
        {"gaining towards target", true, 3, 220, "750 gained", "1.5", "you will gain:", "8"},
        {"gaining, target below", true, 2, 198, "500 gained", "1.0", "you will gain:", "--"},
        {"no rate", false, 0, 198, "0", "n/a", "you will lose:", "--"},
        {"no target", false, 2, 0, "-500 lost", "1.0", "you will lose:", ""},
        {"half a pound", false, 1, 198, "-250 lost", "0.5", "you will lose:", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileInputs in = Man();
        in.gain = c.gain;
        in.weekly = c.weekly;
        in.target = c.target;
        const GoalsResult g = RecalcGoals(in, {});
        EXPECT_EQ(g.plan.net, c.net);
        EXPECT_EQ(g.profile.weeklyChange, c.change);
        EXPECT_EQ(g.plan.weeklyChange, c.change);
        EXPECT_EQ(g.profile.changeWord, c.word);
        EXPECT_EQ(g.profile.weeks, c.weeks);
    }
}

// 1466 - 5000 is negative, so the target is held at 0, and net is 0 - 1466.
TEST(RecalcGoals, TargetIsNeverNegative) {
    ProfileInputs in = Woman();
    in.weekly = 13;  // 10 pounds a week: 5000 calories a day
    const GoalsResult g = RecalcGoals(in, {});
    EXPECT_EQ(g.calorieTarget, 0);
    EXPECT_EQ(g.plan.net, "-1466 lost");
}

// Index 5 is 1.1 pounds, so the net is -550 a day. The change is shown in kilos, 1.1 / 2.2046 ≈
// 0.499, printed as "0.5", and (80 - 70) / 0.5 = 20 weeks.
TEST(RecalcGoals, MetricShowsKilosPerWeek) {
    ProfileInputs in;
    in.units = Units::Metric;
    in.sex = Sex::Female;
    in.age = 30;
    in.height = 165;
    in.weight = 80;
    in.waist = 81;
    in.activity = 1;
    in.target = 70;
    in.weekly = 5;  // "0.5 kilos", 1.1 pounds
    const GoalsResult g = RecalcGoals(in, {});
    ASSERT_TRUE(g.computed);
    EXPECT_EQ(g.targetDescription, "(target weight:  70 kilos)");
    EXPECT_EQ(g.net, -550);
    EXPECT_NEAR(g.weeklyChange, -0.499, 0.001);
    EXPECT_EQ(g.profile.weeklyChange, "0.5");
    EXPECT_EQ(g.profile.weeks, "20");

    in.target = 0;
    EXPECT_EQ(RecalcGoals(in, {}).targetDescription, "(target weight:  ??? kilos)");
    in.units = Units::English;
    EXPECT_EQ(RecalcGoals(in, {}).targetDescription, "(target weight:  ??? pounds)");
}

}  // namespace
}  // namespace zelko::diet
