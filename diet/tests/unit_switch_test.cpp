// Switching the profile between English and Metric units.
#include "diet/unit_switch.h"

#include <gtest/gtest.h>

namespace zelko::diet {
namespace {

TEST(MeasureChange, ConvertsTheMeasuredFields) {
    struct Case {
        Units from, to;
        MeasureFields in, out;
    } const cases[] = {
        {Units::English, Units::Metric, {"65", "32 1/4", "150", "140", 2}, {"165", "82", "68", "63.5", 5}},
        {Units::English, Units::Metric, {"64.6", "32", "150.4", "", 0}, {"165", "81", "68", "0", 0}},
        {Units::Metric, Units::English, {"165", "82", "68", "63.5", 5}, {"65", "32", "150", "141", 2}},
        {Units::Metric, Units::English, {"abc", "", "70.2", "?", 23}, {"0", "0", "154", "0", 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.height + " " + c.in.weight);
        const std::optional<MeasureFields> out = MeasureChange(c.from, c.to, c.in);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->height, c.out.height);
        EXPECT_EQ(out->waist, c.out.waist);
        EXPECT_EQ(out->weight, c.out.weight);
        EXPECT_EQ(out->target, c.out.target);
        EXPECT_EQ(out->weekly, c.out.weekly);
    }
    EXPECT_FALSE(MeasureChange(Units::Metric, Units::Metric, {"165", "82", "68", "63", 5}));
}

TEST(WeeklyIndex, MapsToTheNearestRateOfTheOtherUnits) {
    const int toMetric[] = {0, 2, 5, 7, 9, 11, 14, 18, 20, 21, 21, 22, 22, 23, 0};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(WeeklyIndexToMetric(i), toMetric[i]) << i;
    EXPECT_EQ(WeeklyIndexToMetric(-1), 0);

    const int toEnglish[] = {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7, 7, 7, 10, 12, 13, 0};
    for (int i = 0; i < 25; ++i) EXPECT_EQ(WeeklyIndexToEnglish(i), toEnglish[i]) << i;
    EXPECT_EQ(WeeklyIndexToEnglish(-1), 0);
}

TEST(ProfileChoices, ListsAndAmounts) {
    EXPECT_EQ(WeeklyRateItems(Units::English).size(), 14u);
    EXPECT_EQ(WeeklyRateItems(Units::Metric).size(), 24u);
    EXPECT_EQ(WeeklyRateItems(Units::English)[3], "1 1/2 pounds");
    EXPECT_EQ(WeeklyRateItems(Units::Metric)[21], "3.0 kilos");
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::English, 13), 10);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::Metric, 11), 2.43);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::Metric, 23), 11.02);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::English, 14), 0);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::Metric, -1), 0);

    const int activity[] = {0, 0, 100, 200, 400, 800, 0};
    for (int level = 0; level <= 6; ++level) EXPECT_EQ(ActivityCalories(level), activity[level]) << level;
    const int exercise[] = {0, 150, 300, 450, 0};
    for (int program = 0; program <= 4; ++program) EXPECT_EQ(ExerciseCalories(program), exercise[program]);
    EXPECT_EQ(ActivityLevelItems().size(), 5u);
    EXPECT_EQ(ExerciseProgramItems().size(), 4u);

    EXPECT_EQ(UnitsOfMeasure("English"), Units::English);
    EXPECT_EQ(UnitsOfMeasure("english"), Units::Metric);
    EXPECT_EQ(UnitsOfMeasure("Metric"), Units::Metric);
    EXPECT_EQ(ReadSex("Male"), Sex::Male);
    EXPECT_EQ(ReadSex("m"), Sex::Male);
    EXPECT_EQ(ReadSex("Female"), Sex::Female);
    EXPECT_EQ(ReadSex(""), Sex::Female);
    EXPECT_EQ(LabelsFor(Units::Metric).weight, "Weight (kilos):");
    EXPECT_EQ(LabelsFor(Units::English).weeklyEquivalent, "Equivalent pounds per week:");
}

}  // namespace
}  // namespace zelko::diet
