// The summary picture's model: its calorie target, named values, gauges and bars.
#include "diary/summary_picture.h"

#include <gtest/gtest.h>

#include <climits>

#include "diet/diet_plans.h"

namespace zelko::diary {
namespace {

using diet::GoalSettings;

// Tests the summary picture model. This covers PictureCalorieTarget and SummaryPointsAllowance,
// the gauges and bars that BuildSummaryPicture lays out for each summary type, SummaryValues'
// named texts, and that extreme targets and inputs keep every fill in range. Plan builds
// GoalSettings from the given switches over fixed default values, applying overrides through
// SetValue. Inputs gives a day that meets its 1800-calorie target with a 30/40/30 split. Most
// table cases change one thing from these baselines and check the result.
GoalSettings Plan(std::initializer_list<diet::GoalSwitch> goals,
                  std::initializer_list<diet::GoalValue> overrides = {}) {
    GoalSettings s;
    s.goals = goals;
    // The defaults hold a 30/40/30 calorie split, gram targets of 60/180/135, an own calorie
    // target of 1500 under caloverideval and a manual points value of 24.
    s.values = {{"calfat", 30},    {"calcarb", 40},     {"calprot", 30},        {"gramfat", 60},
                {"gramcarb", 180}, {"gramprot", 135},   {"sodium", 1400},       {"cholvalue", 300},
                {"fiber", 25},     {"pointsvalue", 24}, {"caloverideval", 1500}};
    for (const diet::GoalValue& v : overrides) s.SetValue(v.name, v.value);
    return s;
}

SummaryInputs Inputs() {
    SummaryInputs in;
    DayValues& d = in.day;
    d.calories = 1800;
    // The day matches the plan exactly. 540, 720 and 540 calories are 30 %, 40 % and 30 % of 1800.
    // The grams agree too: 60 g fat × 9 = 540, 180 g carb × 4 = 720 and 135 g protein × 4 = 540.
    d.fatcal = 540, d.carbcal = 720, d.protcal = 540;
    d.fatgram = 60, d.carbgram = 180, d.protgram = 135;
    d.sodium = 2000, d.cholesterol = 150, d.fiber = 30, d.points = 30.4, d.netCarbs = 36.4;
    in.balance = 0;
    in.exerciseCalories = 200;
    in.calorieTarget = 1800;
    return in;
}

// Gauge captions come first and bar captions after them, which is the order the expected caption
// lists follow.
std::vector<std::string> CaptionsOf(const SummaryPicture& p) {
    std::vector<std::string> c;
    for (const Gauge& g : p.gauges) c.push_back(g.caption);
    for (const Bar& b : p.bars) c.push_back(b.caption);
    return c;
}

TEST(PictureCalorieTarget, ComputedOrOwnTarget) {
    // The own value 1500 wins only with calbased on and calzelk off. An own value of 0 falls back
    // to the computed 1800, and with -1 on both sides the result is -1.
    struct Case {
        bool calbased, calzelk;
        int own, target, expected;
    } const cases[] = {
        {false, false, 1500, 1800, 1800}, {true, true, 1500, 1800, 1800}, {true, false, 1500, 1800, 1500},
        {true, false, 0, 1800, 1800},     {true, false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const GoalSettings plan =
            Plan({{"calbased", c.calbased}, {"calzelk", c.calzelk}}, {{"caloverideval", c.own}});
        EXPECT_EQ(PictureCalorieTarget(plan, c.target), c.expected) << c.calbased << c.calzelk << c.own;
    }
}

TEST(SummaryPointsAllowance, OwnComputedOrAHundred) {
    // With no switches the allowance is a flat 100. pointsnorm computes 38 from the 1800-calorie
    // target, and adding pointsmanual makes it use the plan's pointsvalue of 24 instead.
    EXPECT_EQ(SummaryPointsAllowance(Plan({}), 1800), 100);
    EXPECT_EQ(SummaryPointsAllowance(Plan({{"pointsnorm", true}}), 1800), 38);
    EXPECT_EQ(SummaryPointsAllowance(Plan({{"pointsnorm", true}, {"pointsmanual", true}}), 1800), 24);
}

TEST(BuildSummaryPicture, EachTypeHasItsGaugesAndBars) {
    using Captions = std::vector<std::string>;
    // An unknown or empty type is drawn as basic, and type names match regardless of case, as
    // "Gram Counter" shows. Only calorie counter, zone and gram counter get the today column, and
    // only gram counter gets a net-carbs line.
    struct Case {
        const char* type;
        const char* drawn;
        Captions captions;
        bool today;
    } const cases[] = {
        {"basic", "basic", {"Energy Balance", "Calories", "Exercise", "Fat:", "Carb:", "Prot:"}, false},
        {"healthy heart", "healthy heart", {"Calories", "Fat(gr)", "Sodium", "Chol.", "Fiber"}, false},
        {"points", "points", {"Points", "Calories", "Fat(gr)", "Fiber"}, false},
        {"calorie counter",
         "calorie counter",
         {"Energy Balance", "Calories", "Fat:", "Carb:", "Prot:"},
         true},
        {"zone", "zone", {"Energy Balance", "Calories", "Fat:", "Carb:", "Prot:"}, true},
        {"Gram Counter", "gram counter", {"Energy Balance", "Calories", "Fat:", "Carb:", "Prot:"}, true},
        {"fancy", "basic", {"Energy Balance", "Calories", "Exercise", "Fat:", "Carb:", "Prot:"}, false},
        {"", "basic", {"Energy Balance", "Calories", "Exercise", "Fat:", "Carb:", "Prot:"}, false},
    };
    for (const Case& c : cases) {
        const SummaryPicture p = BuildSummaryPicture(c.type, Inputs(), Plan({}));
        EXPECT_EQ(p.type, c.drawn) << c.type;
        EXPECT_EQ(CaptionsOf(p), c.captions) << c.type;
        EXPECT_EQ(p.todayColumn, c.today) << c.type;
        EXPECT_EQ(p.netCarbs.empty(), p.type != "gram counter") << c.type;
    }
    // Every diet type's summaryType must be a name the builder knows, since an unknown name would
    // come back as basic.
    for (const diet::DietType& type : diet::DietTypes()) {
        EXPECT_EQ(BuildSummaryPicture(type.summaryType, Inputs(), Plan({})).type, type.summaryType);
    }
}

TEST(BuildSummaryPicture, GaugeFillsAndColours) {
    // A gauge fills 1 to 54 pixels with the target at 33, and fractions are dropped. Fiber 30
    // against 25 gives 30 / 25 × 33 = 39.6, shown as 39, and points 30.4 against 100 give 10.
    // Going over the target turns calories and sodium red but fiber green, and exercise stays
    // green throughout. A value too wide for the pointer shows ^^^^, and a target of 0 or below
    // greys the gauge at 1 pixel.
    struct Case {
        const char* what;
        void (*change)(SummaryInputs&);
        const char* type;
        std::size_t gauge;
        int fill;
        FillColour colour;
        const char* target;
        const char* pointer;
    } const cases[] = {
        {"calories at the target sit at 33", [](SummaryInputs&) {}, "basic", 1, 33, FillColour::Green, "1800",
         "1800"},
        {"calories above the target", [](SummaryInputs& in) { in.day.calories = 1801; }, "basic", 1, 33,
         FillColour::Red, "1800", "1801"},
        {"calories far above stop at 54", [](SummaryInputs& in) { in.day.calories = 123456; }, "basic", 1, 54,
         FillColour::Red, "1800", "^^^^"},
        {"no calories still show one pixel", [](SummaryInputs& in) { in.day.calories = 0; }, "basic", 1, 1,
         FillColour::Green, "1800", "0"},
        {"balance even sits at the target", [](SummaryInputs&) {}, "zone", 0, 33, FillColour::Green, "even",
         "0"},
        {"balance at the scale's foot", [](SummaryInputs& in) { in.balance = -5000; }, "zone", 0, 1,
         FillColour::Green, "even", "-5000"},
        {"balance at the scale's top", [](SummaryInputs& in) { in.balance = 1000; }, "zone", 0, 54,
         FillColour::Red, "even", "1000"},
        {"exercise is always green", [](SummaryInputs& in) { in.exerciseCalories = 800; }, "basic", 2, 54,
         FillColour::Green, "", "800"},
        {"fiber above its target is good", [](SummaryInputs&) {}, "healthy heart", 4, 39, FillColour::Green,
         "25", "30"},
        {"fiber at its target is good", [](SummaryInputs& in) { in.day.fiber = 25; }, "healthy heart", 4, 33,
         FillColour::Green, "25", "25"},
        {"fiber below its target", [](SummaryInputs& in) { in.day.fiber = 20; }, "healthy heart", 4, 26,
         FillColour::Red, "25", "20"},
        {"sodium above its limit", [](SummaryInputs&) {}, "healthy heart", 2, 47, FillColour::Red, "1400",
         "2000"},
        {"points against a hundred", [](SummaryInputs&) {}, "points", 0, 10, FillColour::Green, "100", "30"},
        {"no calorie target yet: grey", [](SummaryInputs& in) { in.calorieTarget = -1; }, "points", 1, 1,
         FillColour::Grey, "-1", "1800"},
        {"a target of 0: grey", [](SummaryInputs& in) { in.calorieTarget = 0; }, "basic", 1, 1,
         FillColour::Grey, "0", "1800"},
    };
    for (const Case& c : cases) {
        SummaryInputs in = Inputs();
        c.change(in);
        const SummaryPicture p = BuildSummaryPicture(c.type, in, Plan({}));
        // The gauge index is checked first so that a type with fewer gauges fails this case
        // instead of reading past the vector.
        ASSERT_LT(c.gauge, p.gauges.size()) << c.what;
        const Gauge& g = p.gauges[c.gauge];
        EXPECT_EQ(g.fill, c.fill) << c.what;
        EXPECT_EQ(g.colour, c.colour) << c.what;
        EXPECT_EQ(g.targetText, c.target) << c.what;
        EXPECT_EQ(g.pointer, c.pointer) << c.what;
    }
}

TEST(BuildSummaryPicture, BarsAndTheTodayColumn) {
    // The today text differs by type. It is blank for basic, a percent of calories for zone,
    // calories for calorie counter and grams for gram counter. Zone's fat, at 30 % against a 20 %
    // target, is red and fills further than the others.
    struct Case {
        const char* type;
        GoalSettings plan;
        std::array<int, 3> fills;
        std::array<FillColour, 3> colours;
        std::array<const char*, 3> targets, today;
    } const cases[] = {
        // Percent of the calorie target against 30/40/30: 30, 40, 30 fill half the bar.
        {"basic",
         Plan({}),
         {16, 16, 16},
         {FillColour::Green, FillColour::Green, FillColour::Green},
         {"30", "40", "30"},
         {"", "", ""}},
        {"zone",
         Plan({}, {{"calfat", 20}}),
         {25, 16, 16},
         {FillColour::Red, FillColour::Green, FillColour::Green},
         {"20", "40", "30"},
         {"30%", "40%", "30%"}},
        // Calories against their part of the target: 30 % of 1800 is 540.
        {"calorie counter",
         Plan({}),
         {16, 16, 16},
         {FillColour::Green, FillColour::Green, FillColour::Green},
         {"540", "720", "540"},
         {"540", "720", "540"}},
        // The carb-counting preset's 0 g of fat and protein are no target: grey, nothing divided.
        {"gram counter",
         Plan({}, {{"gramfat", 0}, {"gramcarb", 20}, {"gramprot", 0}}),
         {1, 33, 1},
         {FillColour::Grey, FillColour::Red, FillColour::Grey},
         {"0", "20", "0"},
         {"60g", "180g", "135g"}},
    };
    for (const Case& c : cases) {
        const SummaryPicture p = BuildSummaryPicture(c.type, Inputs(), c.plan);
        ASSERT_EQ(p.bars.size(), 3u) << c.type;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p.bars[i].fill, c.fills[i]) << c.type << i;
            EXPECT_EQ(p.bars[i].colour, c.colours[i]) << c.type << i;
            EXPECT_EQ(p.bars[i].targetText, c.targets[i]) << c.type << i;
            EXPECT_EQ(p.bars[i].today, c.today[i]) << c.type << i;
        }
    }
    // 1200 g of carbs is too wide for the today text, which shows ^^^^. The net-carbs line prints
    // 36.4 as a whole 36.
    SummaryInputs big = Inputs();
    big.day.carbgram = 1200;
    const SummaryPicture gram = BuildSummaryPicture("gram counter", big, Plan({}));
    EXPECT_EQ(gram.bars[1].today, "^^^^");
    EXPECT_EQ(gram.netCarbs, "Net carbs: 36 g");
}

TEST(SummaryValues, NamedValuesForThePicture) {
    const SummaryInputs in = Inputs();
    // The arguments after the day are echoed as energybalance -250, exercise 200 and the 1800
    // calorie target. Points 30.4 and net carbs 36.4 are printed as whole numbers.
    const std::vector<NamedText> values = SummaryValues(in.day, -250, 200, 1800);
    const std::vector<NamedText> expected = {
        {"calories", "1800"},   {"sodium", "2000"}, {"energybalance", "-250"}, {"exercise", "200"},
        {"cholesterol", "150"}, {"fiber", "30"},    {"fatgram", "60"},         {"protgram", "135"},
        {"carbgram", "180"},    {"fatcal", "540"},  {"carbcal", "720"},        {"protcal", "540"},
        {"fatper", "30"},       {"carbper", "40"},  {"protper", "30"},         {"points", "30"},
        {"netcarb", "36"},
    };
    EXPECT_EQ(values, expected);
    // Entries 12 and 14 are fatper and protper. With a target of 0 or -1 nothing is divided and
    // both read 0.
    for (const int target : {0, -1}) {
        const std::vector<NamedText> none = SummaryValues(in.day, 0, 0, target);
        EXPECT_EQ(none[12].text, "0");
        EXPECT_EQ(none[14].text, "0");
    }
    // With a target of 7, fatper is 540 / 7 × 100 = 7714.2857, printed with one decimal as 7714.3.
    EXPECT_EQ(SummaryValues(in.day, 0, 0, 7)[12].text, "7714.3");
}

TEST(BuildSummaryPicture, ZeroNegativeAbsentOrHugeTargetsNeverBreakTheFill) {
    GoalSettings absent;  // no values at all: every target reads -1
    GoalSettings huge = Plan({{"pointsmanual", true}});
    for (diet::GoalValue& v : huge.values) v.value = INT_MAX;
    GoalSettings negative = Plan({{"pointsmanual", true}});
    for (diet::GoalValue& v : negative.values) v.value = INT_MIN;
    // Every plan, target and type is combined with a balance of four times INT_MAX, INT_MAX
    // calories and 1e300 points. Each fill must stay inside its gauge or bar, each pointer must
    // stay within five characters, and no bar text may print nan or inf.
    for (const GoalSettings* plan : {&absent, &huge, &negative}) {
        for (const int target : {INT_MIN, -1, 0, 1, INT_MAX}) {
            for (const char* type :
                 {"basic", "healthy heart", "points", "calorie counter", "zone", "gram counter"}) {
                SummaryInputs in = Inputs();
                in.calorieTarget = target;
                in.balance = std::int64_t(INT_MAX) * 4;
                in.day.calories = INT_MAX;
                in.day.points = 1e300;
                const SummaryPicture p = BuildSummaryPicture(type, in, *plan);
                for (const Gauge& g : p.gauges) {
                    EXPECT_GE(g.fill, 1);
                    EXPECT_LE(g.fill, kGaugeHeight - 1);
                    EXPECT_LE(g.pointer.size(), 5u);
                }
                for (const Bar& b : p.bars) {
                    EXPECT_GE(b.fill, 1);
                    EXPECT_LE(b.fill, kBarWidth);
                    EXPECT_EQ(b.today.find("nan"), std::string::npos);
                    EXPECT_EQ(b.today.find("inf"), std::string::npos);
                }
            }
        }
    }
}

}  // namespace
}  // namespace zelko::diary
