// Lenient number readers of the profile.
#include "profile/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zelko::profile {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int RoundedInt(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t mantissa = i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentDigits = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j == exponentDigits) return 0;
        i = j;
    }
    if (i != text.size()) return 0;
    // from_chars takes no "+"; the sign is put back by hand.
    const std::string body(text.substr(mantissa));
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || end != body.data() + body.size()) return 0;
    if (text.front() == '-') value = -value;
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(rounded);
}

double StoredNumber(std::string_view text) {
    std::size_t i = 0;
    if (!text.empty() && text.front() == '-') ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return 0;
        }
    }
    if (!digits) return 0;
    const std::string body(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace zelko::profile
