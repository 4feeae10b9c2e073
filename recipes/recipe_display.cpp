// The recipe builder's arithmetic.
#include "recipes/recipe_display.h"

#include <cmath>

#include "catalogue/calories.h"
#include "recipes/recipe_summary.h"
#include "recipes/rounding.h"

namespace zelko::recipes {
namespace {

// Positions in TIngredientRecord::nutrients, following kIngredientNutrientNames; position 1
// (gl_index) takes no part in the facts panel.
enum Nutrient { kCal = 0, kProt = 2, kFat = 3, kCarb = 4, kFiber = 5, kSugar = 6, kSodium = 7, kChol = 8, kSatfat = 9 };

// A shown one-decimal value, as the grid's text holds it.
double OneDecimal(double x) { return std::nearbyint(x * 10) / 10; }

}  // namespace

double ScaleFactor(int scaleToServe, int serves) {
    // A non-positive serves gives 1 instead of dividing by zero, and equal counts give exactly 1
    // with no quotient rounding. For example, scale 8 and serves 4 give 2.
    if (scaleToServe == serves || serves <= 0) return 1;
    return static_cast<double>(scaleToServe) / serves;
}

double ShownFactor(const TIngredientRecord& line, double scaleFactor) {
    // For example, serv_scale 2, ing_scale 1 and F 1.5 give 3; a line whose scales are unset shows
    // its values unscaled.
    if (line.serv_scale == 0 || line.ing_scale == 0) return 1;
    return static_cast<double>(line.serv_scale) / line.ing_scale * scaleFactor;
}

double CellFactor(int measure, int amountUnits, double scaleFactor) {
    if (measure == -1) return scaleFactor;
    // A quotient below zero (units and measure of opposite signs) also gives 0, so a cell is never
    // shown negative.
    if (measure == 0) return 0;
    const double s = static_cast<double>(amountUnits) / measure;
    return s < 0 ? 0 : s * scaleFactor;
}

double AmountFactor(int measure, int amountUnits, double scaleFactor) {
    // Units of −1 stand for no amount. Units and a measure of different signs give 0 rather than a
    // negative factor.
    if (amountUnits == -1 || measure == 0 || (amountUnits < 0) != (measure < 0)) return 0;
    return static_cast<double>(amountUnits) / measure * scaleFactor;
}

bool StoredFromShown(double shown, double factor, bool calories, double& stored) {
    // With S at 0, every shown value is 0 whatever is stored, so no stored value can be recovered
    // and stored is left untouched.
    if (factor == 0) return false;
    stored = calories ? RoundToInt(shown / factor) : shown / factor;
    return true;
}

NutritionFacts FactsPerServing(const std::vector<TIngredientRecord>& lines, int scaleToServe, int serves) {
    NutritionFacts facts;
    if (lines.empty() || scaleToServe <= 0) return facts;
    const double f = ScaleFactor(scaleToServe, serves);
    double cal = 0, fat = 0, carb = 0, prot = 0, satfat = 0, chol = 0, sodium = 0, fiber = 0, sugar = 0;
    for (const TIngredientRecord& line : lines) {
        const double shown = ShownFactor(line, f);
        // Calories are summed as whole numbers and fat, carbohydrate and protein as one-decimal
        // values, so the totals match the grid's cells. The five nutrients below are summed
        // unrounded with LineRatio(line) × F instead of the shown factor.
        cal += std::trunc(RoundToInt(line.nutrients[kCal] * shown));
        fat += OneDecimal(line.nutrients[kFat] * shown);
        carb += OneDecimal(line.nutrients[kCarb] * shown);
        prot += OneDecimal(line.nutrients[kProt] * shown);
        const double used = LineRatio(line) * f;
        satfat += line.nutrients[kSatfat] * used;
        chol += line.nutrients[kChol] * used;
        sodium += line.nutrients[kSodium] * used;
        fiber += line.nutrients[kFiber] * used;
        sugar += line.nutrients[kSugar] * used;
    }
    // Every total is divided by "Scale to serve", not "Serves", since the lines are already scaled
    // by F. For example, 1000 summed calories over 4 gives 250.
    const int calories = RoundToInt(cal / scaleToServe);
    const catalogue::CalorieSplit split = catalogue::SplitCalories(
        calories, static_cast<float>(prot / scaleToServe), static_cast<float>(carb / scaleToServe),
        static_cast<float>(fat / scaleToServe));
    const auto grams = [](double x) { return FormatOneDecimal(x) + " gr."; };
    const auto milligrams = [](double x) { return FormatOneDecimal(x) + " mg."; };
    facts.calories = std::to_string(calories);
    facts.caloriesFromFat = std::to_string(split.fatcal);
    // The fat, carbohydrate and protein grams come back from the split calories (9 and 4 per
    // gram), not from the summed grams. For example, fatcal 45 gives "5 gr.".
    facts.totalFat = std::to_string(RoundToInt(split.fatcal / 9.0)) + " gr.";
    facts.totalCarbohydrate = std::to_string(RoundToInt(split.carbcal / 4.0)) + " gr.";
    facts.protein = std::to_string(RoundToInt(split.protcal / 4.0)) + " gr.";
    facts.saturatedFat = grams(satfat / scaleToServe);
    facts.dietaryFiber = grams(fiber / scaleToServe);
    facts.sugars = grams(sugar / scaleToServe);
    facts.cholesterol = milligrams(chol / scaleToServe);
    facts.sodium = milligrams(sodium / scaleToServe);
    return facts;
}

}  // namespace zelko::recipes
