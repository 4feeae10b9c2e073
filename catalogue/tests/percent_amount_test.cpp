// Amounts typed as a percentage of the daily value, and the number format of nutrient amounts.
#include "catalogue/percent_amount.h"

#include <gtest/gtest.h>

#include "diet/formats.h"

namespace zelko::catalogue {
namespace {

using diet::FormatWholeFrom10;

TEST(PercentToAmount, ConvertsPercentagesOfTheDailyValue) {
    struct Case {
        const char* name;
        const char* text;
        const char* result;
    } const cases[] = {
        {"vc", "50%", "30"},      {"va", "150%", "7500"},  {"vb1", "10%", "0.2"},   // 0.15 shows as 0.2
        {"vb2", "10%", "0.2"},    {"vb12", "25%", "1.5"},  {"phos", "5%", "52"},    // 51.65 is above 50: whole
        {"iron", "100%", "18"},   {"VC", "50%", "30"},     {"vc", "x%", "0"},       // unreadable number is 0
        {"vc", " 50 %", "30"},    {"calc", "2.5%", "25"},  {"sele", "-10%", "0"},
        // Left as typed: a lone "%", no "%" at the end, or a nutrient without a daily value.
        {"vc", "%", "%"},         {"vc", "50", "50"},      {"vc", "50%x", "50%x"},
        {"cal", "50%", "50%"},    {"pota", "10%", "10%"},  {"vc", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentToAmount(c.name, c.text), c.result) << c.name << " " << c.text;
    }
}

TEST(FormatWholeFrom10, WholeFromTenOneDecimalBelow) {
    struct Case {
        double x;
        const char* text;
    } const cases[] = {
        {123.4, "123"}, {10, "10"}, {10.5, "11"}, {9.96, "10"}, {9.94, "9.9"}, {2.25, "2.3"},
        {3, "3"}, {0, "0"}, {0.04, "0"}, {-1, "-1"}, {-0.25, "-0.3"}, {1627.6, "1628"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWholeFrom10(c.x), c.text) << c.x;
    }
}

}  // namespace
}  // namespace zelko::catalogue
