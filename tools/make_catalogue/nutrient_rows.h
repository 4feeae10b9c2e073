// The rows of the nutrient table: every column a user can choose to see, with its number
// within its class, unit, description, class and grid caption.
#pragma once

#include <span>
#include <string_view>

namespace zelko::tools {

struct NutrientRow {
    std::string_view number;     // orders the nutrients within a class (three digits)
    std::string_view units;
    std::string_view tagname;    // the column's short name
    std::string_view description;
    std::string_view className;  // "Energy", "Vitamins", "Minerals", "Amino Acids" or "Other"
    std::string_view title;      // grid caption, at most 10 characters
};

// The 52 nutrients and the derived values fatcal, carbcal, protcal, fatper, carbper, protper
// and points, class by class in their display order.
std::span<const NutrientRow> NutrientRows();

}  // namespace zelko::tools
