// Value rules of the expression language that stand on their own: day numbers, STR and VAL
// texts, ROUND's cut fraction, SOUNDEX codes and the ANSI letter case of UPPER and LOWER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelko::engine::expr {

// --- Day numbers ------------------------------------------------------------------------------
// A date is its day of the year plus the days of all earlier years from year 1 (Gregorian rule)
// plus 1721425; valid day numbers lie in 1721426 (1 January 1) .. 5373484 (31 December 9999).

// The day number of a calendar date, or the blank date when it is not a valid date of 1-9999.
double DayNumber(int year, int month, int day);
// The calendar date of a valid day number (its fraction ignored); false for the blank date and
// any number outside the valid range.
bool DayNumberToYmd(double dayNumber, int& year, int& month, int& day);
// Eight characters YYYYMMDD to a day number; blanks or an invalid date give the blank date.
double DayNumberFromStored(std::string_view ymd);
// The eight characters YYYYMMDD of a day number; eight blanks when it is blank or out of range.
void StoredFromDayNumber(double dayNumber, char out[8]);

// --- Numbers ----------------------------------------------------------------------------------

// Truncates toward zero into an int, clamped to +-1e9; not-a-number gives 0. For counts,
// positions, widths and character codes.
int ToCount(double value);
// Truncates toward zero into 64 bits, clamped to the range; not-a-number gives 0.
std::int64_t ToInt64(double value);

// Longest text STR writes; wider requests give this many characters so that the caller's
// length check reports them.
constexpr int kStrMaxWidth = 256;

// STR(n, width, decimals): n rounded to the decimals (halves of exact binary values to even),
// right-justified in width characters; width asterisks when the text does not fit (or n is not
// finite). The point is always ".". Writes at most kStrMaxWidth bytes; returns the count.
std::size_t FormatStr(double n, int width, int decimals, char* out);

// VAL: leading blanks, a sign, digits with one decimal point and an exponent (E or e, with an
// optional sign). Reads the longest well-formed beginning; 0 when there is none.
double ReadNumber(std::string_view text);

// ROUND(n, d): trunc(n) + trunc(frac(n) * 10^d) / 10^d, d <= 0 giving trunc(n). The fraction is
// cut, not rounded; a product that differs from a whole number only by the binary error of n
// counts as that whole number, so ROUND(2.78, 2) stays 2.78.
double CutDecimals(double n, double decimals);

// --- Texts ------------------------------------------------------------------------------------

// Windows-1252 letter case as the platform's ANSI conversion does it.
unsigned char AnsiUpper(unsigned char c);
unsigned char AnsiLower(unsigned char c);
// The same for each byte of a text, in place.
void AnsiUpper(char* bytes, std::size_t length);
void AnsiLower(char* bytes, std::size_t length);

// The four-character sound code of a text.
void Soundex(std::string_view text, char out[4]);

}  // namespace zelko::engine::expr
