// Readers of number texts for the profile record: lenient, a text they do not accept reads
// as 0, never an error. Independent of the process locale.
#pragma once

#include <string_view>

namespace zelko::profile {

// A decimal number (blanks around it, a sign, digits with at most one ".", an optional
// exponent) rounded to the nearest integer with halves to even; unreadable or beyond the int
// range gives 0.
int RoundedInt(std::string_view text);

// A number the program stored itself inside a scrambled text: digits, at most one ".", and
// "-" only in front; anything else (blanks included) gives 0. "32.5" gives 32.5.
double StoredNumber(std::string_view text);

}  // namespace zelko::profile
