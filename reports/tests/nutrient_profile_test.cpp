/*
 * Tests FillClasses, which sorts nutrient table rows into five class pages, and DailyText, which
 * writes one recommended daily allowance for a sex and age. By these cases, page 0 holds vitamins,
 * 1 minerals, 2 energy, 3 amino acids and 4 other. Energy names lose their unit suffix, and only
 * four of the energy rows reach the page. The Folic Acid row is renamed to B9 with the tag vb9.
 */
#include "reports/nutrient_profile.h"

#include <gtest/gtest.h>

namespace zelko::reports {
namespace {

TEST(NutrientProfile, RowsGoToTheirPages) {
    std::vector<NutrientRow> rows = {
        {"Protein (gr)", "Energy", "prot"},     {"Protein, other", "Energy", "x"},
        {"Fat (gr)", "Energy", "fat"},          {"Carbohydrates (gr)", "Energy", "carb"},
        {"Calories", "Energy", "cal"},          {"Vitamin C", "Vitamins", "vc"},
        {"Folic Acid (B8)", "Vitamins", "vb8"}, {"Iron", "Minerals", "iron"},
        {"Lysine", "Amino Acids", "lysi"},      {"Caffeine", "Other", "caf"},
        {"Mystery", "Unknown", "mys"},
    };
    // The 25 extra "Other" rows push that class past its cap of 20; Caffeine keeps the first
    // place.
    for (int i = 0; i < 25; ++i) rows.push_back({"Other " + std::to_string(i), "Other", "o"});
    const auto classes = FillClasses(rows);
    ASSERT_EQ(classes[2].size(), 4u);
    EXPECT_EQ(classes[2][0].name, "Protein");
    EXPECT_EQ(classes[2][1].name, "Fat");
    EXPECT_EQ(classes[2][2].name, "Carbohydrates");
    EXPECT_EQ(classes[2][3].name, "Calories");
    ASSERT_EQ(classes[0].size(), 2u);
    EXPECT_EQ(classes[0][1].name, "Folic Acid (B9)");
    EXPECT_EQ(classes[0][1].tag, "vb9");
    EXPECT_EQ(classes[1][0].tag, "iron");
    EXPECT_EQ(classes[3].size(), 1u);
    EXPECT_EQ(classes[4].size(), 20u);  // at most 20 per class
    EXPECT_EQ(classes[4][0].name, "Caffeine");
}

TEST(NutrientProfile, DailyCells) {
    struct Case {
        const char* sex;
        int age;
        const char* name;
        const char* text;
    } cases[] = {
        {"F", 25, "Iron", "18 mg"},           {"F", 25, "Calcium", "1000 mg"},
        {"M", 25, "Iron", "8 mg"},            {"M", 25, "Calcium", "1000 mg"},
        {"FP", 30, "Folic Acid (B9)", "600 ug"},
        {"M", 25, "Vitamin Q", "n/a"},
        {"M", 0, "Iron", "n/a"},  // age 0 has no allowance, never "0 mg"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyText(catalogue::RecommendedAllowances(c.sex, c.age), c.name), c.text)
            << c.sex << c.age << " " << c.name;
    }
}

}  // namespace
}  // namespace zelko::reports
