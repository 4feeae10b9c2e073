/*
 * Turns the profile's display list into nutrient column descriptions, and writes entries back in
 * the same name#width form.
 */
#include "diary/log_columns.h"

#include <algorithm>
#include <array>

#include "catalogue/value_list.h"
#include "diary/day_totals.h"
#include "recipes/number_readers.h"

namespace zelko::diary {

namespace {

constexpr std::array<std::string_view, 8> kDerived = {"fatcal",  "carbcal", "protcal", "fatper",
                                                      "carbper", "protper", "points",  kNetCarbName};

std::string TrimmedLower(std::string_view text) {
    std::string s = catalogue::LowerAscii(text);
    // When only blanks remain, both erasures empty the string: find_first_not_of's npos is capped
    // at the size, and npos + 1 wraps to 0.
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

bool IsDerivedField(std::string_view field) {
    return std::find(kDerived.begin(), kDerived.end(), field) != kDerived.end();
}

std::vector<LogColumn> LogColumns(std::span<const std::string> displayList) {
    std::vector<LogColumn> columns;
    for (std::size_t slot = 0; slot < displayList.size(); ++slot) {
        const std::string& entry = displayList[slot];
        const std::size_t hash = entry.find('#');
        std::string name = TrimmedLower(std::string_view(entry).substr(0, hash));
        // Blank entries are skipped but slot still advances, so entry keeps pointing at the
        // original list position.
        if (name.empty()) continue;
        // For "Fat#60" the name is fat and the text after '#' is read as the width. Without a '#',
        // the width is 0 and falls to the default.
        int width = hash == std::string::npos ? 0 : recipes::WholeValue(TrimmedLower(entry.substr(hash + 1)));
        if (width < 1 || width > 999) width = kDefaultColumnWidth;
        columns.push_back({name, width, IsDerivedField(name), static_cast<int>(slot)});
    }
    return columns;
}

std::string DisplayEntry(std::string_view field, int width) {
    return std::string(field) + "#" + std::to_string(width);
}

}  // namespace zelko::diary
