// The summary line of a recipe: the values of one serving, summed from its ingredient lines.
// The recipe builder stores it beside the lines; the exchange server recomputes it on upload.
#pragma once

#include <vector>

#include "recipes/recipe_record.h"

namespace zelko::recipes {

// How many reference servings a line uses: serv_scale ÷ ing_scale when both are non-zero
// (0 when their signs differ); otherwise, for a line with a reference serving text, 1 when
// ing_scale is 0 and 0 when it is not; otherwise 0.
double LineRatio(const TIngredientRecord& line);

// The summary line: sort_order 0, food "Summary Data for Recipe", each nutrient the sum of
// value × LineRatio over the lines, divided by servings (all 0 when servings is not positive).
// Lines with sort_order 0 (an earlier summary) are left out.
TIngredientRecord RecipeSummary(const std::vector<TIngredientRecord>& lines, int servings);

}  // namespace zelko::recipes
