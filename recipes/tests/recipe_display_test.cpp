// The recipe builder's arithmetic: factors, typed values and the nutrition facts of a serving.
#include "recipes/recipe_display.h"

#include <gtest/gtest.h>

#include "recipes/tests/recipe_tables_fixture.h"

namespace zelko::recipes::test {
namespace {

TEST(RecipeDisplay, WorkedExampleShowsLinesAndServing) {
    const TRecipeRecord soup = SoupRecipe();
    const double f = ScaleFactor(4, 4);
    EXPECT_EQ(f, 1);
    EXPECT_DOUBLE_EQ(soup.lines[0].nutrients[0] * ShownFactor(soup.lines[0], f), 400);
    EXPECT_DOUBLE_EQ(soup.lines[1].nutrients[0] * ShownFactor(soup.lines[1], f), 100);
    const NutritionFacts facts = FactsPerServing(soup.lines, 4, 4);
    EXPECT_EQ(facts.calories, "125");

    // Scale to serve 8: every shown value doubles, one serving stays the same.
    const double f8 = ScaleFactor(8, 4);
    EXPECT_DOUBLE_EQ(soup.lines[0].nutrients[0] * ShownFactor(soup.lines[0], f8), 800);
    EXPECT_EQ(FactsPerServing(soup.lines, 8, 4), facts);
    EXPECT_EQ(FactsPerServing({}, 4, 4), NutritionFacts{});
}

TEST(RecipeDisplay, PanelTextsAndUnits) {
    TIngredientRecord line = Line(1, "x", "1 cup", 144, "1 cup", 144, 360, 20);
    line.nutrients[2] = 10;    // prot
    line.nutrients[4] = 35;    // carb
    line.nutrients[9] = 2.5;   // satfat
    line.nutrients[8] = 30;    // chol
    line.nutrients[7] = 410;   // sodium
    line.nutrients[5] = 1.25;  // fiber
    const NutritionFacts facts = FactsPerServing({line}, 1, 1);
    EXPECT_EQ(facts.calories, "360");
    EXPECT_EQ(facts.caloriesFromFat, "180");
    EXPECT_EQ(facts.totalFat, "20 gr.");
    EXPECT_EQ(facts.totalCarbohydrate, "35 gr.");
    EXPECT_EQ(facts.protein, "10 gr.");
    EXPECT_EQ(facts.saturatedFat, "2.5 gr.");
    EXPECT_EQ(facts.cholesterol, "30 mg.");
    EXPECT_EQ(facts.sodium, "410 mg.");
    EXPECT_EQ(facts.dietaryFiber, "1.2 gr.");  // half to even on one decimal
    EXPECT_EQ(facts.sugars, "0 gr.");
}

TEST(RecipeDisplay, FactorsWhileEditing) {
    struct Case {
        int measure, units;
        double f, cell, amount;
    } const cases[] = {
        {144, 288, 1, 2, 2},       // 2 cups of a 1-cup serving
        {144, 288, 2, 4, 4},       // scaled to twice the servings
        {-1, 144, 1, 1, 0},        // a typed line: values as typed; after an amount edit the signs differ
        {-1, -1, 1, 1, 0},         // no amount yet
        {0, 144, 1, 0, 0},         // nothing to divide by
        {-100, -200, 1, 2, 2},     // two pieces of a one-piece serving
        {144, -200, 1, 0, 0},      // pieces against a measure
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CellFactor(c.measure, c.units, c.f), c.cell) << c.measure << " " << c.units;
        EXPECT_DOUBLE_EQ(AmountFactor(c.measure, c.units, c.f), c.amount) << c.measure << " " << c.units;
    }
    EXPECT_EQ(ScaleFactor(3, 3), 1);
    EXPECT_DOUBLE_EQ(ScaleFactor(1, 3), 1.0 / 3);
}

TEST(RecipeDisplay, TypedValuesStorePerReferenceServing) {
    double stored = -1;
    ASSERT_TRUE(StoredFromShown(600, CellFactor(144, 288, 1), true, stored));  // 600 over 2 cups
    EXPECT_EQ(stored, 300);
    ASSERT_TRUE(StoredFromShown(7, 2, true, stored));
    EXPECT_EQ(stored, 4);  // 3.5 rounds to the even neighbour
    ASSERT_TRUE(StoredFromShown(7, 2, false, stored));
    EXPECT_EQ(stored, 3.5);
    ASSERT_TRUE(StoredFromShown(12.5, CellFactor(-1, 144, 1), false, stored));  // typed by hand: as typed
    EXPECT_EQ(stored, 12.5);
    stored = -1;
    EXPECT_FALSE(StoredFromShown(5, 0, false, stored));  // "---": nothing stored
    EXPECT_EQ(stored, -1);
}

}  // namespace
}  // namespace zelko::recipes::test
