// Number texts shown by the profile and plan pages and stored in the profile file.
#pragma once

#include <string>

namespace zelko::diet {

// x with the given number of decimals; an exact half at the last decimal goes away from zero
// (32.25 → "32.3"), as the program has always written such numbers.
std::string FormatFixed(double x, int decimals);

// "0" for x below 0.0000001 (negative values included), otherwise x with one decimal and a
// trailing ".0" dropped: 150 → "150", 32.25 → "32.3", 25.0 → "25".
std::string FormatWhole1(double x);

// x without decimals when x is 10 or more, otherwise with one decimal and a trailing ".0"
// dropped: 123.4 gives "123", 9.96 gives "10", 2.25 gives "2.3", 3 gives "3".
std::string FormatWholeFrom10(double x);

// x without decimals when x is 100 or more, otherwise with one decimal and a trailing ".0"
// dropped: 250.4 gives "250", 12.0 gives "12", 99.96 gives "100", -3 gives "-3".
std::string FormatWholeFrom100(double x);

// x with two decimals and a trailing ".00" dropped: 32 gives "32", 32.5 gives "32.50".
std::string FormatWhole2(double x);

// The shortest text that reads back as the same single-precision value, without an exponent
// for everyday sizes: 180, 32.25, -1, 5.1. NaN and infinity are written as "0".
std::string FormatSingle(float x);

}  // namespace zelko::diet
