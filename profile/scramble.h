// The light scrambling that keeps a password and, with a password, the weight and waist from
// being read at a glance in the profile file. It is not encryption.
#pragma once

#include <string>
#include <string_view>

namespace zelko::profile {

// The key used when the given key is empty.
inline constexpr std::string_view kDefaultScrambleKey = "kzu83m";
// The fixed key of the stored password.
inline constexpr std::string_view kPasswordKey = "tovirpeq";

// Character p of the text is shifted by key character ((p - 1) mod key length) + 1, wrapping
// inside 33..126. The result has the input's length; characters 33..126 map onto 33..126, so
// UnscrambleText(ScrambleText(t, k), k) == t for every t of printable non-blank characters.
std::string ScrambleText(std::string_view text, std::string_view key);
std::string UnscrambleText(std::string_view text, std::string_view key);

// Whether every character is one that scrambling gives back (codes 33 to 126): a password
// outside this set could never be matched again after saving.
bool IsScramblable(std::string_view text);

}  // namespace zelko::profile
