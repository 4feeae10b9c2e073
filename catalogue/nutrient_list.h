// Filling a named value list from the current record of a food, favourites, diary or recipe
// ingredient table, and the caption of a nutrient column.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/value_list.h"

namespace zelko::datasets {
class TTzCDataSet;
class TTzFileDataSet;
}  // namespace zelko::datasets

namespace zelko::catalogue {

// The list of the table's current record. A diary row with index 50 (personal values) gives
// only weight (its count), waist (its cal) and metabolism (its sodium, or currentMetabolism when
// that is 0); one with index 10 (exercise) only excal (its cal). Any other row gives "count"
// (its count field, or 1 for tables without one), then every numeric field after the
// descriptive ones times that count, every character field's text, and the derived values
// fatcal, carbcal, protcal, fatper, carbper, protper and points.
void RowToNutrientList(datasets::TTzCDataSet& table, TDatabaseObject& list, float currentMetabolism = 0);

// The same for a recipe ingredient row: the values are for serv_scale ÷ ing_scale reference
// servings times factor (exactly 1 when either scale is 0), read from the eighth field on.
void IngredientToNutrientList(datasets::TTzCDataSet& table, TDatabaseObject& list, double factor);

// The caption of a nutrient column: the title of the short name's row in the nutrient table
// (found on its second tag, which the table is left on), else the short name with a capital
// first letter ("points" → "Points").
std::string ColumnCaption(datasets::TTzFileDataSet& nutrients, std::string_view shortName);

}  // namespace zelko::catalogue
