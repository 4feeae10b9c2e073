// Number texts: the lenient cleanup under both decimal characters, the readers built on it,
// the small-number reader of schema lines and the fixed-point writers.
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/errors.h"
#include "engine/settings.h"

namespace zelko::engine {
namespace {

// Tests change the global Settings, mostly DecimalChar, so each test saves a copy first and
// restores it afterwards. The error state is reset before and after each test so that errors do
// not carry into later tests.
class NumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetErrorState();
        SetRaiseExceptions(true);
        m_saved = Settings;
    }
    void TearDown() override {
        Settings = m_saved;
        ResetErrorState();
    }

private:
    TEngineSettings m_saved;
};

// One input text with the expected cleaned text, double and 32-bit integer under the given decimal
// character.
struct TextCase {
    char decimal;
    const char* text;
    const char* clean;
    double number;
    std::int32_t integer;
};

TEST_F(NumbersTest, CleanupAndReaders) {
    // Examples: under comma, "$ 1.234,5" loses the "$" and the blank, drops the point as a
    // thousands separator and turns the comma into a point, giving "1234.5". Cleanup stops at a
    // second decimal character ("1,2,3" gives "1.2"), at an inner minus ("3-4" gives "3") and at
    // "e" ("1e5" gives "1"). Under point, "1.2.3" is kept whole but reads as 1.2.
    const TextCase cases[] = {
        // Decimal comma (German and Italian locales).
        {',', "$ 1.234,5", "1234.5", 1234.5, 1234},
        {',', "-,5", "-0.5", -0.5, 0},
        {',', "12abc", "12", 12, 12},
        {',', "- -3", "-3", -3, -3},
        {',', "-12,5", "-12.5", -12.5, -12},
        {',', ",25", "0.25", 0.25, 0},
        {',', "1,2,3", "1.2", 1.2, 1},
        {',', "1.5", "15", 15, 15},  // a point is a thousands separator here
        {',', "12 34", "12", 12, 12},
        // Decimal point.
        {'.', "1,234.50", "1234.50", 1234.5, 1234},
        {'.', "  +$12.75", "12.75", 12.75, 12},
        {'.', "$-5", "-5", -5, -5},
        {'.', ".5", "0.5", 0.5, 0},
        {'.', "-.5", "-0.5", -0.5, 0},
        {'.', "5.", "5", 5, 5},
        {'.', "--3", "-3", -3, -3},
        {'.', "+-3", "-3", -3, -3},
        {'.', "-+ 7", "-7", -7, -7},
        {'.', "3-4", "3", 3, 3},
        {'.', "1.2.3", "1.2.3", 1.2, 1},
        {'.', "1e5", "1", 1, 1},
        {'.', "-0", "-0", 0, 0},
        {'.', "-0.0001", "-0.0001", -0.0001, 0},
        {'.', "99999999999", "99999999999", 99999999999.0, std::numeric_limits<std::int32_t>::max()},
        {'.', "-99999999999", "-99999999999", -99999999999.0, std::numeric_limits<std::int32_t>::min()},
        // Nothing readable.
        {'.', "", "", 0, 0},
        {'.', "   ", "", 0, 0},
        {'.', "-", "", 0, 0},
        {'.', "- - ", "", 0, 0},
        {'.', "-abc", "-", 0, 0},
        {'.', "abc", "", 0, 0},
        {'.', "$", "", 0, 0},
        {'.', ".", "0", 0, 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string("decimal '") + c.decimal + "' text \"" + c.text + "\"");
        Settings.DecimalChar = c.decimal;
        EXPECT_EQ(CleanNumberText(c.text), c.clean);
        // The cleaned text "-0" and values that round to zero, such as -0.0001 read as an integer,
        // must not produce negative zero.
        double number = TextToNumber(c.text);
        EXPECT_DOUBLE_EQ(number, c.number);
        EXPECT_FALSE(std::signbit(number) && number == 0) << "negative zero";
        // Integers are truncated toward zero and clamped to the 32-bit range, so 99999999999 gives
        // the int32 maximum.
        EXPECT_EQ(TextToInteger(c.text), c.integer);
    }
}

TEST_F(NumbersTest, NumbersTooLongForADouble) {
    Settings.DecimalChar = '.';
    // 400 nines overflow a double and are clamped to DBL_MAX rather than infinity. A value too
    // small for a double reads as 0.
    EXPECT_EQ(TextToNumber(std::string(400, '9')), DBL_MAX);
    EXPECT_EQ(TextToNumber("-" + std::string(400, '9')), -DBL_MAX);
    EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(TextToInteger(std::string(400, '9')), std::numeric_limits<std::int32_t>::max());
}

