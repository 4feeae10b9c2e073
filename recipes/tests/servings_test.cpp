// Serving texts: parsing, measure units, written amounts and rescaling.
#include "recipes/servings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace zelko::recipes {
namespace {

TEST(ServingUnits, ReadsMeasuresAndCounts) {
    struct Case {
        const char* text;
        int units;
    } const cases[] = {
        {"1 cup", 144},
        {"2 cups", 288},
        {"1 1/2 cups", 216},
        {"1/2 cup", 72},
        {"1/3 cup", 48},
        {"cup", 144},              // a bare word counts one
        {"3 tbsp", 27},
        {"8 oz", 144},
        {"1 lb", 288},
        {"2 pints", 576},
        {"1 qt", 576},
        {"1 gl", 2304},
        {"1 pinch", 1},
        {"2 pinches", 2},
        {"1 fluid ounce", 18},
        {"8 fld oz", 144},
        {"1 fld ozs", 18},
        {"8 fluid ounces", -800},  // not a listed two-word name, and "fluid" is no measure
        {"1 fluid ouncex", -100},
        {"2 cups, chopped", 288},  // only the text before the comma names the measure
        {"2 cups,chopped", 288},
        {"2 slices", -200},
        {"1/2 bagel", -50},
        {"2.5 slices", -250},
        {"slices", -100},
        {"1 medium apple", -100},
        {"1 Cup", -100},           // names are case-sensitive
        {"", -1},
        {"   ", -1},
        {" 1 cup ", 144},
        {"1/2 pinch", 0},          // 0.5 rounds to even
        {"1 1/2 pinch", 2},
        {"0.5 tsp", 2},            // 1.5 rounds to even
        {"1/8 tsp", 0},
        {"1 1/0 cup", 144},        // a zero denominator adds nothing
        {"-2 cups", 0},            // "-" ends the number: no quantity, and "-2" is no measure
        {"(2 cups)", 0},           // codes up to 46 get no "1 " in front
        {"123456789 cups", 0},     // a whole part over 8 characters reads as 0
        {"12345678 gallons", INT_MAX},
        {"99999999 slices", -INT_MAX},
        {"\x80 1 cup", -100},      // a high byte is a letter: one of "\x80 1 cup"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ServingUnits(c.text), c.units);
    }
}

TEST(ParseServing, SplitsNumberAndUnit) {
    struct Case {
        const char* text;
        float quantity;
        const char* quantityText;
        int measure;
        const char* unitText;
    } const cases[] = {
        {"1 1/2 cups", 1.5f, "1 1/2", kMeasureCup, "cups"},
        {"1/2 cup", 0.5f, "1/2", kMeasureCup, "cup"},
        {"  3   1/4  tbsp ", 3.25f, "3 1/4", kMeasureTablespoon, "tbsp"},
        {"2.5 slices", 2.5f, "2.5", kMeasureNone, "slices"},
        {"2.5 1/2 cup", 2.5f, "2.5", kMeasureCup, "cup"},  // a decimal takes no fraction
        {"1 2 cups", 1.0f, "1", kMeasureCup, "cups"},      // a second number without "/" is ignored
        {"1 1/0 cup", 1.0f, "1", kMeasureCup, "cup"},
        {"1/2/3 cup", 0.0f, "0", kMeasureCup, "cup"},
        {"123456789 cups", 0.0f, "0", kMeasureCup, "cups"},
        {"12345678 cups", 12345678.0f, "12345678", kMeasureCup, "cups"},
        {"1..2 cups", 0.0f, "0", kMeasureCup, "cups"},
        {"cup", 0.0f, "0", kMeasureCup, "cup"},
        {"", 0.0f, "0", kMeasureNone, ""},
        {"8 fld oz, liquid", 8.0f, "8", kMeasureOunce, "fld oz, liquid"},
        {"1 pinch(es)", 1.0f, "1", kMeasurePinch, "pinch(es)"},
        {"1, chopped", 1.0f, "1", kMeasureNone, ", chopped"},
        {"2 Tbsp", 2.0f, "2", kMeasureNone, "Tbsp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedServing p = ParseServing(c.text);
        EXPECT_FLOAT_EQ(p.quantity, c.quantity);
        EXPECT_EQ(p.quantityText, c.quantityText);
        EXPECT_EQ(p.measure, c.measure);
        EXPECT_EQ(p.unitText, c.unitText);
    }
}

TEST(ParseServing, EveryListedNameIsRecognised) {
    struct Case {
        const char* name;
        int measure;
    } const cases[] = {
        {"pinch", 1}, {"pinch(es)", 1}, {"pinches", 1}, {"pnch", 1},
        {"teaspoon(s)", 2}, {"teaspoon", 2}, {"tsp", 2}, {"teaspoons", 2}, {"tsps", 2},
        {"tablespoon(s)", 3}, {"tablespoon", 3}, {"tbsp", 3}, {"tablespoons", 3}, {"tbsps", 3},
        {"tblspns", 3},
        {"ounce(s)", 4}, {"ounce", 4}, {"oz", 4}, {"ounces", 4}, {"ozs", 4},
        {"fluid ounce", 4}, {"fld ounce", 4}, {"fluid oz", 4}, {"fld oz", 4}, {"fld ozs", 4},
        {"cup(s)", 5}, {"cup", 5}, {"cp", 5}, {"cups", 5}, {"cps", 5},
        {"pint(s)", 6}, {"pint", 6}, {"pints", 6}, {"pnt", 6}, {"pnts", 6},
        {"pound(s)", 7}, {"pound", 7}, {"lb", 7}, {"pounds", 7}, {"lbs", 7}, {"pnds", 7}, {"pnd", 7},
        {"quart(s)", 8}, {"quart", 8}, {"qt", 8}, {"qrt", 8}, {"qts", 8}, {"quarts", 8}, {"qrts", 8},
        {"gallon(s)", 9}, {"gl", 9}, {"gal", 9}, {"gallon", 9}, {"gallons", 9}, {"gals", 9},
        {"glns", 9},
        {"fluid", 0}, {"Cups", 0}, {"c", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseServing(std::string("1 ") + c.name).measure, c.measure);
        EXPECT_EQ(ParseServing(std::string("1 ") + c.name + " diced").measure, c.measure);
    }
}

TEST(MeasureBaseUnits, PoundIsAPint) {
    const int expected[] = {0, 1, 3, 9, 18, 144, 288, 288, 576, 2304, 0};
    for (int code = 0; code <= 10; ++code) EXPECT_EQ(MeasureBaseUnits(code), expected[code]) << code;
    EXPECT_EQ(MeasureBaseUnits(-1), 0);
}

TEST(UnitsToServing, WritesAmountsInTheLargestFittingMeasure) {
    struct Case {
        int units;
        const char* text;
    } const cases[] = {
        {0, "pinch"},
        {1, "1 pinch"},
        {2, "2/3 teaspoon"},
        {3, "1 teaspoon"},
        {5, "1 2/3 teaspoons"},
        {6, "2/3 tablespoon"},
        {18, "2 tablespoons"},
        {29, "3 1/4 tablespoons"},
        {30, "1/4 cup"},
        {72, "1/2 cup"},
        {144, "1 cup"},
        {216, "1 1/2 cups"},
        {280, "2 cups"},      // a rest of 0.94 counts as a further whole
        {288, "2 cups"},
        {575, "4 cups"},
        {576, "1 quart"},
        {1152, "2 quarts"},
        {2303, "4 quarts"},
        {2304, "1 gallon"},
        {3456, "1 1/2 gallons"},
        {INT_MAX, "932067 1/2 gallons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(UnitsToServing(c.units, "ignored"), c.text);
    }
}

TEST(UnitsToServing, WritesCountsWithTheUnitText) {
    struct Case {
        int units;
        const char* unit;
        const char* text;
    } const cases[] = {
        {-150, "slices", "1 1/2 slices"},
        {-200, "unit or piece", "2"},
        {-150, "unit or piece", "1 1/2"},
        {-50, "bagel", "1/2 bagel"},
        {-100, "  medium apple ", "1 medium apple"},
        {-150, "", "1 1/2"},
        {-119, "x", "1 1/8 x"},
        {-120, "x", "1 1/4 x"},
        {-128, "x", "1 1/4 x"},     // 0.28 is inside its range, not a rounding miss
        {-129, "x", "1 1/3 x"},
        {-181, "x", "1 0.8100 x"},  // between two ranges
        {-193, "x", "1 0.9300 x"},  // 0.93 is not above 0.93
        {-194, "x", "2 x"},
        {-5, "slices", "slices"},
        {INT_MIN, "x", "21474836 1/2 x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(UnitsToServing(c.units, c.unit), c.text);
    }
}

TEST(FractionName, NamesTheRangesWithInclusiveBounds) {
    struct Case {
        double fraction;
        const char* name;
    } const cases[] = {
        {-0.5, ""}, {0.0, ""}, {0.0999, ""},
        {0.1, "1/8"}, {0.19, "1/8"}, {0.195, "0.1950"},
        {0.2, "1/4"}, {0.28, "1/4"}, {0.285, "0.2850"},
        {0.29, "1/3"}, {1.0 / 3, "1/3"}, {0.35, "1/3"}, {0.355, "0.3550"},
        {0.36, "3/8"}, {0.4, "3/8"}, {0.405, "0.4050"},
        {0.41, "1/2"}, {0.6, "1/2"}, {0.605, "0.6050"},
        {0.61, "5/8"}, {0.64, "5/8"}, {0.645, "0.6450"},
        {0.65, "2/3"}, {2.0 / 3, "2/3"}, {0.71, "2/3"}, {0.715, "0.7150"},
        {0.72, "3/4"}, {0.8, "3/4"}, {0.81, "0.8100"},
        {0.82, "7/8"}, {0.92, "7/8"}, {0.925, "0.9250"}, {0.99, "0.9900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(FractionName(c.fraction), c.name);
    }
}

TEST(ScaleServing, RescalesAndRewrites) {
    struct Case {
        const char* text;
        double factor;
        const char* result;
    } const cases[] = {
        {"2 cups", 2, "1 quart"},
        {"1 cup", 0.5, "1/2 cup"},
        {"2 slices", 1.5, "3 slices"},
        {"cup", 3, "3 cups"},
        {"1 tsp", 3, "1 tablespoon"},
        {"2 slices, thin", 0.75, "1 1/2 slices, thin"},
        {"1 unit or piece", 3, "3"},
        {"1 cup", 0, "pinch"},
        {"1 cup", -1, "pinch"},    // an amount never turns into a count
        {"1 slice", 0, "slice"},   // a count never turns into a pinch
        {"1 slice", 0.004, "slice"},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " x " + std::to_string(c.factor));
        EXPECT_EQ(ScaleServing(c.text, c.factor), c.result);
    }
}

// Whatever is written must read back in the same measure and nearly the same amount (rests
// under a tenth of the measure are dropped, the others go to the nearest kitchen fraction),
// or a rescaled line changes its size when it is saved and read again.
TEST(UnitsToServing, WrittenAmountsReadBack) {
    for (int units = 1; units <= 5000; ++units) {
        const std::string text = UnitsToServing(units, "");
        SCOPED_TRACE(std::to_string(units) + " -> " + text);
        if (text.find('.') != std::string::npos) continue;  // four-decimal rests do not read back
        const int measure = ParseServing(text).measure;
        ASSERT_GT(measure, 0);
        const double base = MeasureBaseUnits(measure);
        EXPECT_NEAR(ServingUnits(text), units, std::max(0.2 * units, 0.1 * base) + 1);
    }
}

}  // namespace
}  // namespace zelko::recipes
