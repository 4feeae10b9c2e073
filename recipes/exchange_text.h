// Text conversions of the recipe exchange, shared by the program and the exchange server:
// the escapes of texts inside "#!#"-separated lines, the encodings of form values and query
// texts, and their decoding. Texts are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko::recipes {

// The separator between the fields of an ingredient line and after a description.
inline constexpr std::string_view kFieldSeparator = "#!#";

// Tab → "#09", carriage return → "#13", line feed → "#10", "#" → "###"; other bytes unchanged.
// The result holds no line break and no bare "#!#" (see SplitFields).
std::string EscapeText(std::string_view text);

// The way back: at each "#" the three bytes from it are one group ("#09", "#10", "#13", "###"
// give tab, line feed, carriage return, "#"; any other group stays as it is); a "#" with fewer
// than three bytes left stays as it is.
std::string UnescapeText(std::string_view text);

// Blank → "+"; a byte below "0" or above "z" → "%" and two upper-case hex digits; others
// unchanged ("Mom's Pie & Co." → "Mom%27s+Pie+%26+Co%2E").
std::string UrlEncode(std::string_view text);

// Every blank → "+", nothing else changed.
std::string PlusForBlanks(std::string_view text);

// Decodes a form value or query value: "+" → blank, "%" and two hex digits → that byte (a
// Windows-1252 character). A "%" not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// Position of the first "#!#" in escaped text, or npos. Escape groups ("###", "#09", "#10",
// "#13") are taken whole, so an escaped "#" next to a "!" never reads as a separator.
std::size_t FindFieldSeparator(std::string_view text);

// Splits escaped text at each "#!#" found as FindFieldSeparator finds it. The fields are
// views into text, not yet unescaped. An empty text gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view text);

// False for the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool IsDefinedCp1252(unsigned char byte);

}  // namespace zelko::recipes
