// Small text helpers of the engine: case and trimming as xBase commands and names need them.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace zelko::engine {

// ASCII letters upper-cased; other bytes unchanged.
inline std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Blanks and control characters (codes below 33) removed from both ends.
inline std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
    return std::string(s.substr(b, e - b));
}

// The same from the right end only.
inline std::string TrimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) < 33) --e;
    return std::string(s.substr(0, e));
}

}  // namespace zelko::engine
