// The Nutrient Profile's classes: the nutrient table's rows sorted into five pages, and the
// daily allowance each vitamin and mineral shows for the user's sex and age.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue/allowances.h"
#include "reports/graph_values.h"

namespace zelko::reports {

inline constexpr int kProfileClasses = 5;
inline constexpr int kEntriesPerClass = 20;
// "Vitamins", "Minerals", "Energy", "Amino Acids", "Other", in page order.
const std::array<std::string, kProfileClasses>& ProfileClasses();

struct ProfileEntry {
    std::string name;
    std::string tag;  // its explanatory page is HelpFiles/<tag>.htm
};

// Sorts the rows (trimmed, in the table's first-tag order) into the classes: energy rows only
// as "Carbohydrates", "Fat" or "Protein" when counted in grams, "Folic Acid (B8)" as "Folic
// Acid (B9)" with the page "vb9", at most 20 per class.
std::array<std::vector<ProfileEntry>, kProfileClasses> FillClasses(const std::vector<NutrientRow>& rows);

// The "Daily" cell of a vitamin or mineral: the allowance with its unit ("18 mg"), or "n/a"
// when the name has none or it is not above 0 (no allowance at age 0).
std::string DailyText(const catalogue::TAllowances& allowances, const std::string& name);

}  // namespace zelko::reports
