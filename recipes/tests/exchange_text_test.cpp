// Escapes and encodings of the recipe exchange.
#include "recipes/exchange_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelko::recipes {
namespace {

TEST(ExchangeText, UrlEncodeAndPlusForBlanks) {
    struct Case {
        // UrlEncode writes a blank as "+" and escapes bytes outside "0" to "z" as "%" and two
        // uppercase hex digits; PlusForBlanks changes only blanks.
        std::string text, encoded, plussed;
    } const cases[] = {
        {"Mom's Pie & Co.", "Mom%27s+Pie+%26+Co%2E", "Mom's+Pie+&+Co."},
        {"a=b", "a=b", "a=b"},  // "=" lies between "0" and "z"
        {"chicken soup", "chicken+soup", "chicken+soup"},
        {"", "", ""},
        {"50% + #1", "50%25+%2B+%231", "50%+++#1"},
        {"{caf\xE9}~", "%7Bcaf%E9%7D%7E", "{caf\xE9}~"},  // bytes above "z" too
        {std::string("a\0b", 3), "a%00b", std::string("a\0b", 3)},
        {"\r\n", "%0D%0A", "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(PlusForBlanks(c.text), c.plussed) << c.text;
        // PercentDecode undoes UrlEncode for every byte, NUL and CR LF included.
        EXPECT_EQ(PercentDecode(UrlEncode(c.text)), c.text) << "round trip of " << c.text;
    }
}

TEST(ExchangeText, PercentDecodeIsLenientWithBrokenEscapes) {
    // "+" decodes to a blank, a malformed escape is kept as written, and lowercase hex ("%4a") is
    // read too.
    EXPECT_EQ(PercentDecode("2%25+milk"), "2% milk");
    EXPECT_EQ(PercentDecode("2% milk"), "2% milk");  // raw "%" from an unencoding client
    EXPECT_EQ(PercentDecode("%"), "%");
    EXPECT_EQ(PercentDecode("%4"), "%4");
    EXPECT_EQ(PercentDecode("%zz%4a"), "%zzJ");
    EXPECT_EQ(PercentDecode("a+b%2Bc"), "a b+c");
    EXPECT_EQ(PercentDecode("%E9%80"), "\xE9\x80");  // Windows-1252 bytes, not UTF-8
}

TEST(ExchangeText, EscapeRoundTrips) {
    struct Case {
        // EscapeText writes "#" as "###" and CR, LF and tab as "#13", "#10" and "#09", so every
        // escape is "#" plus two characters.
        std::string text, escaped;
    } const cases[] = {
        {"line one\r\nline two", "line one#13#10line two"},
        {"#", "###"},
        {"a\tb", "a#09b"},
        {"#!#", "###!###"},
        {"##09", "######09"},
        {"", ""},
        {"no escapes at all", "no escapes at all"},
    };
    // Each pair is checked both ways, so escaping and unescaping are inverses on every case.
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeText(c.text), c.escaped) << c.text;
        EXPECT_EQ(UnescapeText(c.escaped), c.text) << c.escaped;
    }
}

TEST(ExchangeText, UnescapeTakesEveryGroupOfThree) {
    EXPECT_EQ(UnescapeText("#"), "#");  // a lone "#" survives
    EXPECT_EQ(UnescapeText("a#"), "a#");
    EXPECT_EQ(UnescapeText("#1"), "#1");
    EXPECT_EQ(UnescapeText("#12x"), "#12x");    // unknown group kept, scanning resumes after it
    EXPECT_EQ(UnescapeText("#1###"), "#1###");  // "#1#" is one group, then "##" is too short
    EXPECT_EQ(UnescapeText("#13#10"), "\r\n");
}

TEST(ExchangeText, SplitFieldsTakesEscapeGroupsWhole) {
    // SplitFields must step over a whole escape group, so a "#" made by escaping cannot join a
    // following "!#" into a separator: "5###" + "#!#1" splits after "5###".
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    } const cases[] = {
        {"a#!#b#!#c", {"a", "b", "c"}},
        {"", {""}},
        {"#!#", {"", ""}},
        {"a#!#", {"a", ""}},
        {EscapeText("x#!#y") + "#!#z", {"x###!###y", "z"}},  // an escaped separator stays inside
        {EscapeText("#") + "#!#" + EscapeText("!#"), {"###", "!###"}},
        {EscapeText("5#") + "#!#1", {"5###", "1"}},  // "#" before the separator
        {"#x#!#y", {"#x", "y"}},                     // an unknown group is no group
        {"#13#!#", {"#13", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // Each field is copied into a string so the list compares with the expected one.
        for (std::string_view f : SplitFields(c.text)) got.emplace_back(f);
        EXPECT_EQ(got, c.fields) << c.text;
    }
}

TEST(ExchangeText, AnyTextSurvivesEscapeThenSplit) {
    // Every short text over the bytes that matter survives being one field among others.
    const std::string alphabet = "#!\r\n\t09a";
    std::vector<std::string> texts = {""};
    // Builds every text of up to four bytes over the eight-byte alphabet: 1 + 8 + 64 + 512 + 4096
    // = 4681 texts.
    for (int len = 1; len <= 4; ++len) {
        std::vector<std::string> next;
        for (const std::string& t : texts) {
            if (t.size() + 1 != static_cast<std::size_t>(len)) continue;
            for (char c : alphabet) next.push_back(t + c);
        }
        texts.insert(texts.end(), next.begin(), next.end());
    }
    for (const std::string& t : texts) {
        // The same text twice, then a plain field, checks the boundary between two escaped texts
        // and the one after an escaped text.
        const std::string line = EscapeText(t) + "#!#" + EscapeText(t) + "#!#end";
        const auto fields = SplitFields(line);
        ASSERT_EQ(fields.size(), 3u) << line;
        EXPECT_EQ(UnescapeText(fields[0]), t);
        EXPECT_EQ(UnescapeText(fields[1]), t);
        EXPECT_EQ(fields[2], "end");
    }
}

TEST(ExchangeText, UndefinedWindows1252Bytes) {
    int undefined = 0;
    // Counts the bytes that IsDefinedCp1252 rejects: five of the 256.
    for (int b = 0; b < 256; ++b) undefined += IsDefinedCp1252(static_cast<unsigned char>(b)) ? 0 : 1;
    EXPECT_EQ(undefined, 5);
    EXPECT_FALSE(IsDefinedCp1252(0x81));
    EXPECT_FALSE(IsDefinedCp1252(0x9D));
    EXPECT_TRUE(IsDefinedCp1252(0x80));  // the euro sign
}

}  // namespace
}  // namespace zelko::recipes
