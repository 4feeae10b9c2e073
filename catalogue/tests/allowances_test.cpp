// Recommended daily allowances by sex and age, and the look-ups by description.
#include "catalogue/allowances.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zelko::catalogue {
namespace {

// Indexes into TAllowances::value. Only the positions these tests check are named.
enum Position { kCalcium = 0, kIron = 1, kMagnesium = 2, kVitaminA = 6, kVitaminD = 7, kVitaminE = 8,
                kThiamin = 10, kB6 = 13, kFolic = 14, kManganese = 17, kPantothenic = 18 };

// Ages are picked on both sides of each band edge (49/50, 17/18/19, 69/70), so a boundary moved by
// one fails here.
TEST(RecommendedAllowances, ValueBySexAgeAndStage) {
    struct Case {
        const char* sex;
        int age;
        int position;
        float value;
    } const cases[] = {
        {"M", 49, kCalcium, 1000}, {"M", 50, kCalcium, 1200},   // the band changes at 50
        {"FP", 17, kCalcium, 1300}, {"FP", 18, kCalcium, 1300}, {"FP", 19, kCalcium, 1000},
        {"M", 40, kVitaminA, 3001},                              // 900 × 3.334 = 3000.6
        {"M", 40, kVitaminE, 22},                                // 15 × 1.49 = 22.35
        {"F", 25, kIron, 18}, {"M", 25, kIron, 8}, {"F", 25, kCalcium, 1000}, {"M", 25, kCalcium, 1000},
        {"FP", 30, kFolic, 600}, {"FP", 31, kIron, 27}, {"FP", 31, kMagnesium, 360},
        {"FL", 35, kFolic, 500}, {"FL", 35, kVitaminA, 4334},  // 1300 × 3.334 = 4334.2
        {"FL", 14, kIron, 10},
        {"M", 69, kVitaminD, 400}, {"M", 70, kVitaminD, 600}, {"F", 90, kVitaminD, 600},
        {"M", 13, kCalcium, 1300}, {"M", 9, kMagnesium, 240}, {"F", 14, kMagnesium, 360},
        {"F", 14, kThiamin, 1.0f}, {"M", 50, kB6, 1.7f}, {"F", 31, kManganese, 1.8f},
        // Children whatever the sex code; infants for ages below 1.
        {"M", 8, kCalcium, 800}, {"F", 4, kCalcium, 800}, {"F", 3, kCalcium, 500}, {"M", 1, kIron, 7},
        {"X", 5, kCalcium, 800}, {"", 2, kPantothenic, 2},
        {"F", -1, kCalcium, 210}, {"M", -1, kIron, 0.3f}, {"M", -1, kManganese, 0.0f},
        {"M", -1, kVitaminE, 6.0f}, {"M", -1, kVitaminA, 1334}, {"M", -1, kVitaminD, 200},
        // Pregnancy and lactation at any age, an unknown sex code has no adult values.
        {"FP", 5, kCalcium, 1300}, {"FL", -2, kFolic, 500},
        {"X", 30, kCalcium, 0}, {"m", 30, kCalcium, 0}, {"", 30, kFolic, 0},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing sex, age and position, because one loop checks every
        // case.
        EXPECT_FLOAT_EQ(RecommendedAllowances(c.sex, c.age).value[c.position], c.value)
            << c.sex << " " << c.age << " position " << c.position;
    }
}

// Age 0 yields -1 in every slot for every sex code, including "X". This marks "no allowance" apart
// from the 0 an unknown adult sex code gives.
TEST(RecommendedAllowances, AgeZeroHasNoAllowance) {
    for (const char* sex : {"M", "F", "FP", "FL", "X"}) {
        const TAllowances a = RecommendedAllowances(sex, 0);
        for (float v : a.value) EXPECT_FLOAT_EQ(v, -1.0f) << sex;
    }
}

TEST(RecommendedAllowances, UnitsAndRounding) {
    const TAllowances a = RecommendedAllowances("F", 30);
    // Units in position order, so index 5 is "ug" and indexes 6 to 8 (vitamins A, D and E) are
    // "IU".
    const char* units[kAllowanceCount] = {"mg", "mg", "mg", "mg", "mg", "ug", "IU", "IU", "IU", "mg",
                                          "mg", "mg", "mg", "mg", "ug", "ug", "ug", "mg", "mg"};
    for (int i = 0; i < kAllowanceCount; ++i) {
        EXPECT_EQ(a.unit[i], units[i]) << i;
        // Above 10 whole numbers, otherwise one decimal.
        const double v = a.value[i];
        if (v > 10) {
            EXPECT_EQ(v, std::nearbyint(v)) << i;
        } else {
            // A value with one decimal is not exact as a float, so ten times it is checked against
            // a whole number within 1e-4 rather than for equality.
            EXPECT_NEAR(v * 10, std::nearbyint(v * 10), 1e-4) << i;
        }
    }
    EXPECT_FLOAT_EQ(a.value[kVitaminA], 2334);  // 700 × 3.334 = 2333.8
}

// Each description set has its own spellings. A name from the other set, or one matched by
// neither, gives 0. Under Profile, both "(b9)" and "(b8)" find folic acid.
TEST(AllowanceFor, FindsByDescriptionInEachSpelling) {
    const TAllowances a = RecommendedAllowances("FP", 30);
    struct Case {
        const char* name;
        AllowanceNames names;
        float value;
    } const cases[] = {
        {"folic acid (b9)", AllowanceNames::Profile, 600}, {"folic acid (b8)", AllowanceNames::Profile, 600},
        {"vitamin b9", AllowanceNames::Profile, 0},        {"vitamin b9", AllowanceNames::Report, 600},
        {"vitamin b8", AllowanceNames::Report, 600},       {"pantothenic acid (b5)", AllowanceNames::Profile, 6},
        {"pantothenic acid (b5)", AllowanceNames::Report, 0}, {"vitamin b5", AllowanceNames::Report, 6},
        {"vitamin b1", AllowanceNames::Report, 1.4f},      {"thiamin (b1)", AllowanceNames::Report, 1.4f},
        {"riboflavin (b2)", AllowanceNames::Profile, 1.4f}, {"niacin (b3)", AllowanceNames::Profile, 18},
        {"vitamin a", AllowanceNames::Profile, 2567},      {"copper", AllowanceNames::Report, 1000},
        {"potassium", AllowanceNames::Profile, 0},         {"Calcium", AllowanceNames::Profile, 0},
        {"calcium", AllowanceNames::Report, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AllowanceFor(a, c.name, c.names), c.value) << c.name;
    }
}

}  // namespace
}  // namespace zelko::catalogue
