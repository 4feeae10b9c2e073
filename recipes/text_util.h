// Small text helpers shared by the serving parser and the number readers.
#pragma once

#include <string_view>

namespace zelko::recipes {

// True for the bytes a trim removes: blanks and control characters (codes 0-32).
inline bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// text without leading and trailing blanks and control characters.
inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace zelko::recipes
