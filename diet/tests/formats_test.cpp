// Number texts of the profile and plan pages.
#include "diet/formats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zelko::diet {
namespace {

// Rounds to one decimal and drops a trailing ".0"; negative values and anything rounding below
// 0.05 give "0".
TEST(FormatWhole1, OneDecimalWithoutTrailingZero) {
    struct Case {
        double x;
        const char* text;
    } const cases[] = {
        {150, "150"}, {32.25, "32.3"}, {32.75, "32.8"}, {0.25, "0.3"}, {2.5, "2.5"}, {25.0, "25"},
        {68.04, "68"}, {99.96, "100"}, {0.05, "0.1"}, {0.04, "0"}, {0.0000001, "0"},
        {0, "0"}, {-5, "0"}, {1e-8, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWhole1(c.x), c.text) << c.x;
    }
}

// Once the rounded value reaches 100 it is shown whole, so 99.96 gives "100" while 99.94 gives
// "99.9". Negatives keep their sign, and NaN and infinities give "0".
TEST(FormatWholeFrom100, WholeFromAHundredOneDecimalBelow) {
    struct Case {
        double x;
        const char* text;
    } const cases[] = {
        {250.4, "250"}, {12.0, "12"}, {99.96, "100"}, {-3, "-3"}, {100, "100"}, {99.94, "99.9"},
        {12.35, "12.3"},  // stored a little below the half
        {0, "0"}, {0.04, "0"}, {-0.04, "0"}, {1e12, "1000000000000"},
        {std::nan(""), "0"}, {INFINITY, "0"}, {-INFINITY, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWholeFrom100(c.x), c.text) << c.x;
    }
}

TEST(FormatFixed, ExactHalvesGoAwayFromZero) {
    struct Case {
        double x;
        int decimals;
        const char* text;
    } const cases[] = {
        {1.0, 1, "1.0"}, {0.49896, 1, "0.5"}, {1.25, 1, "1.3"}, {-1.25, 1, "-1.3"},
        {2.5, 0, "3"}, {9.95, 1, "9.9"},  // 9.95 is stored a little below
        {9.999, 2, "10.00"}, {-0.04, 1, "0.0"}, {123456789.125, 2, "123456789.13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
    }
}

}  // namespace
}  // namespace zelko::diet
