// Readers of typed and stored number texts.
#include "recipes/number_readers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "recipes/rounding.h"
#include "recipes/servings.h"
#include "recipes/text_util.h"

namespace zelko::recipes {
namespace {

// An integer written as an optional "-" and digits, filling the whole text.
std::optional<int> ReadInteger(std::string_view text) {
    // from_chars must consume the whole text, so "12a" or "" read as nullopt; a value beyond the
    // int range is refused through ec.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string_view WholePart(std::string_view text) {
    // With no "." the whole text is kept, since find gives npos and substr then takes everything.
    return text.substr(0, text.find('.'));
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text) {
    text = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    // The sign is handled here because from_chars refuses a leading "+"; only the text after the
    // sign is handed to it, and the sign is applied at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    bool point = false;
    // Digits may stand on either side of the single "."; ".5" and "5" pass, while a lone "." has
    // no digits and is refused below.
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" are refused
    // rather than read as 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t expStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j == expStart) return std::nullopt;
        i = j;
    }
    // Anything after the number, such as "1.5kg" or "1,5", refuses the whole text; the trimmed
    // text must be the number alone.
    if (i != text.size()) return std::nullopt;

    // from_chars takes no "+" and is locale-independent; a "+" in the exponent is fine.
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Out of the double range either way is not a number this program can hold.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    // Kept as a guard so that only finite values are ever returned.
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

int WholeValue(std::string_view text) {
    // Checked first because the loop below would pass "-" as a lone leading sign, while its whole
    // part is not a number.
    if (text.empty() || text == "-") return 0;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c == '-' && i == 0) continue;
        return 0;
    }
    // For example "-.5" passes the check, but its whole part "-" is not an integer, so it gives 0.
    return ReadInteger(WholePart(text)).value_or(0);
}

int WholeValueLoose(std::string_view text) {
    bool point = false;
    for (const char c : text) {
        // "-" passes anywhere, so "1-2" passes this loop and then fails in ReadInteger, giving 0.
        if (IsDigit(c) || c == '-') continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return 0;
    }
    return ReadInteger(WholePart(text)).value_or(0);
}

float QuantityValue(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return 0;
    bool point = false;
    for (const char c : text) {
        // Blanks and "/" are let through for mixed numbers and fractions; a sign is not accepted,
        // so quantities read here are never negative.
        if (IsDigit(c) || c == ' ' || c == '/') continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return 0;
    }
    return ParseServing(text).quantity;
}

int RoundedValue(std::string_view text) {
    const std::optional<double> value = ReadDecimal(text);
    if (!value) return 0;
    const double r = std::nearbyint(*value);
    // The range is checked on the double before conversion, so 3e9 gives 0 rather than a wrapped
    // int; under the default rounding mode "2.5" gives 2 and "3.5" gives 4.
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return 0;
    return RoundToInt(r);
}

float PlainValue(std::string_view text) {
    const std::optional<double> value = ReadDecimal(text);
    // Values above the float maximum give 0; the conversion to float may still lose digits, for
    // example 0.1 is not exact.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(*value);
}

}  // namespace zelko::recipes
