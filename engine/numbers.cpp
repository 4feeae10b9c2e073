// Number texts: the lenient readers and the fixed-point writers. Everything here is independent
// of the C locale; the decimal character comes from the engine settings only.
#include "numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "settings.h"

namespace zelko::engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Erases every occurrence of c, not just the first.
void RemoveAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

// "12 34" becomes "12".
void CutAtBlank(std::string& s) {
    std::size_t blank = s.find(' ');
    if (blank != std::string::npos) s.resize(blank);
}

// Reads an optional "-" and the digits after it, saturating at the 64-bit range; stops at the
// first other character.
std::int64_t ReadLeadingInteger(std::string_view s) {
    bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    // The limit is tested before each multiply, so value * 10 + 9 stays within the 64-bit range;
    // digits after it is reached are ignored.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) break;
        if (value < kLimit) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Never truncates: with a width of 0 or less, or text already that long, the text comes back
// unchanged.
std::string PadLeft(std::string_view text, int width) {
    std::string out;
    if (width > 0 && text.size() < std::size_t(width)) out.assign(std::size_t(width) - text.size(), ' ');
    out.append(text);
    return out;
}

}  // namespace

std::string CleanNumberText(std::string_view text) {
    const char decimal = Settings.DecimalChar;
    std::string s;
    s.reserve(text.size() + 2);
    for (char c : text)
        if (c != '$') s.push_back(c);

    // Leading blanks and plus signs go in one pass, so " + 5" becomes "5".
    std::size_t lead = 0;
    while (lead < s.size() && (s[lead] == ' ' || s[lead] == '+')) ++lead;
    s.erase(0, lead);

    // "- -3" and "--3" both mean minus three.
    if (!s.empty() && s.front() == '-') {
        lead = 0;
        while (lead < s.size() && (s[lead] == '-' || s[lead] == '+' || s[lead] == ' ')) ++lead;
        s.erase(0, lead);
        // Text made only of signs and blanks gives "".
        if (s.empty()) return s;
        // "-,5" under decimal "," becomes "-0,5" before the point conversion.
        if (s.front() == decimal) s.insert(s.begin(), '0');
        s.insert(s.begin(), '-');
    }

    // Under "." the commas are thousands separators; under any other decimal character the dots
    // are, and the first decimal character then becomes ".".
    if (decimal == '.') {
        RemoveAll(s, ',');
    } else {
        RemoveAll(s, '.');
        std::size_t point = s.find(decimal);
        if (point != std::string::npos) s[point] = '.';
    }

    // ".5" becomes "0.5".
    if (!s.empty() && s.front() == '.') s.insert(s.begin(), '0');
    CutAtBlank(s);

    // Keeps digits, points and a leading minus. Several points can survive: "1.2.3" stays, and
    // from_chars then reads only "1.2".
    std::size_t keep = 0;
    while (keep < s.size() && (IsDigit(s[keep]) || s[keep] == '.' || (keep == 0 && s[keep] == '-')))
        ++keep;
    s.resize(keep);
    // "12." becomes "12".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

double TextToNumber(std::string_view text) {
    std::string clean = CleanNumberText(text);
    if (clean.empty()) return 0.0;
    double value = 0.0;
    auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Only digits and one point reach here: out of range means too large, or a fraction
        // too small to hold.
        std::string_view whole(clean);
        whole = whole.substr(0, whole.find('.'));
        bool large = whole.find_first_of("123456789") != std::string_view::npos;
        value = large ? std::numeric_limits<double>::max() : 0.0;
        if (clean.front() == '-') value = -value;
    } else if (error != std::errc()) {
        return 0.0;
    }
    // Adding 0.0 turns -0.0 into +0.0 under round-to-nearest.
    return value + 0.0;  // no negative zero
}

std::int32_t TextToInteger(std::string_view text) {
    // Only the whole part is read: "12.9" gives 12; the 64-bit result is then clamped to 32 bits.
    std::int64_t value = ReadLeadingInteger(CleanNumberText(text));
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

int TextToShort(std::string_view text) {
    std::string s(text);
    std::size_t lead = 0;
    while (lead < s.size() && s[lead] == ' ') ++lead;
    s.erase(0, lead);
    if (!s.empty() && s.front() == '+') {
        lead = 1;
        while (lead < s.size() && s[lead] == ' ') ++lead;
        s.erase(0, lead);
    }
    RemoveAll(s, Settings.DecimalChar == '.' ? ',' : '.');
    std::size_t dollar = s.find('$');
    if (dollar != std::string::npos) s.erase(dollar, 1);
    CutAtBlank(s);
    std::size_t keep = 0;
    while (keep < s.size() && (IsDigit(s[keep]) || s[keep] == '-')) ++keep;
    s.resize(keep);
    return int(std::clamp<std::int64_t>(ReadLeadingInteger(s), -32768, 32767));
}

std::string NumberToText(double value, int width, int decimals) {
    // Infinity, NaN and a failed conversion all give width stars, and always at least one.
    if (!std::isfinite(value)) return std::string(std::size_t(std::max(width, 1)), '*');
    decimals = std::clamp(decimals, 0, 64);
    // The largest double has 309 digits before the point.
    std::array<char, 400> buffer;
    auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return std::string(std::size_t(std::max(width, 1)), '*');
    std::string_view text(buffer.data(), std::size_t(end - buffer.data()));
    // A value that rounds to zero is written without its sign.
    if (text.front() == '-' && text.find_first_of("123456789") == std::string_view::npos) text.remove_prefix(1);
    std::string out = PadLeft(text, width);
    if (decimals > 0 && Settings.DecimalChar != '.') {
        std::size_t point = out.find('.');
        if (point != std::string::npos) out[point] = Settings.DecimalChar;
    }
    return out;
}

std::string IntegerToText(std::int64_t value, int width) {
    // 24 characters hold any 64-bit value with its sign.
    std::array<char, 24> buffer;
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)error;
    return PadLeft(std::string_view(buffer.data(), std::size_t(end - buffer.data())), width);
}

}  // namespace zelko::engine
