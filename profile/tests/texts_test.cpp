// Number texts, number readers and scrambling of the profile.
#include <gtest/gtest.h>

#include <random>

#include "diet/formats.h"
#include "profile/number_text.h"
#include "profile/scramble.h"
#include "recipes/number_readers.h"

namespace zelko::profile {
namespace {

using diet::FormatSingle;
using diet::FormatWhole1;
using diet::FormatWhole2;

// FormatWhole1 keeps at most one decimal and FormatWhole2 at most two. Each drops a fraction that
// rounds to nothing, yet prints "32.50" with its zero. FormatWhole1 gives "0" for -1, and neither
// prints "-0". NaN and infinity give "0", and 180.4f as a double still prints as 180.4.
TEST(ProfileTexts, FormatWhole1And2) {
    struct Case {
        double x;
        const char* whole1;
        const char* whole2;
    } const cases[] = {
        {150, "150", "150"},
        {32.25, "32.3", "32.25"},
        {32.5, "32.5", "32.50"},
        {32, "32", "32"},
        {0, "0", "0"},
        {0.00000001, "0", "0"},
        {-1, "0", "-1"},
        {0.05, "0.1", "0.05"},
        {99.95, "100", "99.95"},
        {99.999, "100", "100"},
        {-0.001, "0", "0"},
        {180.4f, "180.4", "180.40"},
        {1e9, "1000000000", "1000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatWhole1(c.x), c.whole1) << c.x;
        EXPECT_EQ(FormatWhole2(c.x), c.whole2) << c.x;
    }
    EXPECT_EQ(FormatWhole1(std::nan("")), "0");
    EXPECT_EQ(FormatWhole2(INFINITY), "0");
}

// FormatSingle writes the shortest text that reads back as the same float, switching to exponent
// form for 1e20. A fixed seed then checks 1000 values between -1000 and 1000 through std::stof.
TEST(ProfileTexts, FormatSingleIsShortestAndReadsBack) {
    struct Case {
        float x;
        const char* text;
    } const cases[] = {{180, "180"}, {32.25f, "32.25"}, {-1, "-1"},       {5.1f, "5.1"}, {0, "0"},
                       {-0.0f, "0"}, {1e6f, "1000000"}, {1e20f, "1e+20"}, {NAN, "0"},    {INFINITY, "0"}};
    for (const auto& c : cases) EXPECT_EQ(FormatSingle(c.x), c.text) << c.x;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-1000, 1000);
    for (int i = 0; i < 1000; ++i) {
        const float x = any(random);
        EXPECT_EQ(std::stof(FormatSingle(x)), x);
    }
}

// RoundedValue rounds halves to even (2.5 to 2, 3.5 to 4, 32.5 to 32) and accepts surrounding
// blanks, a plus sign and an exponent. StoredNumber takes only digits with an optional leading
// minus and one point, and gives 0 for the other texts listed.
TEST(ProfileTexts, RoundedValueAndStoredNumber) {
    struct Case {
        const char* text;
        int rounded;
        double stored;
    } const cases[] = {
        {"12", 12, 12},  {"2.5", 2, 2.5},  {"3.5", 4, 3.5}, {"-2.5", -2, -2.5}, {" 7 ", 7, 0}, {"abc", 0, 0},
        {"", 0, 0},      {"1e3", 1000, 0}, {"12abc", 0, 0}, {"1-2", 0, 0},      {"-", 0, 0},   {".", 0, 0},
        {"1.2.3", 0, 0}, {"+4", 4, 0},     {"9e99", 0, 0},  {"32.5", 32, 32.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recipes::RoundedValue(c.text), c.rounded) << c.text;
        EXPECT_EQ(StoredNumber(c.text), c.stored) << c.text;
    }
}

TEST(ProfileTexts, ScramblingWrapsInsidePrintableCharacters) {
    EXPECT_EQ(ScrambleText("abc", kPasswordKey), "ws{");
    EXPECT_EQ(UnscrambleText("ws{", kPasswordKey), "abc");
    // An empty key scrambles like kDefaultScrambleKey, and empty text stays empty.
    EXPECT_EQ(ScrambleText("abc", ""), ScrambleText("abc", kDefaultScrambleKey));
    EXPECT_EQ(ScrambleText("", "key"), "");

    std::mt19937 random(3);
    // Random printable text (bytes 33 to 126) with keys of any bytes keeps its length, stays
    // scramblable and unscrambles back exactly.
    for (int i = 0; i < 500; ++i) {
        std::string text(random() % 20, ' '), key(random() % 9, ' ');
        for (char& c : text) c = static_cast<char>(33 + random() % 94);
        for (char& c : key) c = static_cast<char>(random() % 256);  // any key byte works
        const std::string scrambled = ScrambleText(text, key);
        ASSERT_EQ(scrambled.size(), text.size());
        EXPECT_TRUE(IsScramblable(scrambled));
        EXPECT_EQ(UnscrambleText(scrambled, key), text);
    }
    // Blanks and accented letters do not come back: such passwords are refused on saving.
    EXPECT_NE(UnscrambleText(ScrambleText("my pass", kPasswordKey), kPasswordKey), "my pass");
    EXPECT_FALSE(IsScramblable("my pass"));
    EXPECT_FALSE(IsScramblable("caf\xE9"));
    EXPECT_TRUE(IsScramblable("Secret!42"));
    // Junk from a damaged file unscrambles to something, never a crash.
    EXPECT_EQ(UnscrambleText(std::string("\0\xFF\x80", 3), "k").size(), 3u);
}

}  // namespace
}  // namespace zelko::profile
