// Readers of typed and stored number texts.
#include "recipes/number_readers.h"

#include <gtest/gtest.h>

#include <climits>

namespace zelko::recipes {
namespace {

// A text is read only as digits with an optional leading minus and at most one full stop after at
// least one digit. The whole part is kept by cutting off the decimals, so "-0.9" gives 0. A
// refused text also gives 0, and so does a number past the int range ("2147483648"). Both readers
// agree on every row here.
TEST(WholeValue, TakesTheWholePartOfAcceptedTexts) {
    struct Case {
        const char* text;
        int strict;
        int loose;
    } const cases[] = {
        {"12.7", 12, 12},
        {"-3", -3, -3},
        {"007", 7, 7},
        {"12.", 12, 12},
        {"-0.9", 0, 0},
        {"3-", 0, 0},       // "-" not in front: refused / not an integer
        {"1-2", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {".", 0, 0},
        {".5", 0, 0},
        {"-.5", 0, 0},
        {"1.2.3", 0, 0},
        {" 12", 0, 0},      // no blanks
        {"12a", 0, 0},
        {"+5", 0, 0},
        {"2147483647", INT_MAX, INT_MAX},
        {"2147483648", 0, 0},
        {"-2147483648", INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        // Labels each failure with its text, so the failing row of the table can be found.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WholeValue(c.text), c.strict);
        EXPECT_EQ(WholeValueLoose(c.text), c.loose);
    }
}

// A quantity is a whole number, a fraction, a whole number and a fraction separated by a blank, or
// a decimal. For example, "32 1/4" is 32 + 0.25. Blanks around the text are allowed. A minus sign,
// a unit, a second full stop or a zero denominator gives 0.
TEST(QuantityValue, ReadsWholeNumbersAndFractions) {
    struct Case {
        const char* text;
        float value;
    } const cases[] = {
        {"1 1/2", 1.5f},
        {"3/4", 0.75f},
        {"32 1/4", 32.25f},
        {"  2 ", 2.0f},
        {"2.5", 2.5f},
        {"1.5.2", 0.0f},
        {"2%", 0.0f},
        {"-1", 0.0f},
        {"1 cup", 0.0f},
        {"", 0.0f},
        {"1/0", 0.0f},
        {"123456789", 0.0f},  // the serving parser drops whole parts over 8 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(QuantityValue(c.text), c.value);
    }
}

// Unlike WholeValue, a "+" sign, blanks around the number and an exponent are accepted. Halves go
// to the even neighbour: 2.5 gives 2, 3.5 gives 4. "2147483647.4" rounds down into the int range,
// while "3e10", "1e400", "inf" and "nan" give 0.
TEST(RoundedValue, RoundsHalvesToEven) {
    struct Case {
        const char* text;
        int value;
    } const cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"-0.5", 0}, {"0.5000001", 1},
        {" 7 ", 7}, {"+4.4", 4}, {"1e3", 1000}, {"1.5E+1", 15}, {"2147483647.4", INT_MAX},
        {"", 0}, {"abc", 0}, {"1,5", 0}, {"inf", 0}, {"nan", 0}, {"0x10", 0}, {"1e", 0},
        {"3e10", 0}, {"1e400", 0}, {"- 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundedValue(c.text), c.value);
    }
}

// The whole text must be one float. "1e-50" and "1e39" lie outside what a float holds and give 0,
// as do fractions.
TEST(PlainValue, ReadsASingle) {
    struct Case {
        const char* text;
        float value;
    } const cases[] = {
        {"1.25", 1.25f}, {"-0.1", -0.1f}, {" 3 ", 3.0f}, {".5", 0.5f}, {"5.", 5.0f},
        {"1e-50", 0.0f}, {"1e39", 0.0f}, {"x", 0.0f}, {"", 0.0f}, {"1 1/2", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(PlainValue(c.text), c.value);
    }
}

}  // namespace
}  // namespace zelko::recipes
