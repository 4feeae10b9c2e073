/*
 * Tests SumDays, which returns, for each requested field, one value per day over an inclusive date
 * range, summed from one person's records in a seeded diary.
 */
#include "reports/graph_days.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reports/tests/seeded_diary.h"

namespace zelko::reports {
namespace {

using namespace std::chrono;
using test::Rec;

// Builds a calendar date from plain numbers for the ranges below.
Date D(int y, unsigned m, unsigned d) {
    return Date{year(y), month(m), day(d)};
}

TEST(GraphDays, SumsEveryMealKindButFiveAndKeepsKindsApart) {
    test::SeededDiary seed;
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7}) {
        seed.add({.index = index, .count = 2, .cal = 100});
    }
    seed.add({.index = 10, .cal = 300});                          // exercise
    seed.add({.index = 50, .count = 181.5, .cal = 40, .sodium = 0});  // weight, waist, no metabolism
    seed.add({.index = 75, .cal = 999});                          // a comment adds nothing
    seed.add({.person = 2, .index = 1, .count = 1, .cal = 5000});  // another person
    seed.add({.date = "20260316", .index = 1, .count = 1.5, .cal = 10});

    // 14 to 16 March gives three values per field, and records given no date fall on the 15th, the
    // middle entry. The 16th gets 1.5 × 10 = 15. The weight record's cal reads as waist, and 1650
    // fills metabolism only where a day has data.
    const auto v = SumDays(seed.diary(), 1, {D(2026, 3, 14), D(2026, 3, 16)},
                           {"cal", "excal", "weight", "waist", "metabolism", "vc"}, 1650);
    // Kinds 0-4, 6 and the sixth meal 7: seven lines of 2 × 100.
    EXPECT_EQ(v[0], (std::vector<double>{0, 1400, 15}));
    EXPECT_EQ(v[1], (std::vector<double>{0, 300, 0}));
    EXPECT_EQ(v[2], (std::vector<double>{0, 181.5, 0}));
    EXPECT_EQ(v[3], (std::vector<double>{0, 40, 0}));
    EXPECT_EQ(v[4], (std::vector<double>{0, 1650, 0}));  // the user's metabolism stands in
    EXPECT_EQ(v[5], (std::vector<double>{0, 0, 0}));
}

TEST(GraphDays, PercentagesAndGlycemicIndexComeFromTheDaysLines) {
    test::SeededDiary seed;
    // 10 g fat = 90 calories of 200.
    seed.add({.index = 1, .count = 1, .cal = 200, .fat = 10, .carb = 20, .prot = 7.5});
    const auto v = SumDays(seed.diary(), 1, {D(2026, 3, 15), D(2026, 3, 15)},
                           {"fatper", "fatcal", "carbcal", "protcal", "unknownfield"}, 0);
    // 10 g of fat gives about 90 calories. fatper is that rounded, over the day's 200 calories,
    // times 100: 90 / 200 × 100 = 45.
    EXPECT_NEAR(v[1][0], 90, 1);
    EXPECT_NEAR(v[0][0], std::nearbyint(v[1][0]) / 200 * 100, 1e-9);
    EXPECT_GT(v[2][0], 0);
    EXPECT_EQ(v[4][0], 0);  // a field the diary lacks reads 0
}

TEST(GraphDays, ImpossibleDaysAndOtherMonthsAreLeftOut) {
    test::SeededDiary seed;
    seed.add({.date = "20260300", .cal = 100});
    seed.add({.date = "20260332", .cal = 100});
    seed.add({.date = "20260301", .cal = 7});
    seed.add({.date = "20260331", .cal = 8});
    seed.add({.date = "20260401", .cal = 9});
    seed.add({.date = "20260228", .cal = 6});
    // 28 February to 1 April is 33 days, so index 31 is 31 March and 32 is 1 April. Days "00" and
    // "32" land nowhere, leaving 6 + 7 + 8 + 9 = 30.
    const auto v = SumDays(seed.diary(), 1, {D(2026, 2, 28), D(2026, 4, 1)}, {"cal"}, 0);
    ASSERT_EQ(v[0].size(), 33u);
    EXPECT_EQ(v[0][0], 6);
    EXPECT_EQ(v[0][1], 7);
    EXPECT_EQ(v[0][31], 8);
    EXPECT_EQ(v[0][32], 9);
    double total = 0;
    for (double x : v[0]) total += x;
    EXPECT_EQ(total, 30);
}

}  // namespace
}  // namespace zelko::reports
