/*
 * Checks whether a number fits a fixed-width decimal field, and builds the refusal text when it
 * does not. FieldMaximum and FieldMinimum derive the bounds from width and decimals through a
 * cached table of powers of ten. FitsField rounds the value to the field's decimals before
 * comparing, and TooWideMessage reports whichever bound was crossed.
 */
#include "diary/field_limits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "diet/formats.h"

namespace zelko::diary {

namespace {
// 10 to the power n for the widths a numeric field can have.
double Power10(int n) {
    // Built once: 41 powers from 10^-20 to 10^20. Exponents beyond that range are clamped to its
    // ends.
    static const auto powers = [] {
        std::array<double, 41> p{};
        for (int i = 0; i < 41; ++i) p[std::size_t(i)] = std::pow(10.0, i - 20);
        return p;
    }();
    return powers[std::size_t(std::clamp(n, -20, 20) + 20)];
}
}  // namespace

double FieldMaximum(int width, int decimals) {
    // The decimal point takes one place. Width 6 with 2 decimals leaves 3 whole digits, so the
    // maximum is 1000 - 0.01 = 999.99.
    const int whole = decimals > 0 ? width - decimals - 1 : width;
    return Power10(whole) - Power10(-decimals);
}

namespace {
// The lowest value: one place goes to the minus sign.
double FieldMinimum(int width, int decimals) { return -FieldMaximum(width - 1, decimals); }

double RoundedTo(double value, int decimals) {
    const double scale = Power10(decimals);
    return std::round(value * scale) / scale;
}
}  // namespace

bool FitsField(double value, int width, int decimals) {
    if (!std::isfinite(value)) return false;
    // Rounding first lets 999.994 pass as 999.99 for width 6 with 2 decimals, while 999.995 rounds
    // to 1000 and fails. The 1e-9 slack absorbs binary error in the bounds.
    const double r = RoundedTo(value, decimals);
    return r <= FieldMaximum(width, decimals) + 1e-9 && r >= FieldMinimum(width, decimals) - 1e-9;
}

std::string FieldCaption(std::string_view field) {
    if (field == "count") return "Servings";
    if (field == "cal") return "Calories";
    if (field == "subindex") return "The number of lines of one kind";
    return std::string(field);
}

std::optional<std::string> TooWideMessage(std::string_view field, double value, int width, int decimals) {
    if (FitsField(value, width, decimals)) return std::nullopt;
    // Infinite and NaN values are reported against the maximum.
    const bool low = std::isfinite(value) && value < 0;
    const double limit = low ? FieldMinimum(width, decimals) : FieldMaximum(width, decimals);
    const std::string text = decimals == 2 ? diet::FormatWhole2(std::fabs(limit)) : diet::FormatFixed(std::fabs(limit), decimals);
    return FieldCaption(field) + (low ? " cannot be less than -" : " cannot be more than ") + text + ".";
}

}  // namespace zelko::diary
