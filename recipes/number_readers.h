// Readers of numbers typed into grid cells and fields, and of number texts the program
// stored itself. Each is lenient: a text it does not accept reads as 0, never an error.
#pragma once

#include <optional>
#include <string_view>

namespace zelko::recipes {

// Reads a decimal number: optional blanks around it, an optional sign, digits with at most one
// ".", an optional exponent ("1.5e3"). Nothing else is accepted (no "inf", "nan", hex, ","),
// and the result is finite. Independent of the process locale.
std::optional<double> ReadDecimal(std::string_view text);

// The whole part of a number text: accepts only digits, at most one ".", and "-" only as the
// first character (the lone "-" is refused); gives the text before "." as an integer
// ("12.7" → 12, "-3" → -3). Refused, empty or out-of-range texts give 0. No blanks allowed.
int WholeValue(std::string_view text);

// As WholeValue but "-" may stand anywhere in the accepted text; for texts the program
// wrote itself. A whole part that is not an integer ("3-") still gives 0.
int WholeValueLoose(std::string_view text);

// A typed quantity such as "1 1/2" (1.5), "3/4" (0.75) or "2.5": after trimming only digits,
// blanks, "/" and at most one "." are accepted; the value is the serving parser's quantity.
// Refused or empty texts give 0.
float QuantityValue(std::string_view text);

// A decimal number (see ReadDecimal) rounded half-to-even; unreadable or beyond the int
// range gives 0.
int RoundedValue(std::string_view text);

// A decimal number (see ReadDecimal) as a single-precision float; unreadable or beyond the
// float range gives 0.
float PlainValue(std::string_view text);

}  // namespace zelko::recipes
