// The reader of numbers inside scrambled profile texts.
#include "profile/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zelko::profile {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// A leading "-" is allowed once: "-.5" gives -0.5, while "-" or "." alone has no digit and gives
// 0.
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
    // A text too long for a double makes from_chars report out of range, which also gives 0.
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace zelko::profile
