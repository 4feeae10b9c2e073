// The reader of numbers the program stored itself inside scrambled profile texts. (Typed and
// stored numbers in general are read by recipes/number_readers.h: RoundedValue and friends.)
#pragma once

#include <string_view>

namespace zelko::profile {

// A number the program stored itself inside a scrambled text: digits, at most one ".", and
// "-" only in front; anything else (blanks included) gives 0. "32.5" gives 32.5.
double StoredNumber(std::string_view text);

}  // namespace zelko::profile
