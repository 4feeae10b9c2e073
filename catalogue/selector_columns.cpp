// The food selector's grid columns.
#include "catalogue/selector_columns.h"

#include <algorithm>

#include "catalogue/nutrient_names.h"
#include "catalogue/value_list.h"
#include "recipes/number_readers.h"

namespace zelko::catalogue {

// Fixed columns come first, then one per display entry in list order. An entry splits at its first
// '#'; the name is lowercased and trimmed of spaces. An entry without '#', or whose width does not
// read above zero, gets kNutrientColumnWidth, so "Fat" gives {"fat", "", 45}.
std::vector<SelectorColumn> SelectorColumns(std::span<const std::string> displayList, int nameWidth,
                                            int servingWidth) {
    std::vector<SelectorColumn> columns = {
        {"", "", 0}, {"food", "Food Name", nameWidth}, {"serving", "Serving", servingWidth}};
    for (const std::string& entry : displayList) {
        const std::size_t hash = entry.find('#');
        std::string name = LowerAscii(entry.substr(0, hash));
        // For a name of only spaces, find_first_not_of gives npos; min turns that into a full
        // erase, and the next line then erases from npos + 1, which is 0.
        name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty()) continue;
        // The name is compared only after lowercasing, so "FatCal#30" is skipped as well.
        if (std::find(kDerivedNames.begin(), kDerivedNames.end(), name) != kDerivedNames.end()) continue;
        int width = hash == std::string::npos ? 0 : recipes::WholeValue(entry.substr(hash + 1));
        if (width <= 0) width = kNutrientColumnWidth;
        columns.push_back({name, "", width});
    }
    return columns;
}

}  // namespace zelko::catalogue
