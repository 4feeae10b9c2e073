// Meal and day totals of the day's food lines.
#include "diary/day_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "diary/tests/line_lists.h"

namespace zelko::diary {
namespace {

using catalogue::TDatabaseObject;
using testing::DiaryList;

// Indexes 1 to 4 keep their number, 5 goes to slot 0, 6 and 7 move down to slots 5 and 6, and
// every other index, exercise's 10 and negatives included, falls to slot 0.
TEST(MealSlot, MealIndexesMapToSixSlots) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3},  {4, 4},  {5, 0},  {6, 5},  {7, 6},
                                         {0, 0}, {8, 0}, {10, 0}, {50, 0}, {75, 0}, {80, 0}, {-1, 0}};
    for (const auto& [index, slot] : cases) EXPECT_EQ(MealSlot(index), slot) << index;
}

// A line hides only with zero calories and a description that, trimmed and in either case, is
// empty or the single letter d; dd or any calories keep it shown.
TEST(HiddenLine, OnlyEmptyOrDLinesWithoutCalories) {
    struct Case {
        const char* desc;
        double cal;
        bool hidden;
    } const cases[] = {
        {"d", 0, true},   {" D ", 0, true}, {"", 0, true},       {"  ", 0, true},
        {"d", 12, false}, {"", 12, false},  {"Apple", 0, false}, {"dd", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HiddenLine(c.desc, c.cal), c.hidden) << c.desc << "/" << c.cal;
}

// A day of breakfast (two lines), dinner, snack 2 (index 6) and meal 6 (index 7), with an
// exercise row and a hidden row that must not count.
struct SampleDay {
    // Two servings, so each value below counts twice in the totals.
    TDatabaseObject toast = DiaryList(2, {{"cal", 100},
                                          {"fat", 5},
                                          {"carb", 10},
                                          {"prot", 2},
                                          {"fiber", 1.4f},
                                          {"sodium", 150},
                                          {"satfat", 1}});
    TDatabaseObject juice =
        DiaryList(1, {{"cal", 120}, {"carb", 30}, {"sugar", 25}, {"gl_index", 50}, {"vc", 90}});
    TDatabaseObject steak =
        DiaryList(1.5f, {{"cal", 300}, {"fat", 20}, {"prot", 30}, {"chol", 90}, {"sodium", 70}});
    TDatabaseObject nuts = DiaryList(1, {{"cal", 170}, {"fat", 15}, {"carb", 6}, {"prot", 6}, {"fiber", 3}});
    TDatabaseObject tea = DiaryList(1, {{"cal", 2}, {"caf", 40}});
    TDatabaseObject exercise;
    // Index 2 with description d and no calories, so its sodium 999 must appear in no total.
    TDatabaseObject hidden = DiaryList(1, {{"sodium", 999}});
    std::vector<DayLine> lines;

    SampleDay() {
        exercise.Add("excal", 300);
        // The line with no list, at index 4, adds nothing to any sum.
        lines = {{1, "Toast", &toast}, {1, "Juice", &juice},   {3, "Steak", &steak},
                 {6, "Nuts", &nuts},   {7, "Tea", &tea},       {10, "Walking", &exercise},
                 {2, "d", &hidden},    {4, "Nothing", nullptr}};
    }
};

TEST(TotalDay, SumsByNameIntoMealSlotsAndTheDay) {
    const SampleDay s;
    const DayTotals t = TotalDay(s.lines);
    struct Case {
        int slot;  // 0 = the day
        const char* name;
        double sum;
    } const cases[] = {
        // slot 2 holds only the hidden line
        {1, "cal", 320},     {1, "fat", 10},     {1, "carb", 50},   {1, "sodium", 300}, {1, "fatcal", 97},
        {1, "carbcal", 206}, {1, "protcal", 17}, {1, "fiber", 2.8}, {1, "fatper", 30},  {1, "carbper", 64},
        {1, "protper", 5},   {1, "satfat", 2},   {2, "cal", 0},     {2, "sodium", 0},   {3, "cal", 450},
        {3, "chol", 135},    {5, "cal", 170},    {6, "caf", 40},    {4, "cal", 0},      {7, "cal", 0},
        {0, "cal", 942},     {0, "sodium", 405}, {0, "vc", 90},     {0, "Fat#45", 55},  {0, "comments", 0},
        {0, "count", 0},     {0, "excal", 0},
    };
    // Breakfast's 320 calories are 2 × 100 for the toast plus 120 for the juice; dinner's 450 and
    // 135 are the steak's 300 and 90 times 1.5; the day's 942 adds the nuts' 170 and the tea's 2,
    // and its sodium 405 is 300 + 105 without the hidden 999. Fat#45 reads the fat sum 10 + 30 +
    // 15, and count and excal are not summed, so the walk's 300 is absent.
    for (const Case& c : cases) {
        // Slot 0 picks the day's sums, any other number that meal's.
        const NutrientSums& sums = c.slot == 0 ? t.day : t.Meal(c.slot);
        EXPECT_NEAR(sums[c.name], c.sum, 1e-4) << c.slot << " " << c.name;
    }
    // Points add up line by line, each as the catalogue rounded it.
    const double points =
        catalogue::NutrientValue("points", s.toast) + catalogue::NutrientValue("points", s.juice);
    EXPECT_NEAR(t.Meal(1)["points"], points, 1e-4);
    // The day's shares are those of the day's calorie parts, not a sum of the meals'.
    const catalogue::Shares day =
        catalogue::ShareOfThree(float(t.day["fatcal"]), float(t.day["carbcal"]), float(t.day["protcal"]));
    EXPECT_EQ(t.day["fatper"], day.a);
    EXPECT_EQ(t.day["protper"], day.c);
}

TEST(TotalDay, TheDayTablesCommentsChangeNoSum) {
    // The two lists differ only in the third argument, which carries the comments value; the day's
    // sums must still match exactly.
    const TDatabaseObject plain = DiaryList(1, {{"cal", 100}, {"fat", 5}}, 0);
    const TDatabaseObject withComments = DiaryList(1, {{"cal", 100}, {"fat", 5}}, 12345);
    const std::vector<DayLine> a = {{1, "x", &plain}}, b = {{1, "x", &withComments}};
    EXPECT_EQ(TotalDay(a).day.values, TotalDay(b).day.values);
}

TEST(TotalDay, GlycemicIndexIsTheCarbohydrateWeightedMeanOfTheFoods) {
    // Carbohydrate only, so the carbohydrate calories are the calories.
    const TDatabaseObject oats = DiaryList(1, {{"cal", 80}, {"carb", 20}, {"gl_index", 50}});
    const TDatabaseObject bread =
        DiaryList(2, {{"cal", 40}, {"carb", 10}, {"gl_index", 100}});  // two servings
    const TDatabaseObject egg =
        DiaryList(1, {{"cal", 40}, {"prot", 10}, {"gl_index", 70}});         // no carbohydrate
    const TDatabaseObject rice = DiaryList(1, {{"cal", 40}, {"carb", 10}});  // no index
    const TDatabaseObject beans = DiaryList(1, {{"cal", 160}, {"carb", 40}, {"gl_index", 30}});
    const std::vector<DayLine> lines = {
        {1, "Oats", &oats}, {1, "Bread", &bread}, {2, "Egg", &egg}, {4, "Rice", &rice}, {3, "Beans", &beans}};
    // Each line weighs in with its carbohydrate calories over all servings, and only when it has
    // an index; the index itself is not scaled by servings.
    const DayTotals t = TotalDay(lines);
    struct Case {
        int slot;
        double mean;
    } const cases[] = {
        {1, 75},            // (50 × 80 + 100 × 80) / 160: two servings leave the bread's 100 alone
        {2, 0},             // an index without carbohydrate weighs nothing
        {4, 0},             // carbohydrate without an index
        {3, 30},   {5, 0},  // no lines
        {0, 52.5},          // the day over all its lines: (4000 + 8000 + 4800) / 320, not a sum of means
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ((c.slot == 0 ? t.day : t.Meal(c.slot))["gl_index"], c.mean) << c.slot;
    }
    // A line's index is its list value, unchanged by its two servings.
    EXPECT_DOUBLE_EQ(LineGlycemicIndex(bread), 100);
    EXPECT_EQ(LineCellText(bread, "gl_index#45"), "100");
    // The day's 52.5 shows as 53, a whole number in the text.
    EXPECT_EQ(DayTotalText(t, "gl_index"), "53");
    EXPECT_EQ(MealTotalText(t, 1, "gl_index"), "75");
    // With zero servings the line's index is 0 even though the list holds 60.
    EXPECT_DOUBLE_EQ(LineGlycemicIndex(DiaryList(0, {{"carb", 10}, {"gl_index", 60}})), 0);
}

TEST(NetCarbs, CarbohydrateLessFiberForAllServingsNeverBelowZero) {
    const TDatabaseObject pasta = DiaryList(2, {{"cal", 150}, {"carb", 30}, {"fiber", 12}});
    const TDatabaseObject bran = DiaryList(1, {{"cal", 50}, {"carb", 8}, {"fiber", 10}});
    // (30 − 12) × 2 servings = 36.
    EXPECT_DOUBLE_EQ(LineNetCarbs(pasta), 36);
    // 8 − 10 would be −2 and is held at 0.
    EXPECT_DOUBLE_EQ(LineNetCarbs(bran), 0);
    EXPECT_EQ(LineCellText(pasta, "netcarb#45"), "36");
    // A zero result leaves the cell empty; the column name needs no #45 suffix.
    EXPECT_EQ(LineCellText(bran, "netcarb"), "");
    const std::vector<DayLine> lines = {{1, "Pasta", &pasta}, {1, "Bran", &bran}, {3, "Pasta", &pasta}};
    const DayTotals t = TotalDay(lines);
    EXPECT_DOUBLE_EQ(t.Meal(1).NetCarbs(), 36);
    // 36 from each pasta line and 0 from the bran, across breakfast and dinner.
    EXPECT_DOUBLE_EQ(t.day["netcarb"], 72);
    EXPECT_EQ(DayTotalText(t, "netcarb#45"), "72");
    EXPECT_DOUBLE_EQ(ValuesOfDay(t).netCarbs, 72);
}

TEST(LineCellText, FormatsOfTheRowCells) {
    const TDatabaseObject line =
        DiaryList(1, {{"cal", 100}, {"fat", 5}, {"carb", 10}, {"prot", 2}, {"sugar", 2.25f}});
    struct Case {
        const char* column;
        const char* text;
    } const cases[] = {
        {"cal#45", "100"}, {"fat", "5"},     {"sugar", "2.3"}, {"fiber", ""},     {"fatcal", "48"},
        {"carbcal", "43"}, {"protcal", "9"}, {"fatper", "48"}, {"points", "2.5"}, {"unknown", ""},
    };
    // Sugar 2.25 shows with one decimal as 2.3, points with one decimal, a missing fiber value and
    // an unknown column as empty text, and the other columns as whole numbers.
    for (const Case& c : cases) EXPECT_EQ(LineCellText(line, c.column), c.text) << c.column;
    // 1234 calories give 24.7 points, again with one decimal.
    EXPECT_EQ(LineCellText(DiaryList(1, {{"cal", 1234}}), "points"), "24.7");
}

TEST(TotalsGrid, MealRowAndDayRowTexts) {
    const TDatabaseObject breakfast = DiaryList(1, {{"cal", 100}, {"fat", 5}, {"carb", 10}, {"prot", 2}});
    const TDatabaseObject dinner = DiaryList(1, {{"cal", 1234.4f}, {"prot", 50}, {"sodium", 9.96f}});
    const std::vector<DayLine> lines = {{1, "a", &breakfast}, {3, "b", &dinner}};
    // Dinner's 50 g of protein and no fat pull the day's fat share down to 4 and its protein share
    // up to 93.
    const DayTotals t = TotalDay(lines);
    struct Case {
        const char* column;
        const char* meal;  // breakfast
        const char* day;
    } const cases[] = {
        {"cal#45", "100", "1334"},                             // 100 + 1234.4
        {"fatper#45", "48", "4"},                              // the day's share of its own calorie parts
        {"protper", "9", "93"},    {"points", "2.5", "27.2"},  // 2.5 + 24.7: one decimal below 100
        {"sodium", "0", "10"},     {"fat", "5", "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MealTotalText(t, 1, c.column), c.meal) << c.column;
        EXPECT_EQ(DayTotalText(t, c.column), c.day) << c.column;
    }
    EXPECT_EQ(MealTotalText(t, 0, "cal"), "0");  // the Exercise and Personal tabs have no meal
}

TEST(ValuesOfDay, RoundedValuesAndShares) {
    const TDatabaseObject breakfast =
        DiaryList(1, {{"cal", 500}, {"fat", 10}, {"satfat", 5.5f}, {"fiber", 4.6f}});
    const TDatabaseObject dinner =
        DiaryList(1, {{"cal", 1500}, {"carb", 100}, {"prot", 50.5f}, {"chol", 80.5f}});
    const std::vector<DayLine> lines = {{1, "a", &breakfast}, {3, "b", &dinner}};
    const DayValues v = ValuesOfDay(TotalDay(lines));
    // 500 + 1500.
    EXPECT_EQ(v.calories, 2000);
    EXPECT_EQ(v.cholesterol, 80);  // halves to even
    // 4.6 g rounds to 5.
    EXPECT_EQ(v.fiber, 5);
    EXPECT_DOUBLE_EQ(v.fiberGrams, 4.599999904632568);  // single precision as the list holds it
    // 50.5 halves to even as well, to 50.
    EXPECT_EQ(v.protgram, 50);
    EXPECT_EQ(v.satfatShare, 2);  // 5.5 × 9 / 2000 × 100 = 2.475
    // 500 and 1500 of the 2000 calories: breakfast first, dinner at index 3 third.
    EXPECT_EQ(v.mealShares, (std::array<int, 5>{25, 0, 75, 0, 0}));
    // Here the three calorie parts add back to the 2000 calories.
    EXPECT_EQ(v.fatcal + v.carbcal + v.protcal, 2000);

    const TDatabaseObject crumbs = DiaryList(1, {{"cal", 0.4f}, {"satfat", 1}});
    const std::vector<DayLine> tiny = {{1, "crumbs", &crumbs}};
    const DayValues none = ValuesOfDay(TotalDay(tiny));
    EXPECT_EQ(none.mealShares, (std::array<int, 5>{}));  // below 1 calorie
    // 1 g × 9 / 0.4 calories × 100 = 2250, so the share is not capped at 100.
    EXPECT_EQ(none.satfatShare, 2250);

    // The 250 passed in becomes the exercise calories; totals and values come from the same day.
    const diet::GoalDay g = GoalDayOf(TotalDay(lines), v, 250);
    EXPECT_EQ(g.calories, 2000);
    EXPECT_EQ(g.exerciseCalories, 250);
    EXPECT_EQ(g.mealShares, v.mealShares);
}

TEST(GoalDayOf, VitaminsInTheAllowanceOrder) {
    const TDatabaseObject pill = DiaryList(1, {{"calc", 1},
                                               {"iron", 2},
                                               {"magn", 3},
                                               {"phos", 4},
                                               {"zinc", 5},
                                               {"sele", 6},
                                               {"va", 7},
                                               {"vd", 8},
                                               {"ve", 9},
                                               {"vc", 10},
                                               {"vb1", 11},
                                               {"vb2", 12},
                                               {"vb3", 13},
                                               {"vb6", 14},
                                               {"vb8", 15},
                                               {"vb12", 16},
                                               {"vb5", 99},
                                               {"copp", 99},
                                               {"cal", 1}});
    const std::vector<DayLine> lines = {{2, "pill", &pill}};
    const DayTotals t = TotalDay(lines);
    const diet::GoalDay g = GoalDayOf(t, ValuesOfDay(t), 0);
    // The values 1 to 16 come back in the pill's order; vb5 and copp, at 99, are not among them.
    for (std::size_t i = 0; i < g.vitamins.size(); ++i) EXPECT_DOUBLE_EQ(g.vitamins[i], double(i + 1)) << i;
}

TEST(TotalDay, DamagedOrHugeValuesGiveFiniteTotals) {
    const float inf = std::numeric_limits<float>::infinity();
    // A list with a NaN calorie value, infinite fat and index, negative infinite carbohydrate and
    // the largest float in two derived columns.
    TDatabaseObject broken;
    broken.Add("count", 1);
    broken.Add("cal", std::nanf(""));
    broken.Add("fat", inf);
    broken.Add("carb", -inf);
    broken.Add("gl_index", inf);
    broken.Add("carbcal", std::numeric_limits<float>::max());
    broken.Add("points", std::numeric_limits<float>::max());
    // Values near the float maximum, entered twice so that their sums pass it.
    const TDatabaseObject huge =
        DiaryList(1, {{"cal", 3e38f}, {"sodium", 3e38f}, {"carb", 3e38f}, {"gl_index", 1e30f}});
    const std::vector<DayLine> lines = {{1, "broken", &broken}, {1, "huge", &huge}, {1, "huge", &huge}};
    const DayTotals t = TotalDay(lines);
    for (const double sum : t.day.values) EXPECT_TRUE(std::isfinite(sum));
    // No total text or line cell may spell nan or inf, for any of the summed names.
    for (const std::string_view name : kSumNames) {
        for (const std::string& text :
             {DayTotalText(t, name), MealTotalText(t, 1, name), LineCellText(broken, name)}) {
            EXPECT_EQ(text.find("nan"), std::string::npos) << name;
            EXPECT_EQ(text.find("inf"), std::string::npos) << name;
        }
    }
    const DayValues v = ValuesOfDay(t);
    // The day's calories, too large for an int, saturate at its maximum.
    EXPECT_EQ(v.calories, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace zelko::diary
