// Code pages: CP437 and Windows-1252 round trips, best fits for the characters one page lacks,
// and Windows-1252 to and from UTF-8 including malformed input.
#include "engine/codepage.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace zelko::engine {
namespace {

std::string AnsiToOem(std::string text) {
    AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

std::string OemToAnsi(std::string text) {
    OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(char(b));
    return bytes;
}

// The characters above ASCII that both pages hold, and their CP437 bytes.
const char* const kShared = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥ƒáíóúñÑªº¿¬½¼¡«»ßµ±÷°·²\u00A0";
const unsigned char kSharedOem[] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9F, 0xA0,
    0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xE1, 0xE6,
    0xF1, 0xF6, 0xF8, 0xFA, 0xFD, 0xFF};

TEST(CodepageTest, SharedCharactersMapExactlyAndRoundTrip) {
    std::string ansi = Utf8ToCp1252(kShared);
    ASSERT_EQ(ansi.size(), sizeof kSharedOem);
    std::string oem = AnsiToOem(ansi);
    EXPECT_EQ(oem, std::string(reinterpret_cast<const char*>(kSharedOem), sizeof kSharedOem));
    EXPECT_EQ(OemToAnsi(oem), ansi);

    // Exactly ASCII and the shared characters survive ANSI -> OEM -> ANSI; the same set of
    // OEM bytes survives OEM -> ANSI -> OEM.
    std::set<unsigned char> expectedAnsi, expectedOem(std::begin(kSharedOem), std::end(kSharedOem));
    for (int b = 0; b < 128; ++b) expectedAnsi.insert(b), expectedOem.insert(b);
    for (char c : ansi) expectedAnsi.insert(static_cast<unsigned char>(c));
    std::string all = AllBytes();
    std::string viaOem = OemToAnsi(AnsiToOem(all)), viaAnsi = AnsiToOem(OemToAnsi(all));
    std::set<unsigned char> keptAnsi, keptOem;
    for (int b = 0; b < 256; ++b) {
        if (static_cast<unsigned char>(viaOem[b]) == b) keptAnsi.insert(b);
        if (static_cast<unsigned char>(viaAnsi[b]) == b) keptOem.insert(b);
    }
    EXPECT_EQ(keptAnsi, expectedAnsi);
    EXPECT_EQ(keptOem, expectedOem);
}

TEST(CodepageTest, MissingCharactersGetALookAlike) {
    const struct {
        const char* utf8;  // a character of Windows-1252 that CP437 lacks
        char oem;
    } toOem[] = {{"À", 'A'}, {"Ê", 'E'}, {"õ", 'o'}, {"Ø", 'O'}, {"€", 'E'}, {"“", '"'}, {"’", '\''},
                 {"–", '-'}, {"Œ", 'O'}, {"š", 's'}, {"©", 'c'}, {"•", '\xF9'}, {"¾", '?'}};
    for (const auto& c : toOem) EXPECT_EQ(AnsiToOem(Utf8ToCp1252(c.utf8)), std::string(1, c.oem)) << c.utf8;

    const struct {
        unsigned char oem;  // a CP437 character that Windows-1252 lacks
        const char* utf8;
    } toAnsi[] = {{0xB3, "|"}, {0xBA, "|"}, {0xC4, "-"}, {0xCD, "="}, {0xDA, "+"}, {0xCE, "+"}, {0xB1, "#"},
                  {0xDB, "#"}, {0xE0, "a"}, {0xE3, "p"}, {0xF9, "·"}, {0xA9, "¬"}, {0x9E, "P"}, {0xF7, "~"}};
    for (const auto& c : toAnsi)
        EXPECT_EQ(Cp1252ToUtf8(OemToAnsi(std::string(1, char(c.oem)))), c.utf8) << int(c.oem);

    // No conversion turns a character into a control code.
    std::string viaOem = AnsiToOem(AllBytes()), viaAnsi = OemToAnsi(AllBytes());
    for (int b = 0x80; b < 256; ++b) {
        EXPECT_GE(static_cast<unsigned char>(viaOem[b]), 0x20) << b;
        EXPECT_GE(static_cast<unsigned char>(viaAnsi[b]), 0x20) << b;
    }
}

TEST(CodepageTest, GermanMonthNameInOem) {
    std::string maerz = "M\x84rz";
    EXPECT_EQ(Cp1252ToUtf8(OemToAnsi(maerz)), "März");
    EXPECT_EQ(AnsiToOem(Utf8ToCp1252("März")), maerz);
}

TEST(CodepageTest, Cp1252AndUtf8RoundTrip) {
    std::string all = AllBytes();
    std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Cp1252ToUtf8("Gr\xFC\xDF" "e \x84" "a\x93"), "Grüße „a“");
    EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(Cp1252ToUtf8(""), "");
}

TEST(CodepageTest, Utf8ToCp1252ReplacesWhatItCannotHold) {
    const struct {
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"Grüße", "Gr\xFC\xDF" "e"},
        {"€5 – „ok“", "\x80" "5 \x96 \x84ok\x93"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"\u0080", "?"},      // a C1 control that Windows-1252 has no byte for
        {"\u0081", "\x81"},   // one of the five it keeps
        {"\xFF", "?"},        // impossible byte
        {"\x80" "a", "?a"},   // stray continuation byte
        {"\xC3", "?"},        // truncated at the end
        {"\xC3(", "?("},      // broken by an ASCII byte, which is kept
        {"\xE2\x82" "A", "?A"},
        {"\xC0\xAF", "??"},   // overlong "/"
        {"\xED\xA0\x80", "???"},  // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;

    // Random bytes never crash and never grow the text.
    std::mt19937 random(1234);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(random() % 24, '\0');
        for (char& b : bytes) b = char(random());
        EXPECT_LE(Utf8ToCp1252(bytes).size(), bytes.size());
    }
}

TEST(CodepageTest, BuffersConvertInPlace) {
    std::vector<std::uint8_t> record = {' ', 'K', 0xE4, 's', 'e', 0x2A};
    AnsiToOemBuffer(record.data(), record.size());
    EXPECT_EQ(record, (std::vector<std::uint8_t>{' ', 'K', 0x84, 's', 'e', 0x2A}));
    OemToAnsiBuffer(record.data() + 1, 3);
    EXPECT_EQ(record, (std::vector<std::uint8_t>{' ', 'K', 0xE4, 's', 'e', 0x2A}));
    AnsiToOemBuffer(nullptr, 0);
    OemToAnsiBuffer(nullptr, 0);
}

}  // namespace
}  // namespace zelko::engine
