// Escapes and encodings of the recipe exchange.
#include "recipes/exchange_text.h"

namespace zelko::recipes {
namespace {

// These are exactly the four groups EscapeText writes; FindFieldSeparator steps over them whole.
bool IsEscapeGroup(std::string_view group) {
    return group == "###" || group == "#09" || group == "#10" || group == "#13";
}

// Returns -1 for a byte that is not a hex digit, which PercentDecode uses to leave a malformed "%"
// as it is.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each byte is handled alone, and "#" is doubled into "###", so every "#" in the output begins
    // one of the four escape groups.
    for (const char c : text) {
        switch (c) {
            case '\t':
                out += "#09";
                break;
            case '\r':
                out += "#13";
                break;
            case '\n':
                out += "#10";
                break;
            case '#':
                out += "###";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A "#" in the last two bytes cannot start a group, so it is copied as a plain byte.
        if (text[i] != '#' || text.size() - i < 3) {
            out += text[i++];
            continue;
        }
        const std::string_view group = text.substr(i, 3);
        if (group == "#09") {
            out += '\t';
        } else if (group == "#10") {
            out += '\n';
        } else if (group == "#13") {
            out += '\r';
        } else if (group == "###") {
            out += '#';
        } else {
            // An unknown group such as "#ab" is copied whole and scanning resumes after it, so
            // groups are taken strictly left to right: "###09" gives "#09", not "#" plus a tab.
            out += group;
        }
        i += 3;
    }
    return out;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The byte is compared unsigned, so bytes 0x80 and above count as above "z" and are
        // encoded; the shift and mask then index kHex safely (0xE9 → "%E9").
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            out += '+';
        } else if (byte < '0' || byte > 'z') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string PlusForBlanks(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == ' ') c = '+';
    }
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // Two hex digits give the byte value, for example "%2E" → 2*16+14 = 46, a ".".
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::size_t FindFieldSeparator(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '#') {
            ++i;
            continue;
        }
        const std::string_view group = text.substr(i, 3);
        if (group == kFieldSeparator) return i;
        // An escape group is skipped whole, while any other "#" advances one byte; in "a###!#b"
        // the "###" at 1 is skipped, so the "#!#" at 3 is never seen and npos is returned.
        i += IsEscapeGroup(group) ? 3 : 1;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = FindFieldSeparator(text);
        if (at == std::string_view::npos) break;
        fields.push_back(text.substr(0, at));
        // The separator itself is dropped and the search goes on in the rest, so "a#!#" gives the
        // fields "a" and "".
        text.remove_prefix(at + kFieldSeparator.size());
    }
    // The text after the last separator is always added, even when it is empty.
    fields.push_back(text);
    return fields;
}

bool IsDefinedCp1252(unsigned char byte) {
    return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

}  // namespace zelko::recipes
