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
        // Kilograms are read with their decimal: 63.5 kg is 140 pounds, not 64 kg's 141.
        {Units::Metric, Units::English, {"165", "82", "68", "63.5", 5}, {"65", "32", "150", "140", 2}},
        {Units::Metric, Units::English, {"abc", "", "70.2", "?", 23}, {"0", "0", "155", "0", 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.height + " " + c.in.weight);
        // The units differ, so a converted set is always returned; every field is converted from
        // its own text.
        const std::optional<MeasureFields> out = MeasureChange(c.from, c.to, c.in);
        ASSERT_TRUE(out.has_value());
        // Unreadable or blank text converts to "0", as in the last case where "abc", "" and "?"
        // all give "0".
        EXPECT_EQ(out->height, c.out.height);
        EXPECT_EQ(out->waist, c.out.waist);
        EXPECT_EQ(out->weight, c.out.weight);
        EXPECT_EQ(out->target, c.out.target);
        // Weekly indexes go through the nearest-rate tables: English 2 gives metric 5, and metric
        // 23 gives English 13.
        EXPECT_EQ(out->weekly, c.out.weekly);
    }
    // Converting to the same units gives no result at all.
    EXPECT_FALSE(MeasureChange(Units::Metric, Units::Metric, {"165", "82", "68", "63", 5}));
}

