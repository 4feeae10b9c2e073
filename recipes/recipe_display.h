// The recipe builder's arithmetic: the scale factor, the factors of a line's shown values while
// it is shown and edited, and the nutrition facts of one serving.
#pragma once

#include <string>
#include <vector>

#include "recipes/recipe_record.h"

namespace zelko::recipes {

// F: "Scale to serve" ÷ "Serves", exactly 1 when they are equal (and when serves is not positive).
double ScaleFactor(int scaleToServe, int serves);

// The factor of a line's shown values: serv_scale ÷ ing_scale × F; 1 while either scale is 0.
double ShownFactor(const TIngredientRecord& line, double scaleFactor);

// S while a line's nutrient cell is edited: amount units ÷ measure × F; F for a typed line
// (measure −1); 0 when measure is 0 or the quotient is negative.
double CellFactor(int measure, int amountUnits, double scaleFactor);

// S after the amount cell is edited: units ÷ measure × F; 0 when the units are −1, the measure
// is 0 or their signs differ.
double AmountFactor(int measure, int amountUnits, double scaleFactor);

// What a value typed into a shown cell stores per reference serving: typed ÷ S (calories
// rounded to a whole number); nothing (false) while S is 0.
bool StoredFromShown(double shown, double factor, bool calories, double& stored);

// The nutrition facts panel of one serving, as its texts.
struct NutritionFacts {
    std::string calories = "0", caloriesFromFat = "0";
    std::string totalFat = "0 gr.", saturatedFat = "0 gr.", cholesterol = "0 mg.", sodium = "0 mg.";
    std::string totalCarbohydrate = "0 gr.", dietaryFiber = "0 gr.", sugars = "0 gr.", protein = "0 gr.";
    friend bool operator==(const NutritionFacts&, const NutritionFacts&) = default;
};

// Sums the lines as the grid shows them (factor F) and divides by "Scale to serve".
NutritionFacts FactsPerServing(const std::vector<TIngredientRecord>& lines, int scaleToServe, int serves);

}  // namespace zelko::recipes
