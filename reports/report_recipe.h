// The recipe report: the nutrition panel, servings and description, the ingredients and the
// directions, continuing on further pages as the recipe needs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "reports/report_pages.h"
#include "reports/wrap_text.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::reports {

inline constexpr int kPanelRows = 10;

struct RecipeInput {
    std::string servings;
    std::string description;
    std::string directions;
    std::vector<std::string> amounts;  // one per ingredient
    std::vector<std::string> names;
    // Calories, Calories from Fat, Total Fat, Saturated Fat, Cholesterol, Sodium, Total
    // Carbohydrate, Dietary Fiber, Sugars, Protein, as the recipe builder's panel shows them.
    std::array<std::string, kPanelRows> panel;
};

struct RecipeText {
    std::string description;
    std::string servings;
    std::string directions;
};
// The description, servings and directions of recipe number from the recipe table; nothing when
// it has no such recipe. Engine failures come out as exceptions.
std::optional<RecipeText> ReadRecipeText(datasets::TTzDbf& recipes, int number);

void DrawRecipeReport(const RecipeInput& input, const TextMeasure& measure, ReportPages& pages);

}  // namespace zelko::reports
