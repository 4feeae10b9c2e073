// The per-serving summary line of a recipe.
#include "recipes/recipe_summary.h"

#include <gtest/gtest.h>

namespace zelko::recipes {
namespace {

// Fat is one tenth of the calories, so one set of numbers checks a second nutrient as well.
TIngredientRecord Line(int sortOrder, int servScale, const char* ingServ, int ingScale, double cal) {
    TIngredientRecord line;
    line.sort_order = sortOrder;
    line.food = "food";
    line.serv_scale = servScale;
    line.ing_serv = ingServ;
    line.ing_scale = ingScale;
    line.nutrients[0] = cal;
    line.nutrients[3] = cal / 10;  // fat
    return line;
}

// The ratio is serv_scale / ing_scale when both are non-zero with the same sign: 288 / 144 = 2,
// and for pieces -200 / -100 = 2. Differing signs give 0. With no reference size but a reference
// text the line counts once. With neither, it adds nothing.
TEST(RecipeSummary, LineRatios) {
    struct Case {
        int servScale;
        const char* ingServ;
        int ingScale;
        double ratio;
    } const cases[] = {
        {288, "1 cup", 144, 2},                                 // 2 cups of a 1-cup serving
        {9, "1 tbsp", 9, 1},       {-200, "1 slice", -100, 2},  // counts of pieces
        {288, "1 slice", -100, 0},                              // signs differ
        {0, "1 cup", 0, 1},  // nothing measured, but a reference serving: taken once
        {0, "1 cup", 144, 0},      {144, "1 cup", 0, 1},       {0, "", 0, 0},  // nothing known: adds nothing
        {144, "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LineRatio(Line(1, c.servScale, c.ingServ, c.ingScale, 0)), c.ratio)
            << c.servScale << " " << c.ingServ << " " << c.ingScale;
    }
}

// Calories are 200 × 2 + 100 × 1 = 500, and 500 / 4 = 125. Fat is (20 × 2 + 10) / 4 = 12.5.
// Nutrients the lines leave at 0 stay 0.
TEST(RecipeSummary, SumsLinesPerServing) {
    // 2 cups of a food of 200 calories per cup and 1 tablespoon of one of 100, serving 4.
    const std::vector<TIngredientRecord> lines = {Line(1, 288, "1 cup", 144, 200),
                                                  Line(2, 9, "1 tbsp", 9, 100)};
    const TIngredientRecord summary = RecipeSummary(lines, 4);
    EXPECT_EQ(summary.sort_order, 0);
    EXPECT_EQ(summary.food, "Summary Data for Recipe");
    EXPECT_DOUBLE_EQ(summary.nutrients[0], 125);
    EXPECT_DOUBLE_EQ(summary.nutrients[3], 12.5);
    EXPECT_DOUBLE_EQ(summary.nutrients[1], 0);
}

TEST(RecipeSummary, LeavesOutOldSummaryAndGuardsServings) {
    // A line with sort order 0 is an old summary and is skipped: 100 × 1 / 2 = 50. Zero or
    // negative servings give 0 instead of dividing.
    std::vector<TIngredientRecord> lines = {Line(0, 0, "", 0, 999), Line(1, 144, "1 cup", 144, 100)};
    EXPECT_DOUBLE_EQ(RecipeSummary(lines, 2).nutrients[0], 50);
    EXPECT_DOUBLE_EQ(RecipeSummary(lines, 0).nutrients[0], 0);
    EXPECT_DOUBLE_EQ(RecipeSummary(lines, -3).nutrients[0], 0);
    EXPECT_DOUBLE_EQ(RecipeSummary({}, 4).nutrients[0], 0);
}

TEST(RecipeRecord, WidthsAndFormatting) {
    // Whole results drop ".0". A result that rounds to zero is written as "0" without a sign, and
    // 1e300 × 1e300, which is infinity, also gives "0".
    EXPECT_EQ(FormatOneDecimal(12.25), "12.2");  // binary 12.25 is exact: to even
    EXPECT_EQ(FormatOneDecimal(3.0), "3");
    EXPECT_EQ(FormatOneDecimal(-0.01), "0");
    EXPECT_EQ(FormatOneDecimal(-2.5), "-2.5");
    EXPECT_EQ(FormatOneDecimal(1e300 * 1e300), "0");
    // The width counts the sign, the digits and the decimal: 999.96 becomes "1000.0", six
    // characters, and -100 becomes "-100.0".
    EXPECT_TRUE(FitsOneDecimal(999.9, 5));
    EXPECT_FALSE(FitsOneDecimal(999.96, 5));  // "1000.0"
    EXPECT_TRUE(FitsOneDecimal(-99.9, 5));
    EXPECT_FALSE(FitsOneDecimal(-100, 5));
    EXPECT_TRUE(FitsOneDecimal(9999999.9, 9));
    EXPECT_TRUE(FitsWhole(999, 3));
    EXPECT_FALSE(FitsWhole(1000, 3));
    // "-100" is four characters, one more than the width.
    EXPECT_FALSE(FitsWhole(-100, 3));
    // Column names by position in an ingredient row. Position 57 is the last one, and past it the
    // name is empty.
    EXPECT_EQ(LineFieldName(0), "sort_order");
    EXPECT_EQ(LineFieldName(6), "cal");
    EXPECT_EQ(LineFieldName(7), "gl_index");
    EXPECT_EQ(LineFieldName(57), "seri");
    EXPECT_EQ(LineFieldName(58), "");
    EXPECT_EQ(IngredientNutrientWidth(0), 9);
    EXPECT_EQ(IngredientNutrientWidth(1), 4);
    EXPECT_EQ(IngredientNutrientWidth(6), 5);
    EXPECT_EQ(IngredientNutrientWidth(7), 7);
}

}  // namespace
}  // namespace zelko::recipes
