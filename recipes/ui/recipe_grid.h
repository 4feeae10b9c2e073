// The recipe builder's grid columns and the texts of one ingredient line in them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recipes/recipe_record.h"

namespace zelko::recipes::ui {

// Fixed columns: the hidden sort and measure columns, then Amount, Ingredient, Cals, Fat, Carb, Prot.
enum RecipeColumn { kColSort = 0, kColMeasure, kColAmount, kColIngredient, kColCals, kColFat, kColCarb, kColProt,
                    kFixedColumnCount };

struct ExtraColumn {
    std::string field;  // a nutrient's short name
    int width = 45;
    bool computed = false;  // derived from other values: shown, never edited
};

// The extra columns of a display list ("field#width" entries, empty ones free), leaving out the
// four the grid always shows.
std::vector<ExtraColumn> ExtraColumns(std::span<const std::string> displayList);

// The short name of the nutrient a column shows (cal, fat, carb, prot or an extra column's); empty
// for the other columns.
std::string ColumnNutrient(int col, const std::vector<ExtraColumn>& extras);

// The index of a short name among the ingredient table's nutrients; -1 when it is not one.
int NutrientIndex(std::string_view shortName);

// The texts of a line's cells from the Cals column on, its values times factor (S), or "---"
// in every nutrient column while the factor is 0.
std::vector<std::string> NutrientCells(const TIngredientRecord& line, double factor,
                                       const std::vector<ExtraColumn>& extras);

// The "Measure" column's text: ing_scale, "-1" for a typed line, "-100" when ing_scale is 0.
std::string MeasureText(const TIngredientRecord& line);

}  // namespace zelko::recipes::ui
