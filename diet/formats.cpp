// Number texts shown by the profile and plan pages.
#include "diet/formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelko::diet {

std::string FormatFixed(double x, int decimals) {
    // NaN and the infinities have no digits to round and are written as "0".
    if (!std::isfinite(x)) return "0";
    // Held to 20 so the digit after the last kept decimal always lies within the 40 decimals
    // written below.
    decimals = std::clamp(decimals, 0, 20);
    // Round the exact decimal expansion by hand: the library would take exact halves to
    // even. to_chars is exact and ignores the process locale (always ".").
    const bool negative = std::signbit(x);
    // The largest double has 309 integer digits, which with the point and 40 decimals still fits.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                         std::chars_format::fixed, 40);
    if (ec != std::errc()) return "0";
    std::string digits(buffer, end);

    const std::size_t point = digits.find('.');
    // The first dropped digit decides. Example: 32.25 at one decimal looks at '5' and rounds up to
    // 32.3. The exact expansion of 2.675 is 2.67499…, so at two decimals it gives "2.67".
    const bool roundUp = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    digits.resize(decimals > 0 ? point + 1 + static_cast<std::size_t>(decimals) : point);
    bool carry = roundUp;
    // The carry runs leftwards over the point. Example: "9.9" with a carry turns both nines to
    // '0', and the insertion below makes "10.0".
    for (std::size_t i = digits.size(); carry && i > 0; --i) {
        char& d = digits[i - 1];
        if (d == '.') continue;
        carry = d == '9';
        d = carry ? '0' : static_cast<char>(d + 1);
    }
    if (carry) digits.insert(0, 1, '1');
    // A negative value that rounds to nothing, such as -0.04 at one decimal, gives "0.0" without a
    // minus sign.
    bool zero = true;
    for (const char c : digits) {
        if (c != '0' && c != '.') zero = false;
    }
    if (negative && !zero) digits.insert(0, 1, '-');
    return digits;
}

std::string FormatWhole1(double x) {
    // The negated test also sends NaN to "0".
    if (!(x >= 0.0000001)) return "0";
    std::string text = FormatFixed(x, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

std::string FormatWholeFrom10(double x) {
    // Example: 9.96 is below 10, becomes "10.0" at one decimal, and loses ".0" to give "10".
    if (x >= 10) return FormatFixed(x, 0);
    std::string text = FormatFixed(x, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

std::string FormatWholeFrom100(double x) {
    if (x >= 100) return FormatFixed(x, 0);
    std::string text = FormatFixed(x, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

std::string FormatWhole2(double x) {
    std::string text = FormatFixed(x, 2);
    if (text.ends_with(".00")) text.resize(text.size() - 3);
    return text;
}

std::string FormatSingle(float x) {
    if (!std::isfinite(x)) return "0";
    char buffer[64];
    const float magnitude = std::fabs(x);
    // Only zero and magnitudes from 1e-5 up to below 1e15 are written in fixed form. Smaller and
    // larger values take the shortest general form, which may use an exponent.
    const bool everyday = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e15f);
    const auto [end, ec] = everyday ? std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed)
                                    : std::to_chars(buffer, buffer + sizeof buffer, x);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    // -0.0f would otherwise show a sign.
    if (text == "-0") text = "0";
    return text;
}

}  // namespace zelko::diet
