// Number texts shown by the profile and plan pages.
#pragma once

#include <string>

namespace zelko::diet {

// x with the given number of decimals; an exact half at the last decimal goes away from zero
// (32.25 → "32.3"), as the program has always written such numbers.
std::string FormatFixed(double x, int decimals);

// "0" for x below 0.0000001 (negative values included), otherwise x with one decimal and a
// trailing ".0" dropped: 150 → "150", 32.25 → "32.3", 25.0 → "25".
std::string FormatWhole1(double x);

}  // namespace zelko::diet
