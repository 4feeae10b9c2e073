// The per-serving summary line of a recipe.
#include "recipes/recipe_summary.h"

namespace zelko::recipes {

// A ratio is a count of reference servings, so a line served as 2 cups (serv_scale 288) against a
// 1 cup reference (ing_scale 144) gives 2 and its nutrients count twice.
double LineRatio(const TIngredientRecord& line) {
    if (line.serv_scale != 0 && line.ing_scale != 0) {
        // Scales of opposite sign give 0, so such a line adds nothing to the summary rather than
        // subtracting its values.
        if ((line.serv_scale < 0) != (line.ing_scale < 0)) return 0;
        return static_cast<double>(line.serv_scale) / line.ing_scale;
    }
    if (!line.ing_serv.empty()) return line.ing_scale == 0 ? 1 : 0;
    return 0;
}

TIngredientRecord RecipeSummary(const std::vector<TIngredientRecord>& lines, int servings) {
    TIngredientRecord summary;
    summary.food = kSummaryFood;
    // Returning before the loop keeps the final division from dividing by zero or by a negative
    // count.
    if (servings <= 0) return summary;
    for (const TIngredientRecord& line : lines) {
        if (line.sort_order == 0) continue;
        const double ratio = LineRatio(line);
        for (int i = 0; i < kIngredientNutrientCount; ++i) summary.nutrients[i] += line.nutrients[i] * ratio;
    }
    // The division comes once, after every line is summed; with 4 servings a total of 463 becomes
    // 115.75.
    for (double& value : summary.nutrients) value /= servings;
    return summary;
}

}  // namespace zelko::recipes
