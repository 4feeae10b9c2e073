/*
 * Turns the profile's display list into the recipe grid's extra columns and produces the texts of
 * one ingredient line's nutrient cells. ExtraColumns lowercases and filters the "field#width"
 * entries. ColumnNutrient maps a grid column back to a nutrient short name, first through the
 * fixed RecipeColumn values and then by position in the extras list. NutrientCells looks each name
 * up with NutrientIndex, multiplies the stored value by the line's factor, and derives the calorie
 * split, the three shares and points through the catalogue functions. MeasureText gives the hidden
 * measure column's text.
 */
#include "recipes/ui/recipe_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "catalogue/calories.h"

namespace zelko::recipes::ui {

namespace {

// These four have fixed grid columns, so ExtraColumns drops them from the display list.
constexpr std::array<std::string_view, 4> kAlwaysShown = {"cal", "carb", "prot", "fat"};
// Fields that NutrientCells derives from other values rather than reading from line.nutrients, so
// the grid shows them but never edits them.
constexpr std::array<std::string_view, 7> kComputed = {"fatcal", "carbcal", "protcal", "fatper",
                                                       "carbper", "protper", "points"};

// Lowercases byte by byte; the cast to unsigned char keeps std::tolower away from negative char
// values.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<ExtraColumn> ExtraColumns(std::span<const std::string> displayList) {
    std::vector<ExtraColumn> columns;
    for (const std::string& entry : displayList) {
        if (entry.empty()) continue;
        // "fiber#60" splits into field "fiber" and width 60; with no '#', hash is npos and
        // substr(0, npos) takes the whole entry as the field.
        const auto hash = entry.find('#');
        ExtraColumn column;
        column.field = Lower(entry.substr(0, hash));
        // "CAL#45" lowercases to "cal" and is dropped as always shown, and "#40" gives an empty
        // field and is dropped as well.
        if (column.field.empty() || IsOneOf(column.field, kAlwaysShown)) continue;
        if (hash != std::string::npos) {
            try {
                // std::stoi throws on "x", which keeps the default of 45; zero or negative widths
                // also keep 45.
                const int width = std::stoi(entry.substr(hash + 1));
                if (width > 0) column.width = width;
            } catch (const std::exception&) {
                // a width that is no number keeps the default
            }
        }
        column.computed = IsOneOf(column.field, kComputed);
        columns.push_back(std::move(column));
    }
    return columns;
}

// Columns before Cals (sort, measure, amount, ingredient) fall through and get an empty name
// unless an extra happens to match.
std::string ColumnNutrient(int col, const std::vector<ExtraColumn>& extras) {
    switch (col) {
        case kColCals: return "cal";
        case kColFat: return "fat";
        case kColCarb: return "carb";
        case kColProt: return "prot";
        default: break;
    }
    // Extras sit right after the fixed columns, so column kFixedColumnCount + 1 is extras[1].
    const int extra = col - kFixedColumnCount;
    if (extra >= 0 && extra < static_cast<int>(extras.size())) return extras[extra].field;
    return {};
}

int NutrientIndex(std::string_view shortName) {
    // A name's position in kIngredientNutrientNames is its index into
    // TIngredientRecord::nutrients.
    const auto it = std::find(kIngredientNutrientNames.begin(), kIngredientNutrientNames.end(), shortName);
    return it == kIngredientNutrientNames.end() ? -1 : static_cast<int>(it - kIngredientNutrientNames.begin());
}

std::vector<std::string> NutrientCells(const TIngredientRecord& line, double factor,
                                       const std::vector<ExtraColumn>& extras) {
    // One cell for each of Cals, Fat, Carb and Prot, plus one per extra; with four extras that
    // makes 8.
    const int columns = kFixedColumnCount - kColCals + static_cast<int>(extras.size());
    // A zero factor gives "---" in every cell, including computed ones, so nothing is derived from
    // it.
    if (factor == 0) return std::vector<std::string>(columns, "---");
    const auto value = [&](std::string_view name) {
        const int index = NutrientIndex(name);
        // A name that is not an ingredient nutrient counts as 0 instead of indexing out of range.
        return index < 0 ? 0.0 : line.nutrients[index] * factor;
    };
    // Calories are rounded before they are split; a stored 200 at factor 2 shows "400".
    const int cal = static_cast<int>(std::lround(value("cal")));
    const auto split = catalogue::SplitCalories(cal, static_cast<float>(value("prot")),
                                                static_cast<float>(value("carb")), static_cast<float>(value("fat")));
    // The shares come back as a, b, c in the order fat, carb, protein, which matches fatper,
    // carbper and protper below.
    const auto shares = catalogue::ShareOfThree(static_cast<float>(split.fatcal), static_cast<float>(split.carbcal),
                                                static_cast<float>(split.protcal));
    // The first four cells follow the order of kColCals through kColProt.
    std::vector<std::string> cells = {std::to_string(cal), FormatOneDecimal(value("fat")),
                                      FormatOneDecimal(value("carb")), FormatOneDecimal(value("prot"))};
    for (const ExtraColumn& column : extras) {
        const std::string& f = column.field;
        if (f == "fatcal") cells.push_back(std::to_string(split.fatcal));
        else if (f == "carbcal") cells.push_back(std::to_string(split.carbcal));
        else if (f == "protcal") cells.push_back(std::to_string(split.protcal));
        else if (f == "fatper") cells.push_back(std::to_string(shares.a));
        else if (f == "carbper") cells.push_back(std::to_string(shares.b));
        else if (f == "protper") cells.push_back(std::to_string(shares.c));
        else if (f == "points") {
            // Fiber is rounded to a whole number before PointsValue, and the points are rounded
            // again for display.
            const int fiber = static_cast<int>(std::lround(value("fiber")));
            cells.push_back(std::to_string(std::lround(catalogue::PointsValue(cal, split.fatcal, fiber))));
        } else if (NutrientIndex(f) >= 0) cells.push_back(FormatOneDecimal(value(f)));
        else cells.emplace_back();
    }
    // The cells run parallel to the columns from kColCals on: an extra that is neither computed
    // nor a known nutrient gets an empty cell, so later cells stay aligned.
    return cells;
}

std::string MeasureText(const TIngredientRecord& line) {
    // A zero ing_scale shows as "-100"; any other value, such as -1 for a typed line, shows as it
    // is stored.
    if (line.ing_scale == 0) return "-100";
    return std::to_string(line.ing_scale);
}

}  // namespace zelko::recipes::ui
