// Energy balance and the Cal-Meter.
#include "diary/cal_meter.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace zelko::diary {
namespace {

// Each row maps a balance to the meter's y, needleTop and shapeTop; the readings stop changing at
// and below -1000 and at and above 1000, and shapeTop already reaches 26 at 750.
TEST(CalMeter, NeedleAndShapeAcrossTheScale) {
    struct Case {
        int balance;
        int y, needle, shape;
    } const cases[] = {
        {-2000, 90, 87, 65}, {-1000, 90, 87, 65},  // the limit of two pounds a week
        {-500, 74, 71, 61},  {-250, 66, 63, 53},  {0, 58, 55, 45},   {250, 50, 47, 37},  {375, 46, 43, 33},
        {500, 42, 39, 29},   {750, 34, 31, 26},   {900, 29, 26, 26}, {1000, 26, 26, 26}, {2000, 26, 26, 26},
    };
    for (const Case& c : cases) {
        // The balance as calories eaten against a metabolism of 2000 without exercise.
        const CalMeter m = CalMeterFor(2000 + c.balance, 2000, 0);
        EXPECT_EQ(m.balance, c.balance);
        EXPECT_EQ(m.y, c.y) << c.balance;
        EXPECT_EQ(m.needleTop, c.needle) << c.balance;
        EXPECT_EQ(m.shapeTop, c.shape) << c.balance;
    }
}

TEST(CalMeter, BalanceIsCaloriesLessMetabolismAndExercise) {
    // 500 at breakfast and 1500 at dinner against 2000: even.
    EXPECT_EQ(CalMeterFor(2000, 2000, 0).needleTop, 55);
    // 1800 - 1900 - 400 = -500 a day, which the meter reads as one pound a week lost.
    const CalMeter m = CalMeterFor(1800, 1900, 400);
    EXPECT_EQ(m.balance, -500);
    EXPECT_DOUBLE_EQ(m.poundsPerWeek, -1);
    // The balance is worked in 64 bits, so INT_MIN - 2 × INT_MAX does not wrap, and the needle
    // stays at the low end's 87.
    const CalMeter extreme = CalMeterFor(INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(extreme.balance, std::int64_t(INT_MIN) - 2 * std::int64_t(INT_MAX));
    EXPECT_EQ(extreme.needleTop, 87);
}

TEST(ExerciseCalories, WholePartsOfTheCalsUsedColumn) {
    // Only 100, 50 (the whole part of 50.9) and -20 count, giving 130; "abc", the empty text and "
    // 7" with its leading space add nothing.
    const std::vector<std::string> column = {"100", "50.9", "abc", "", "-20", " 7"};
    EXPECT_EQ(ExerciseCalories(column), 130);
    const std::vector<std::string> huge = {"2147483647", "2147483647"};
    // The sum stops at INT_MAX instead of overflowing.
    EXPECT_EQ(ExerciseCalories(huge), INT_MAX);
    EXPECT_EQ(ExerciseCalories({}), 0);
}

}  // namespace
}  // namespace zelko::diary
