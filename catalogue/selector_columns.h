// The columns of the food selector's three grids: the hidden food number, "Food Name",
// "Serving", then one column per entry of the user's display list except the derived values.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zelko::catalogue {

inline constexpr int kNutrientColumnWidth = 45;  // when a display entry gives no width

struct SelectorColumn {
    std::string field;    // "" for the number column, "food", "serving", or a nutrient's short name
    std::string caption;  // fixed captions; nutrient columns take theirs from the nutrient table
    int width = 0;
};

// The columns for a display list ("cal#45" entries; empty entries are free slots) and the two
// stored widths of the name and serving columns.
std::vector<SelectorColumn> SelectorColumns(std::span<const std::string> displayList, int nameWidth,
                                            int servingWidth);

}  // namespace zelko::catalogue
