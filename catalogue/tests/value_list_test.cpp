// The named value list and its look-ups.
#include "catalogue/value_list.h"

#include <gtest/gtest.h>

namespace zelko::catalogue {
namespace {

// Names match without regard to case, and everything from "#" on is dropped, so "Cal#45" and
// "cal#" both find "CAL", while "#cal" finds nothing. Of two entries with the same name, the
// earlier wins. A numeric entry has empty text, and a missing name gives 0 or "".
TEST(TDatabaseObject, LooksUpByLowerCaseNameAndColumnEntry) {
    TDatabaseObject list;
    list.Add("count", 2);
    list.Add("CAL", 150.5f);
    list.Add("desc", 0, "Apple");
    list.Add("cal", 99);  // a later entry of the same name is never found
    EXPECT_EQ(list.Count(), 4);
    EXPECT_FLOAT_EQ(NutrientValue("cal", list), 150.5f);
    EXPECT_FLOAT_EQ(NutrientValue("Cal#45", list), 150.5f);
    EXPECT_FLOAT_EQ(NutrientValue("cal#", list), 150.5f);
    EXPECT_FLOAT_EQ(NutrientValue("fat", list), 0.0f);
    EXPECT_FLOAT_EQ(NutrientValue("#cal", list), 0.0f);
    EXPECT_EQ(NutrientText("DESC", list), "Apple");
    EXPECT_EQ(NutrientText("cal", list), "");
    EXPECT_EQ(NutrientText("none", list), "");
}

// The list holds 100 entries: the 101st Add returns false, is not counted and cannot be found.
// After Clear, every look-up gives 0.
TEST(TDatabaseObject, HoldsAHundredEntries) {
    TDatabaseObject list;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(list.Add("n" + std::to_string(i), float(i)));
    EXPECT_FALSE(list.Add("extra", 1));
    EXPECT_EQ(list.Count(), 100);
    EXPECT_FLOAT_EQ(NutrientValue("n99", list), 99.0f);
    EXPECT_FLOAT_EQ(NutrientValue("extra", list), 0.0f);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FLOAT_EQ(NutrientValue("n1", list), 0.0f);
}

}  // namespace
}  // namespace zelko::catalogue
