// The food grid's columns: the three fixed ones (hidden line number, food, servings, serving
// size) and one per entry of the profile's display list ("fat#45"), with the widths the user
// chose. Derived values (calorie parts, their shares, points, net carbohydrates) are shown but
// never typed into.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::diary {

inline constexpr int kFixedLogColumns = 4;   // hidden subindex, "Food", "Servings", "Serv. Size"
inline constexpr int kDefaultColumnWidth = 45;

struct LogColumn {
    std::string field;  // lower-case short name ("fat")
    int width = kDefaultColumnWidth;
    bool derived = false;
    int entry = 0;      // the display list slot it came from
};

// The nutrient columns of a display list, in its order; empty entries are free slots. A width
// that is missing, not a whole number or outside 1-999 counts as 45.
std::vector<LogColumn> LogColumns(std::span<const std::string> displayList);

// Whether a field is a derived value of a line (not stored, not typed).
bool IsDerivedField(std::string_view field);

// The display entry for a field with a new width ("fat#60").
std::string DisplayEntry(std::string_view field, int width);

}  // namespace zelko::diary
