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

// A Windows-1252 letter in upper case (ASCII and the code page's accented letters: é -> É,
// š -> Š, ÿ -> Ÿ), as Windows compares names of files, INI sections and keys; other bytes
// unchanged.
inline char UpperCp1252(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
    switch (u) {
        case 0x9A:
            return static_cast<char>(0x8A);
        case 0x9C:
            return static_cast<char>(0x8C);
        case 0x9E:
            return static_cast<char>(0x8E);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

// The same from the right end only.
inline std::string TrimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) < 33) --e;
    return std::string(s.substr(0, e));
}

}  // namespace zelko::engine
