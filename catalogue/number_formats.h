// Number texts of nutrient amounts that are not in the profile's set (diet/formats.h).
#pragma once

#include <string>

namespace zelko::catalogue {

// x without decimals when x ≥ 10, otherwise with one decimal and a trailing ".0" dropped:
// 123.4 → "123", 9.96 → "10", 2.25 → "2.3", 3 → "3".
std::string FormatWholeFrom10(double x);

}  // namespace zelko::catalogue
