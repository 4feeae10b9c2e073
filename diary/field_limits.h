// What a numeric diary field can hold. A number too wide for its field would be stored as
// "*" and read back as 0, so every value is checked before it is written and refused with a
// message that names the limit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelko::diary {

// The largest value a numeric field of this width and decimals holds (999.99 for N 6 2).
double FieldMaximum(int width, int decimals);
// True when the value, rounded to the field's decimals, fits the field (negative values keep
// one place for the sign).
bool FitsField(double value, int width, int decimals);

// The name the user knows a diary field by ("Servings" for count, "Calories" for cal); the
// short name itself for the other nutrients.
std::string FieldCaption(std::string_view field);

// "<caption> cannot be more than <maximum>." (or "less than" for a value below the lowest),
// or nothing when the value fits.
std::optional<std::string> TooWideMessage(std::string_view field, double value, int width, int decimals);

}  // namespace zelko::diary