// Switching and switching back shows what was typed, in both directions; a field edited after a
// switch is converted from its new text.
TEST(TypedMeasures, SwitchingBackGivesTheTypedValues) {
    struct Case {
        Units typedIn;
        MeasureFields typed;
        MeasureFields other;  // as shown after the first switch
    } const cases[] = {
        // 32 1/4 inches is 82 cm, which alone would come back as 32; "8 pounds" (index 8) maps to
        // 1.8 kilos, which alone would come back as "4 pounds" (index 7).
        {Units::English, {"65", "32 1/4", "140", "141", 8}, {"165", "82", "63.5", "63.9", 20}},
        {Units::English, {"67", "33", "151", "", 9}, {"170", "84", "68.5", "0", 21}},
        // 171 cm is 67 inches, which alone would come back as 170; 63.7 kg is 140 pounds (63.5 kg).
        {Units::Metric, {"171", "83", "63.7", "57.3", 22}, {"67", "33", "140", "126", 12}},
        {Units::Metric, {"244", "203", "227", "36", 1}, {"96", "80", "500", "79", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.height + " " + c.typed.weight);
        const Units other = c.typedIn == Units::English ? Units::Metric : Units::English;
        // One object across all rounds, so the typed texts must keep coming back each time, not
        // drift through repeated rounding.
        TypedMeasures typed;
        MeasureFields shown = c.typed;
        for (int round = 0; round < 3; ++round) {
            // Dereferencing is sound because the two units always differ here.
            shown = *typed.change(c.typedIn, other, shown);
            EXPECT_EQ(shown.height, c.other.height);
            EXPECT_EQ(shown.waist, c.other.waist);
            EXPECT_EQ(shown.weight, c.other.weight);
            EXPECT_EQ(shown.target, c.other.target);
            EXPECT_EQ(shown.weekly, c.other.weekly);
            shown = *typed.change(other, c.typedIn, shown);
            EXPECT_EQ(shown.height, c.typed.height);
            EXPECT_EQ(shown.waist, c.typed.waist);
            EXPECT_EQ(shown.weight, c.typed.weight);
            EXPECT_EQ(shown.target, c.typed.target);
            EXPECT_EQ(shown.weekly, c.typed.weekly);
        }
    }
}

TEST(TypedMeasures, AFieldEditedAfterASwitchIsConvertedAnew) {
    TypedMeasures typed;
    MeasureFields shown = *typed.change(Units::English, Units::Metric, {"65", "32 1/4", "140", "", 8});
    // An edited field no longer matches what was shown, so it is converted from the new text: 70
    // kg gives 154 lb.
    shown.weight = "70";  // typed in kilos now
    // Metric index 5 maps to English index 2 by the nearest-rate table.
    shown.weekly = 5;     // "0.5 kilos"
    shown = *typed.change(Units::Metric, Units::English, shown);
    EXPECT_EQ(shown.weight, "154");
    EXPECT_EQ(shown.weekly, 2);
    EXPECT_EQ(shown.waist, "32 1/4");  // untouched fields still come back
    EXPECT_EQ(shown.height, "65");

    typed.clear();  // another profile: nothing typed is remembered
    shown = *typed.change(Units::English, Units::Metric, {"65", "32 1/4", "140", "", 8});
    // Cleared again before switching back, so the waist is converted from "82" to "32" instead of
    // restoring "32 1/4".
    typed.clear();
    EXPECT_EQ(typed.change(Units::Metric, Units::English, shown)->waist, "32");
    // Same units give no result, even with typed values remembered.
    EXPECT_FALSE(typed.change(Units::English, Units::English, shown));
}

TEST(WeeklyIndex, MapsToTheNearestRateOfTheOtherUnits) {
    // Index 14 lies past the 14 English items and maps to 0, like −1 below.
    const int toMetric[] = {0, 2, 5, 7, 9, 11, 14, 18, 20, 21, 21, 22, 22, 23, 0};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(WeeklyIndexToMetric(i), toMetric[i]) << i;
    EXPECT_EQ(WeeklyIndexToMetric(-1), 0);

    // Index 24 lies past the 24 metric items and maps to 0.
    const int toEnglish[] = {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7, 7, 7, 10, 12, 13, 0};
    for (int i = 0; i < 25; ++i) EXPECT_EQ(WeeklyIndexToEnglish(i), toEnglish[i]) << i;
    EXPECT_EQ(WeeklyIndexToEnglish(-1), 0);
}

TEST(ProfileChoices, ListsAndAmounts) {
    EXPECT_EQ(WeeklyRateItems(Units::English).size(), 14u);
    EXPECT_EQ(WeeklyRateItems(Units::Metric).size(), 24u);
    EXPECT_EQ(WeeklyRateItems(Units::English)[3], "1 1/2 pounds");
    EXPECT_EQ(WeeklyRateItems(Units::Metric)[21], "3.0 kilos");
    // Weekly pounds for an item; indexes outside the list give 0.
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::English, 13), 10);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::Metric, 11), 2.43);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::Metric, 23), 11.02);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::English, 14), 0);
    EXPECT_DOUBLE_EQ(WeeklyPounds(Units::Metric, -1), 0);

    // Levels 0, 1 and 6 give no activity calories.
    const int activity[] = {0, 0, 100, 200, 400, 800, 0};
    for (int level = 0; level <= 6; ++level) EXPECT_EQ(ActivityCalories(level), activity[level]) << level;
    // Programs 1 to 3 add 150 each; 0 and 4 give none.
    const int exercise[] = {0, 150, 300, 450, 0};
    for (int program = 0; program <= 4; ++program) EXPECT_EQ(ExerciseCalories(program), exercise[program]);
    EXPECT_EQ(ActivityLevelItems().size(), 5u);
    EXPECT_EQ(ExerciseProgramItems().size(), 4u);

    // Only the exact text "English" gives English units; anything else, even "english", is metric.
    EXPECT_EQ(UnitsOfMeasure("English"), Units::English);
    EXPECT_EQ(UnitsOfMeasure("english"), Units::Metric);
    EXPECT_EQ(UnitsOfMeasure("Metric"), Units::Metric);
    // "Male" and "m" read as male; anything else, even an empty string, reads as female.
    EXPECT_EQ(ReadSex("Male"), Sex::Male);
    EXPECT_EQ(ReadSex("m"), Sex::Male);
    EXPECT_EQ(ReadSex("Female"), Sex::Female);
    EXPECT_EQ(ReadSex(""), Sex::Female);
    EXPECT_EQ(LabelsFor(Units::Metric).weight, "Weight (kilos):");
    EXPECT_EQ(LabelsFor(Units::English).weeklyEquivalent, "Equivalent pounds per week:");
}

}  // namespace
}  // namespace zelko::diet
