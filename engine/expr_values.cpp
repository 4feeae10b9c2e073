/*
 * Implements the value rules the evaluator applies to operands. Dates are day numbers, converted
 * to and from calendar dates and stored YYYYMMDD text through std::chrono's civil calendar,
 * shifted by the day number of the 1970 epoch. STR writes with std::to_chars, and VAL rebuilds its
 * text into a form std::from_chars reads. Letter case uses two 256-entry tables built at compile
 * time, so each byte costs one lookup.
 */
#include "expr_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "expr_program.h"

namespace zelko::engine::expr {

namespace {

// Day number of 1 January 1970, the epoch of the system clock's days.
constexpr long kUnixEpochDay = 2440588;
constexpr double kFirstDay = 1721426;
constexpr double kLastDay = 5373484;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double DayNumber(int year, int month, int day) {
    using namespace std::chrono;
    if (year < 1 || year > 9999) return kBlankDate;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                       std::chrono::day{unsigned(day)}};
    // Month and day are range-checked only here, and ok() also rejects days past a month's end
    // such as 30 February, giving the blank date. Example: 1970-01-01 counts 0 days from the epoch
    // and yields 2440588.
    if (month < 1 || month > 12 || day < 1 || !ymd.ok()) return kBlankDate;
    return double(sys_days{ymd}.time_since_epoch().count() + kUnixEpochDay);
}

bool DayNumberToYmd(double dayNumber, int& year, int& month, int& day) {
    // The negated test also sends not-a-number and the blank date 1e100 to false. The bound
    // kLastDay + 1 lets fractions of the last day through, and long() drops the fraction.
    if (!(dayNumber >= kFirstDay && dayNumber < kLastDay + 1)) return false;
    using namespace std::chrono;
    long n = long(dayNumber);
    year_month_day ymd{sys_days{days{n - kUnixEpochDay}}};
    year = int(ymd.year());
    month = int(unsigned(ymd.month()));
    day = int(unsigned(ymd.day()));
    return true;
}

double DayNumberFromStored(std::string_view ymd) {
    // Fewer than eight characters, or any non-digit among the first eight, give the blank date.
    // Impossible months and days such as "20230230" are left to DayNumber.
    if (ymd.size() < 8) return kBlankDate;
    int value[8];
    for (int i = 0; i < 8; ++i) {
        if (!IsDigit(ymd[i])) return kBlankDate;
        value[i] = ymd[i] - '0';
    }
    int year = value[0] * 1000 + value[1] * 100 + value[2] * 10 + value[3];
    return DayNumber(year, value[4] * 10 + value[5], value[6] * 10 + value[7]);
}

void StoredFromDayNumber(double dayNumber, char out[8]) {
    int year, month, day;
    if (!DayNumberToYmd(dayNumber, year, month, day)) {
        std::memset(out, ' ', 8);
        return;
    }
    const int parts[8] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10,
                          month / 10,  month % 10,      day / 10,       day % 10};
    for (int i = 0; i < 8; ++i) out[i] = char('0' + parts[i]);
}

int ToCount(double value) {
    // NaN compares false with everything, so it is caught first. The clamps keep int() away from
    // values it cannot hold.
    if (std::isnan(value)) return 0;
    if (value > 1e9) return 1000000000;
    if (value < -1e9) return -1000000000;
    return int(value);
}

std::int64_t ToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(value);
}

std::size_t FormatStr(double n, int width, int decimals, char* out) {
    // The cap keeps out within kStrMaxWidth bytes; a zero or negative width writes nothing.
    width = std::min(width, kStrMaxWidth);
    if (width <= 0) return 0;
    decimals = std::max(decimals, 0);
    auto stars = [&] {
        std::memset(out, '*', std::size_t(width));
        return std::size_t(width);
    };
    // A text with decimals has at least one digit, the point and the decimals.
    if (!std::isfinite(n) || std::fabs(n) >= 1e256 || (decimals > 0 && decimals + 2 > width)) {
        return stars();
    }
    char text[kStrMaxWidth * 2 + 8];
    // Whole numbers without decimals, the usual key part, take the quicker integer path.
    auto result = decimals == 0 && std::fabs(n) < 1e15 && n == std::trunc(n)
                      ? std::to_chars(text, text + sizeof text, std::int64_t(n))
                      : std::to_chars(text, text + sizeof text, n, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return stars();
    std::size_t length = std::size_t(result.ptr - text);
    const char* begin = text;
    // Never "-0" or "-0.00": a value that rounds to zero has no sign.
    if (text[0] == '-' &&
        std::all_of(text + 1, result.ptr, [](char c) { return c == '0' || c == '.'; })) {
        // Example: STR(-0.001, 5, 2) formats "-0.00". Only zeros and a point follow the sign, so
        // the sign is dropped and " 0.00" is written.
        ++begin;
        --length;
    }
    // Example: STR(123.456, 4, 2) gives "123.46", six characters, so four asterisks are written.
    if (length > std::size_t(width)) return stars();
    std::size_t pad = std::size_t(width) - length;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, begin, length);
    return std::size_t(width);
}

double ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Rebuilt in the form from_chars reads: digits, point, digits, 'e', signed digits.
    char buffer[kMaxText + 16];
    std::size_t n = 0;
    int digits = 0;
    while (i < text.size() && IsDigit(text[i]) && n < kMaxText) {
        buffer[n++] = text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (n == 0) buffer[n++] = '0';
        buffer[n++] = '.';
        while (i < text.size() && IsDigit(text[i]) && n < kMaxText) {
            buffer[n++] = text[i++];
            ++digits;
        }
    }
    // Text with no digit before or after the point, such as "." or "--5", reads as 0 without
    // looking for an exponent.
    if (digits == 0) return 0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        // An exponent letter with no digit after it, or after its sign, is not copied, so "1e+"
        // reads as 1. A plus sign is dropped.
        bool sign = j < text.size() && (text[j] == '+' || text[j] == '-');
        negativeExponent = sign && text[j] == '-';
        if (sign) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            buffer[n++] = 'e';
            if (negativeExponent) buffer[n++] = '-';
            while (j < text.size() && IsDigit(text[j]) && n < kMaxText + 14) buffer[n++] = text[j++];
        }
    }
    double value = 0;
    auto result = std::from_chars(buffer, buffer + n, value);
    // An out-of-range result with a negative exponent counts as 0, and any other out-of-range
    // result as infinity, as with "1e400". The sign is applied afterwards.
    if (result.ec == std::errc::result_out_of_range) {
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

double CutDecimals(double n, double decimals) {
    double whole = std::trunc(n);
    // Example: CutDecimals(2.789, 2) gives 2 + trunc(78.9)/100 = 2.78. A negative n cuts toward
    // zero, so -2.789 gives -2.78.
    if (std::isnan(decimals) || decimals < 1) return whole;
    if (decimals >= 16 || !std::isfinite(n)) return n;
    double scale = std::pow(10.0, std::trunc(decimals));
    double product = (n - whole) * scale;
    double nearest = std::nearbyint(product);
    // Example: for 2.78 the product comes out slightly below 78, within (2.78 + 1) * 100 * 1e-15
    // of it. It therefore becomes 78, and the result stays 2.78 instead of 2.77.
    if (std::fabs(product - nearest) <= (std::fabs(n) + 1) * scale * 1e-15) product = nearest;
    return whole + std::trunc(product) / scale;
}

namespace {

constexpr unsigned char UpperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
        case 0x9A: return 0x8A;  // s caron
        case 0x9C: return 0x8C;  // oe
        case 0x9E: return 0x8E;  // z caron
        case 0xFF: return 0x9F;  // y diaeresis
        default: return c;
    }
}

constexpr unsigned char LowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

template <unsigned char (*Map)(unsigned char)>
constexpr std::array<unsigned char, 256> Table() {
    std::array<unsigned char, 256> table{};
    // Each byte value is mapped once at compile time; AnsiUpper and AnsiLower only index these
    // tables.
    for (int c = 0; c < 256; ++c) table[std::size_t(c)] = Map(static_cast<unsigned char>(c));
    return table;
}

constexpr auto kUpper = Table<UpperOf>();
constexpr auto kLower = Table<LowerOf>();

}  // namespace

unsigned char AnsiUpper(unsigned char c) { return kUpper[c]; }
unsigned char AnsiLower(unsigned char c) { return kLower[c]; }

void AnsiUpper(char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) bytes[i] = char(kUpper[static_cast<unsigned char>(bytes[i])]);
}

void AnsiLower(char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) bytes[i] = char(kLower[static_cast<unsigned char>(bytes[i])]);
}

void Soundex(std::string_view text, char out[4]) {
    //                              ABCDEFGHIJKLMNOPQRSTUVWXYZ
    static constexpr char kDigits[] = "01230120022455012623010202";
    // Only ASCII letters are upper-cased and coded. After the first character, other bytes,
    // accented letters included, are skipped.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    text = text.substr(0, 100);
    std::size_t count = 0;
    char previous = '0';
    if (!text.empty()) {
        char first = upper(text[0]);
        // The first character is kept as it is, even when it is not a letter. Its code still seeds
        // previous, so a following letter with the same code adds no digit.
        out[count++] = first;
        if (isLetter(first)) previous = kDigits[first - 'A'];
    }
    for (std::size_t i = 1; i < text.size() && count < 4; ++i) {
        char c = upper(text[i]);
        if (!isLetter(c)) continue;
        char digit = kDigits[c - 'A'];
        // A letter coded like the one before it adds nothing. Code-'0' letters add nothing but
        // reset previous, so equal codes on either side of one both count. Skipped non-letters
        // leave previous untouched.
        if (digit != previous && digit != '0') out[count++] = digit;
        previous = digit;
    }
    while (count < 4) out[count++] = '0';
}

}  // namespace zelko::engine::expr
