// Number texts of the engine: lenient reading of typed or stored number texts (currency signs,
// thousands separators and the locale's decimal character allowed) and fixed-point writing.
// Reading never fails: unreadable text gives 0 or the part that could be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko::engine {

// The number cleanup behind TextToNumber and TextToInteger: "$" dropped, leading blanks and "+"
// dropped, repeated leading minus signs folded to one, thousands separators dropped, the decimal
// character (Settings.DecimalChar) turned into ".", and the text cut to its longest readable
// beginning. " $ 1.234,5" with DecimalChar "," gives "1234.5"; unreadable text gives "".
std::string CleanNumberText(std::string_view text);

// The decimal value of the cleaned text; 0 when nothing is left. Never negative zero.
double TextToNumber(std::string_view text);

// The whole number written before the point of the cleaned text, sign included (-12,5 gives
// -12 under DecimalChar ","); limited to the 32-bit range; 0 when nothing is left.
std::int32_t TextToInteger(std::string_view text);

// Small numbers of schema lines ("person, N, 3, 0"): leading blanks and one "+" dropped,
// thousands separators and the first "$" dropped, cut at the first blank, read as an integer
// and limited to -32768..32767; 0 when nothing can be read.
int TextToShort(std::string_view text);

// Fixed-point text rounded to the decimals (exact halves to the even neighbour) and
// right-aligned in the width; longer than the width when it does not fit. With decimals > 0 the
// point is Settings.DecimalChar. A value that is not finite gives width "*" characters.
std::string NumberToText(double value, int width, int decimals);

// Right-aligned decimal text; longer than the width when it does not fit.
std::string IntegerToText(std::int64_t value, int width);

}  // namespace zelko::engine
