// Calories split by fat, carbohydrate and protein; percentages, shares and points.
#include "catalogue/calories.h"

#include <gtest/gtest.h>

namespace zelko::catalogue {
namespace {

TEST(SplitCalories, PartsFollowTheGramsAndAddUpToTheCalories) {
    struct Case {
        int cal;
        float prot, carb, fat;
        CalorieSplit split;
    } const cases[] = {
        // E = 93: protein 8.6 → 9, carbohydrate 43; fat is largest and takes the rest.
        {100, 2, 10, 5, {48, 43, 9}},
        {50, 0, 0, 0, {0, 0, 0}},
        {0, 2, 10, 5, {0, 0, 0}},
        // Rounded parts 53 + 24 + 24 make 101: fat, the largest, gives one back.
        {100, 1, 1, 1, {52, 24, 24}},
        // 18 + 65 + 16 make 99: carbohydrate, the largest, takes the missing one.
        {100, 1, 4, 0.5f, {18, 66, 16}},
        // Protein is largest when nothing beats it, also on a tie with carbohydrate (4 + 4 → 3 + 4).
        {120, 25, 1, 1, {10, 4, 106}},
        {7, 1, 1, 0, {0, 4, 3}},
        // Calories that disagree with the grams are still split in the grams' ratio.
        {200, 1, 1, 0, {0, 100, 100}},
    };
    for (const Case& c : cases) {
        const CalorieSplit s = SplitCalories(c.cal, c.prot, c.carb, c.fat);
        EXPECT_EQ(s, c.split) << c.cal << " " << c.prot << " " << c.carb << " " << c.fat << " → " << s.fatcal
                              << " " << s.carbcal << " " << s.protcal;
        if (c.prot + c.carb + c.fat != 0) {
            EXPECT_EQ(s.fatcal + s.carbcal + s.protcal, c.cal);
        }
    }
}

TEST(SplitCalories, GramsThatCancelOutGiveNothing) {
    EXPECT_EQ(SplitCalories(100, 9, 0, -4), (CalorieSplit{0, 0, 0}));
}

TEST(CaloriePercents, WholePercentagesOfTheCalories) {
    EXPECT_EQ(CaloriePercents(100, 48, 43, 9), (CaloriePercentages{48, 43, 9}));
    EXPECT_EQ(CaloriePercents(0, 48, 43, 9), (CaloriePercentages{0, 0, 0}));
    EXPECT_EQ(CaloriePercents(50, 0, 0, 0), (CaloriePercentages{0, 0, 0}));
    // 1/8 = 12.5 % goes to the even neighbour; 3/8 = 37.5 % too.
    EXPECT_EQ(CaloriePercents(8, 1, 3, 4), (CaloriePercentages{12, 38, 50}));
}

TEST(ShareOfThree, PercentagesOfTheSum) {
    EXPECT_EQ(ShareOfThree(5, 10, 2), (Shares{29, 59, 12}));
    EXPECT_EQ(ShareOfThree(0, 0, 0), (Shares{0, 0, 0}));
    EXPECT_EQ(ShareOfThree(0, 3, 1), (Shares{0, 75, 25}));
    EXPECT_EQ(ShareOfThree(1, 1, 6), (Shares{12, 12, 75}));  // 12.5 to even
}

TEST(PointsValue, CaloriesFatAndFibre) {
    EXPECT_FLOAT_EQ(PointsValue(100, 48, 0), 2.5f);   // 2 × (124 ÷ 100) = 2.48
    EXPECT_FLOAT_EQ(PointsValue(100, 48, 4), 2.1f);   // 2 × (1.24 − 0.2)
    EXPECT_FLOAT_EQ(PointsValue(0, 0, 5), 0.0f);
    EXPECT_FLOAT_EQ(PointsValue(20, 0, 10), -0.6f);   // fibre can outweigh few calories
}

}  // namespace
}  // namespace zelko::catalogue
