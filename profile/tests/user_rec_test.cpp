// The profile record's goal, value and display lists.
#include <gtest/gtest.h>

#include "profile/user_rec.h"

namespace zelko::profile {
namespace {

// Checks the profile record's name-keyed goal, value and display lists. It covers the default
// contents, lookups that ignore case, and how unknown or empty names are handled. It also covers
// how typed text becomes a whole-number value, and that adding is refused once a fixed-size list
// is full.
TEST(UserRec, GoalAndValueOperationsIgnoreCase) {
    TUserRec rec;
    SetDefaultGoalsAndValues(rec);
    EXPECT_EQ(rec.GoalList[8].name, "fiber");
    EXPECT_EQ(rec.GoalList[20].name, "gramdiet");
    EXPECT_TRUE(rec.GoalList[21].name.empty());
    EXPECT_EQ(rec.ValueList[18].name, "gramcarb");

    EXPECT_TRUE(rec.GetGoal("CALBASED"));
    EXPECT_FALSE(rec.GetGoal("calmeals"));
    EXPECT_FALSE(rec.GetGoal("nosuch"));
    EXPECT_FALSE(rec.GetGoal(""));         // free slots are not found by an empty name
    EXPECT_TRUE(rec.GoalExists("Fiber"));
    EXPECT_FALSE(rec.GoalExists(""));

    rec.SetGoal("CalMeals", true);
    EXPECT_TRUE(rec.GetGoal("calmeals"));
    rec.SetGoal("nosuch", true);           // nothing happens
    EXPECT_FALSE(rec.GoalExists("nosuch"));

    EXPECT_EQ(rec.GetValue("SODIUM"), 1400);
    EXPECT_EQ(rec.GetValue("nosuch"), -1);
    struct Case {
        const char* text;
        int value;
    } const typed[] = {{"2000", 2000}, {"1800.5", 1800}, {"1801.5", 1802}, {"lots", 0}, {"", 0}, {" 12 ", 12}};
    // The cases expect halves to round to the even neighbour (1800.5 gives 1800, 1801.5 gives
    // 1802), non-numeric or empty text to give 0, and blanks around a number to be ignored.
    for (const auto& c : typed) {
        rec.SetValue("calin", c.text);
        EXPECT_EQ(rec.GetValue("CALIN"), c.value) << c.text;
    }
    rec.SetValue("nosuch", "5");
    EXPECT_EQ(rec.GetValue("nosuch"), -1);
}

TEST(UserRec, AddingStopsWhenTheListIsFull) {
    TUserRec rec;
    for (int i = 0; i < kGoalSlots; ++i) EXPECT_TRUE(rec.AddGoal("g" + std::to_string(i), i % 2 == 0));
    EXPECT_FALSE(rec.AddGoal("one too many", true));
    EXPECT_FALSE(rec.GoalExists("one too many"));
    // An empty name is expected to be refused even though the value list has room.
    EXPECT_FALSE(rec.AddValue("", 1));
    for (int i = 0; i < kDisplaySlots; ++i) EXPECT_TRUE(rec.AddDisplay("cal#45"));
    EXPECT_FALSE(rec.AddDisplay("fat#45"));
    EXPECT_EQ(rec.DisplayCount(), kDisplaySlots);
    rec.ClearGoalsAndValues();
    EXPECT_FALSE(rec.GoalExists("g0"));
    SetDefaultDisplay(rec);
    // The count is expected to drop from kDisplaySlots to 8, so SetDefaultDisplay replaces the
    // full list rather than appending to it.
    EXPECT_EQ(rec.DisplayCount(), 8);
    EXPECT_EQ(rec.DisplayList[7], "prot#45");
}

}  // namespace
}  // namespace zelko::profile
