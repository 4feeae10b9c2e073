// The profile page's checks: which fields are named and how, and the safe calorie floor.
#include "diet/profile_checks.h"

#include <gtest/gtest.h>

namespace zelko::diet {
namespace {

// Every field lies inside its range for the given units; "32 1/4" shows that an English waist may
// carry a fraction.
ProfileFields Valid(std::string measure = "English") {
    ProfileFields f;
    f.measure = measure;
    f.sex = "Female";
    // Any measure other than "English" gets the metric figures.
    const bool english = measure == "English";
    f.age = "30";
    f.height = english ? "65" : "165";
    f.weight = english ? "150" : "68.5";
    f.waist = english ? "32 1/4" : "82";
    f.target = english ? "130" : "59";
    f.activityIndex = 0;
    // Index 2 is "1 pound" in the English list, as the weekly rate test shows.
    f.weekly = 2;
    return f;
}

TEST(CheckProfileFields, NamesEachUnusableFieldWithItsRange) {
    struct Case {
        const char* measure;
        // A pointer to member, so one table can set any of the text fields.
        std::string ProfileFields::*field;
        const char* text;
        const char* message;  // nullptr: no problem
    } const cases[] = {
        {"English", &ProfileFields::age, "", "Age must be a whole number from 1 to 120"},
        {"English", &ProfileFields::age, "0", "Age must be a whole number from 1 to 120"},
        {"English", &ProfileFields::age, "121", "Age must be a whole number from 1 to 120"},
        {"English", &ProfileFields::age, "30.5", "Age must be a whole number from 1 to 120"},
        {"English", &ProfileFields::age, "-3", "Age must be a whole number from 1 to 120"},
        {"English", &ProfileFields::age, "??", "Age must be a whole number from 1 to 120"},
        {"English", &ProfileFields::age, " 120 ", nullptr},
        {"English", &ProfileFields::age, "1", nullptr},
        {"English", &ProfileFields::height, "23", "Height must be a number of inches from 24 to 96"},
        {"English", &ProfileFields::height, "96", nullptr},
        {"Metric", &ProfileFields::height, "60", "Height must be a number of centimetres from 61 to 244"},
        {"Metric", &ProfileFields::height, "244", nullptr},
        {"English", &ProfileFields::weight, "79.9", "Weight must be a number of pounds from 80 to 500"},
        {"English", &ProfileFields::weight, "550", "Weight must be a number of pounds from 80 to 500"},
        {"English", &ProfileFields::weight, "1.2.3", "Weight must be a number of pounds from 80 to 500"},
        {"Metric", &ProfileFields::weight, "35.9", "Weight must be a number of kilos from 36 to 227"},
        {"Metric", &ProfileFields::weight, "227", nullptr},
        {"English", &ProfileFields::waist, "", "Waist must be a number of inches from 15 to 80 (32 1/4 is fine)"},
        {"English", &ProfileFields::waist, "32 1/4x", "Waist must be a number of inches from 15 to 80 (32 1/4 is fine)"},
        {"English", &ProfileFields::waist, "14 3/4", "Waist must be a number of inches from 15 to 80 (32 1/4 is fine)"},
        {"English", &ProfileFields::waist, "80", nullptr},
        {"Metric", &ProfileFields::waist, "37", "Waist must be a number of centimetres from 38 to 203"},
        {"English", &ProfileFields::target, "", nullptr},
        {"English", &ProfileFields::target, "  ", nullptr},
        {"English", &ProfileFields::target, "70", "Target weight must be a number of pounds from 80 to 500, or blank"},
        {"Metric", &ProfileFields::target, "abc", "Target weight must be a number of kilos from 36 to 227, or blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.measure) + " '" + c.text + "'");
        ProfileFields f = Valid(c.measure);
        // Only this field is changed, so at most one problem is expected.
        f.*c.field = c.text;
        const std::vector<FieldProblem> problems = CheckProfileFields(f);
        if (!c.message) {
            // The streamed message is built only when the expectation fails, so front() is only
            // reached when the list is not empty.
            EXPECT_TRUE(problems.empty()) << problems.front().message;
        } else {
            // Exactly one problem: every other field of Valid() is usable.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].message, c.message);
        }
    }
}

TEST(CheckProfileFields, ListsEveryProblemInThePagesOrder) {
    ProfileFields f;  // a profile from the new-user wizard before anything is typed
    f.measure = "English";
    // A blank target is accepted, so "x" is what makes the fifth field fail.
    f.target = "x";
    const std::vector<FieldProblem> problems = CheckProfileFields(f);
    // Age, height, weight and waist fail empty, plus the unreadable target.
    ASSERT_EQ(problems.size(), 5u);
    const CheckedField order[] = {CheckedField::Age, CheckedField::Height, CheckedField::Weight,
                                  CheckedField::Waist, CheckedField::Target};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(problems[i].field, order[i]) << i;
    EXPECT_TRUE(CheckProfileFields(Valid()).empty());
    EXPECT_TRUE(CheckProfileFields(Valid("Metric")).empty());
}

TEST(SafeFloor, WarnsBelowTheFloorOfEachSex) {
    // The floor is 1200 for women and 1500 for men; a figure at the floor gives no warning.
    EXPECT_EQ(SafeFloorWarning(Sex::Female, 1199), "below the safe minimum of 1,200 calories a day for women");
    EXPECT_EQ(SafeFloorWarning(Sex::Female, 1200), "");
    EXPECT_EQ(SafeFloorWarning(Sex::Male, 1499), "below the safe minimum of 1,500 calories a day for men");
    EXPECT_EQ(SafeFloorWarning(Sex::Male, 1500), "");
    // Even zero calories gives the warning rather than being skipped.
    EXPECT_EQ(SafeFloorWarning(Sex::Male, 0), "below the safe minimum of 1,500 calories a day for men");
}

TEST(SafeFloor, MarksTheWeeklyRatesThatGiveATargetBelowIt) {
    // Female, 30, 65 in, 150 lb, waist 32, level 1: metabolism 1466. Losing 1/2 pound a week
    // gives 1216, 1 pound 966: only "nothing" and "1/2 pound" stay above 1,200.
    ProfileInputs in = ReadProfileFields(Valid());
    // A whole number, so the metabolism matches the figures in the comment above.
    in.waist = 32;
    const std::vector<bool> below = WeeklyRatesBelowFloor(in, {});
    // One flag per item of the English weekly list, 14 of them.
    ASSERT_EQ(below.size(), 14u);
    EXPECT_FALSE(below[0]);
    EXPECT_FALSE(below[1]);
    // From "1 pound" (index 2) on, every rate leaves less than 1,200 calories.
    for (size_t i = 2; i < below.size(); ++i) EXPECT_TRUE(below[i]) << i;
    // A flagged item gets the floor, for the given sex, appended in parentheses.
    EXPECT_EQ(WeeklyRateItemText(Units::English, 2, true, Sex::Female), "1 pound (under 1,200 calories)");
    EXPECT_EQ(WeeklyRateItemText(Units::English, 1, false, Sex::Female), "1/2 pound");

    in.gain = true;  // gaining never goes below
    for (bool b : WeeklyRatesBelowFloor(in, {})) EXPECT_FALSE(b);

    in.gain = false;
    in.waist = 0;  // no metabolism, no target: nothing to warn about
    for (bool b : WeeklyRatesBelowFloor(in, {})) EXPECT_FALSE(b);

    in.waist = 32;
    in.units = Units::Metric;  // the list of the units: 24 items
    in.height = 165;
    in.weight = 68;
    EXPECT_EQ(WeeklyRatesBelowFloor(in, {}).size(), 24u);
}

}  // namespace
}  // namespace zelko::diet
