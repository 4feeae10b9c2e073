// Windows-1252 case folding.
#include "platform/text_case.h"

#include "engine/text.h"

namespace zelko::platform {

char LowerCp1252(char c) {
    const auto u = static_cast<unsigned char>(c);
    // ASCII A-Z move up 0x20: 'A' 0x41 becomes 'a' 0x61.
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
    // 0xC0-0xDE map to 0xE0-0xFE, e.g. 0xC9 to 0xE9 as in "Caf\xC9". 0xD7 is skipped because it is
    // the multiplication sign, not a letter, and must not turn into 0xF7.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
    switch (u) {
        case 0x8A:
            return static_cast<char>(0x9A);  // S caron
        case 0x8C:
            return static_cast<char>(0x9C);  // OE
        case 0x8E:
            return static_cast<char>(0x9E);  // Z caron
        case 0x9F:
            return static_cast<char>(0xFF);  // Y diaeresis
        default:
            return c;
    }
}

char UpperCp1252(char c) {
    // Upper-casing is taken from the engine's text helpers, so comparisons here fold exactly as
    // the engine does.
    return engine::UpperCp1252(c);
}

std::string ToLowerCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerCp1252(c);
    return out;
}

std::string ToUpperCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperCp1252(c);
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Equal bytes skip the fold, so only differing positions pay for two conversions.
        if (a[i] != b[i] && UpperCp1252(a[i]) != UpperCp1252(b[i])) return false;
    }
    return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    // Upper-case forms decide first: "abc" against "ABD" stops at C < D and gives -1.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(UpperCp1252(a[i]));
        const auto y = static_cast<unsigned char>(UpperCp1252(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one name is a prefix of the other in folded form, the shorter comes first.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Only names equal except for case reach here. Raw bytes break the tie, so "A" (0x41) sorts
    // before "a" (0x61) and the result is 0 only for identical names.
    const int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

}  // namespace zelko::platform
