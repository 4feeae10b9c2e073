// The code-page tables: both pages' upper halves as Unicode, a best-fit list for characters
// missing from the other page, and the 256-entry byte tables derived from them at compile time.
#include "codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zelko::engine {

namespace {

// CP437 bytes 0x80-0xFF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Windows-1252 bytes 0x80-0xFF. The undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the
// control characters of the same number, as the platform's own conversion treats them.
constexpr char16_t kCp1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// A stand-in for a character the target page lacks; the stand-in itself must exist there
// (it is plain ASCII or a character of the target's upper half).
struct BestFit {
    char16_t from;
    char16_t to;
};

constexpr BestFit kBestFits[] = {
    // Windows-1252 only.
    {0x20AC, 'E'}, {0x201A, ','}, {0x201E, '"'}, {0x2026, '.'}, {0x2020, '+'}, {0x2021, '+'},
    {0x02C6, '^'}, {0x2030, '%'}, {0x0160, 'S'}, {0x2039, '<'}, {0x0152, 'O'}, {0x017D, 'Z'},
    {0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x2022, 0x2219}, {0x2013, '-'},
    {0x2014, '-'}, {0x02DC, '~'}, {0x2122, 'T'}, {0x0161, 's'}, {0x203A, '>'}, {0x0153, 'o'},
    {0x017E, 'z'}, {0x0178, 'Y'}, {0x00A6, '|'}, {0x00A7, 'S'}, {0x00A8, '"'}, {0x00A9, 'c'},
    {0x00AD, '-'}, {0x00AE, 'r'}, {0x00AF, '-'}, {0x00B3, '3'}, {0x00B4, '\''}, {0x00B6, 'P'},
    {0x00B8, ','}, {0x00B9, '1'}, {0x00C0, 'A'}, {0x00C1, 'A'}, {0x00C2, 'A'}, {0x00C3, 'A'},
    {0x00C8, 'E'}, {0x00CA, 'E'}, {0x00CB, 'E'}, {0x00CC, 'I'}, {0x00CD, 'I'}, {0x00CE, 'I'},
    {0x00CF, 'I'}, {0x00D0, 'D'}, {0x00D2, 'O'}, {0x00D3, 'O'}, {0x00D4, 'O'}, {0x00D5, 'O'},
    {0x00D7, 'x'}, {0x00D8, 'O'}, {0x00D9, 'U'}, {0x00DA, 'U'}, {0x00DB, 'U'}, {0x00DD, 'Y'},
    {0x00DE, 'T'}, {0x00E3, 'a'}, {0x00F0, 'd'}, {0x00F5, 'o'}, {0x00F8, 'o'}, {0x00FD, 'y'},
    {0x00FE, 't'},
    // CP437 only.
    {0x20A7, 'P'}, {0x2310, 0x00AC}, {0x2591, '#'}, {0x2592, '#'}, {0x2593, '#'}, {0x2588, '#'},
    {0x2584, '#'}, {0x258C, '#'}, {0x2590, '#'}, {0x2580, '#'}, {0x25A0, '#'}, {0x2502, '|'},
    {0x2551, '|'}, {0x2500, '-'}, {0x2550, '='}, {0x03B1, 'a'}, {0x0393, 'G'}, {0x03C0, 'p'},
    {0x03A3, 'S'}, {0x03C3, 's'}, {0x03C4, 't'}, {0x03A6, 'F'}, {0x0398, 'T'}, {0x03A9, 'O'},
    {0x03B4, 'd'}, {0x221E, '8'}, {0x03C6, 'f'}, {0x03B5, 'e'}, {0x2229, 'n'}, {0x2261, '='},
    {0x2265, '>'}, {0x2264, '<'}, {0x2320, '('}, {0x2321, ')'}, {0x2248, '~'}, {0x2219, 0x00B7},
    {0x221A, 'v'}, {0x207F, 'n'},
};

// The byte of the character in a page given by its upper half, or -1.
constexpr int ByteOf(const char16_t* high, char16_t u) {
    if (u < 0x80) return u;
    for (int i = 0; i < 128; ++i)
        if (high[i] == u) return 0x80 + i;
    return -1;
}

constexpr bool IsBoxCorner(char16_t u) { return u >= 0x2500 && u <= 0x257F; }

constexpr std::uint8_t Convert(const char16_t* target, char16_t u) {
    int exact = ByteOf(target, u);
    if (exact >= 0) return std::uint8_t(exact);
    for (const BestFit& fit : kBestFits)
        if (fit.from == u) {
            int stand = ByteOf(target, fit.to);
            return stand >= 0 ? std::uint8_t(stand) : std::uint8_t('?');
        }
    // Box-drawing corners, tees and crosses not listed above.
    if (IsBoxCorner(u)) return '+';
    return '?';
}

using ByteTable = std::array<std::uint8_t, 256>;

constexpr ByteTable Build(const char16_t* source, const char16_t* target) {
    ByteTable table{};
    for (int i = 0; i < 128; ++i) table[i] = std::uint8_t(i);
    for (int i = 0; i < 128; ++i) table[0x80 + i] = Convert(target, source[i]);
    return table;
}

constexpr ByteTable kAnsiToOem = Build(kCp1252High, kCp437High);
constexpr ByteTable kOemToAnsi = Build(kCp437High, kCp1252High);

// Every character that both pages hold survives the round trip in either direction.
constexpr bool RoundTripsHold() {
    for (int b = 0; b < 256; ++b) {
        char16_t ansi = b < 0x80 ? char16_t(b) : kCp1252High[b - 0x80];
        if (ByteOf(kCp437High, ansi) >= 0 && kOemToAnsi[kAnsiToOem[b]] != b) return false;
        char16_t oem = b < 0x80 ? char16_t(b) : kCp437High[b - 0x80];
        if (ByteOf(kCp1252High, oem) >= 0 && kAnsiToOem[kOemToAnsi[b]] != b) return false;
    }
    return true;
}
static_assert(RoundTripsHold());
static_assert(kAnsiToOem[0xE4] == 0x84 && kOemToAnsi[0x84] == 0xE4);  // ä

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

std::uint8_t Cp1252Byte(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return std::uint8_t(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u) return std::uint8_t(0x80 + i);
    return '?';
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

namespace {

// Both tables keep bytes below 0x80: a record is mostly such bytes, passed over eight at a time.
void translate(std::uint8_t* buffer, std::size_t length, const ByteTable& table) {
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, buffer + i, 32);
        if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0) continue;
        for (std::size_t k = i; k < i + 32; ++k) buffer[k] = table[buffer[k]];
    }
    for (; i < length; ++i) buffer[i] = table[buffer[i]];
}

}  // namespace

void OemToAnsiBuffer(std::uint8_t* buffer, std::size_t length) { translate(buffer, length, kOemToAnsi); }

void AnsiToOemBuffer(std::uint8_t* buffer, std::size_t length) { translate(buffer, length, kAnsiToOem); }

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte < 0x80 ? char32_t(byte) : char32_t(kCp1252High[byte - 0x80]));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(char(lead));
            ++i;
            continue;
        }
        // Sequence length and the allowed range of the second byte (no overlong forms, no
        // surrogates, nothing above U+10FFFF).
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t u = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, u = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, u = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, u = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back('?');  // a stray continuation byte or an impossible lead byte
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size()) {
                complete = false;
                break;
            }
            auto c = static_cast<unsigned char>(text[j]);
            bool fits = k == 0 ? (c >= low && c <= high) : IsContinuation(c);
            if (!fits) {
                complete = false;
                break;
            }
            u = (u << 6) | (c & 0x3F);
        }
        // A broken sequence becomes one "?" and reading resumes at the byte that broke it.
        out.push_back(complete ? char(Cp1252Byte(u)) : '?');
        i = j;
    }
    return out;
}

}  // namespace zelko::engine
