// Field layout helpers of the exchanged recipe record.
#include "recipes/recipe_record.h"

#include <charconv>
#include <cmath>

namespace zelko::recipes {

int IngredientNutrientWidth(int index) {
    // Any index past the sugar column, out of range ones included, gets 7.
    if (index == 0) return 9;
    if (index == 1) return 4;
    if (index >= 2 && index <= 6) return 5;
    return 7;
}

std::string_view LineFieldName(int index) {
    static constexpr std::array<std::string_view, 6> kHead = {"sort_order", "food",     "serving",
                                                              "serv_scale", "ing_serv", "ing_scale"};
    // Out-of-range positions give an empty name.
    if (index < 0 || index >= kLineFieldCount) return {};
    if (index < 6) return kHead[index];
    return kIngredientNutrientNames[index - 6];
}

std::string FormatOneDecimal(double x) {
    if (!std::isfinite(x)) return "0";
    char buffer[64];
    // to_chars writes with one decimal and does not depend on the locale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 1);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    // A small negative such as −0.04 prints as "-0.0", which drops to "-0" and so to "0".
    if (text == "-0") text = "0";
    return text;
}

bool FitsOneDecimal(double x, int width) {
    if (!std::isfinite(x)) return false;
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 1);
    // The width counts the sign and the decimal point. For example, 12345.6 takes 7 characters and
    // so fits the default nutrient width.
    return ec == std::errc() && end - buffer <= width;
}

bool FitsWhole(long long x, int width) {
    // The sign counts toward the width, so −99 fits width 3 but −100 does not.
    return std::to_string(x).size() <= static_cast<std::size_t>(width);
}

}  // namespace zelko::recipes
