// Number texts of the profile: the one- and two-decimal forms shown on the profile page and
// stored scrambled, and the shortest form in which the profile file holds a float.
#pragma once

#include <string>

namespace zelko::profile {

// x with the given number of decimals (0-20); an exact half at the last decimal goes away from
// zero (32.25 gives "32.3"); "-" only when the text is not all zeros; "0" for NaN or infinity.
std::string FormatFixed(double x, int decimals);

// "0" for x below 0.0000001 (negative values included), else x with one decimal and a
// trailing ".0" dropped: 150 gives "150", 32.25 gives "32.3".
std::string FormatWhole1(double x);

// x with two decimals and a trailing ".00" dropped: 32 gives "32", 32.5 gives "32.50".
std::string FormatWhole2(double x);

// The shortest text that reads back as the same single-precision value, without an exponent
// for everyday sizes: 180, 32.25, -1, 5.1. NaN and infinity are written as "0".
std::string FormatSingle(float x);

}  // namespace zelko::profile