TEST_F(NumbersTest, TextToShortReadsSchemaNumbers) {
    const std::string nines(50, '9');
    const struct {
        char decimal;
        const char* text;
        int value;
    } cases[] = {
        {'.', "99999", 32767},  {'.', "-99999", -32768}, {'.', "+ 12", 12},   {'.', "  10", 10},
        {'.', "1,000", 1000},   {',', "1.000", 1000},    {'.', "$5", 5},      {'.', "12 x", 12},
        {'.', "1.5", 1},        {'.', "-3", -3},         {'.', "--5", 0},     {'.', "++5", 0},
        {'.', "abc", 0},        {'.', "", 0},            {'.', "   ", 0},     {'.', "32767", 32767},
        {'.', "-32768", -32768}, {'.', nines.c_str(), 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("decimal '") + c.decimal + "' text \"" + c.text + "\"");
        Settings.DecimalChar = c.decimal;
        EXPECT_EQ(TextToShort(c.text), c.value);
    }
}

// The value is right-aligned in width and the text grows when it does not fit. Rounding follows
// the exact binary value: 0.125 is exact and ties to even, giving 0.12, while 1.005 is stored
// below the half. NaN and infinity fill the width with stars, and a negative width behaves like
// zero.
TEST_F(NumbersTest, NumberToTextRoundsAndAligns) {
    const struct {
        char decimal;
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {'.', 1234.5, 10, 2, "   1234.50"},
        {',', 1234.5, 10, 2, "   1234,50"},
        {',', 5.0, 4, 0, "   5"},
        {'.', -12.345, 8, 1, "   -12.3"},
        {'.', 123456.0, 3, 0, "123456"},  // wider when it does not fit
        {'.', 2.5, 0, 0, "2"},            // exact halves go to the even neighbour
        {'.', 3.5, 0, 0, "4"},
        {'.', 0.125, 0, 2, "0.12"},
        {'.', 0.375, 0, 2, "0.38"},
        {'.', 1.005, 6, 2, "  1.00"},     // the double lies just below the half
        {'.', -0.001, 6, 2, "  0.00"},    // no "-0.00"
        {'.', -0.0, 3, 0, "  0"},
        {'.', 0.1 + 0.2, 5, 2, " 0.30"},
        {'.', 1e20, 0, 0, "100000000000000000000"},
        {'.', 7.0, -5, 1, "7.0"},
        {'.', NAN, 5, 2, "*****"},
        {'.', INFINITY, 3, 0, "***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("decimal '") + c.decimal + "' value " + std::to_string(c.value));
        Settings.DecimalChar = c.decimal;
        EXPECT_EQ(NumberToText(c.value, c.width, c.decimals), c.text);
    }
    // The largest double with many decimals still fits the writer's buffer.
    EXPECT_EQ(NumberToText(DBL_MAX, 0, 64).size(), 309u + 1 + 64);
}

TEST_F(NumbersTest, IntegerToTextAligns) {
    const struct {
        std::int64_t value;
        int width;
        const char* text;
    } cases[] = {
        {42, 5, "   42"}, {-7, 3, " -7"}, {123456, 3, "123456"}, {0, 0, "0"},
        {std::numeric_limits<std::int64_t>::min(), 0, "-9223372036854775808"},
    };
    // The text is padded on the left to width and grows when longer. The int64 minimum is written
    // in full.
    for (const auto& c : cases) EXPECT_EQ(IntegerToText(c.value, c.width), c.text) << c.value;
}

// What the writers produce, the readers read back, under both decimal characters.
TEST_F(NumbersTest, WrittenNumbersReadBack) {
    for (char decimal : {'.', ','}) {
        Settings.DecimalChar = decimal;
        for (double value : {0.0, 1.5, -1234.25, 99999.99, -0.75}) {
            // For example, -1234.25 is written as "    -1234.25", or with a comma under ",", and
            // read back under the same DecimalChar.
            std::string text = NumberToText(value, 12, 2);
            EXPECT_DOUBLE_EQ(TextToNumber(text), value) << text;
        }
        // The int32 minimum, written with width 15, must read back exactly without clamping.
        EXPECT_EQ(TextToInteger(IntegerToText(-2147483647 - 1, 15)), -2147483647 - 1);
    }
}

}  // namespace
}  // namespace zelko::engine
