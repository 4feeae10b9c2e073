// Vitamin and mineral amounts typed as a percentage of the daily value ("50%").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelko::catalogue {

// The reference daily value behind a percentage for a nutrient's short name, or nothing for a
// nutrient that takes no percentage.
std::optional<double> DailyValue(std::string_view shortName);

// A text that ends in "%" after at least one character, typed for a nutrient with a daily
// value, becomes the amount in the nutrient's unit: the number before "%" (0 when it is not a
// number) ÷ 100 × the daily value, a result above 50 rounded to a whole number, written as
// FormatWhole1 writes it ("50%" for vc gives "30"). Any other text is returned unchanged.
std::string PercentToAmount(std::string_view shortName, std::string_view text);

}  // namespace zelko::catalogue
