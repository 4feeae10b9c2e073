// Adding chosen foods to the day table and to a recipe's ingredient lines, field by field.
#include "catalogue/food_adding.h"

#include <gtest/gtest.h>

#include "catalogue/food_search.h"
#include "catalogue/food_use.h"
#include "catalogue/tests/selector_fixture.h"
#include "datasets/tables/recipe_tables.h"

namespace zelko::catalogue::test {
namespace {

using datasets::TTzCDataSet;

// Fixture with two shipped foods (101, 102) and one own food (40000), plus a day table already
// holding four lines for person 1 on 20261213. Every add goes through add(), which writes as
// person 7 on 20261214, so each expected row shows whether it was newly written or an old row that
// was kept.
class FoodAddingTest : public SelectorTest {
  protected:
    void SetUp() override {
        SelectorTest::SetUp();
        addShipped(101, 10, "Beef, ground, raw", 250);
        addShipped(102, 10, "Oil, a cup", 12766.5);  // more than the day's cal field holds
        addOwn(40000, "Grandma's stew", 300);
        m_day = datasets::tables::MakeDayTable();
        // The table is opened before line() appends to it, and it stays open for every test.
        m_day->open();
        // The day already holds: breakfast lines 1 and 3, a snack 2 line 2, a lunch line 5.
        line(1, 1, "Toast", 80);
        line(1, 3, "Jam", 50);
        line(6, 2, "Apple", 95);
        line(2, 5, "Soup", 120);
    }
    void TearDown() override {
        m_day.reset();
        SelectorTest::TearDown();
    }
    // Appends one day row for person 1 on 20261213 with count 2 and no size or protein.
    // ClearRecord comes first so that no field from the previous row carries into this one.
    void line(int meal, int subindex, const std::string& name, double cal) {
        m_day->ClearRecord();
        m_day->SetLongField("person", 1);
        m_day->SetCField("date", "20261213");
        m_day->SetLongField("index", meal);
        m_day->SetLongField("subindex", subindex);
        m_day->SetCField("desc", name);
        m_day->SetRealField("count", 2);
        m_day->SetRealField("cal", cal);
        m_day->AppendRec();
    }
    // Every day row as "index/subindex desc count size cal prot person date".
    std::vector<std::string> dayRows() {
        std::vector<std::string> rows;
        // The expected lists below put new rows after the four seeded ones, so the walk from GoTop
        // with Skip(1) has to give rows in the order they were appended.
        for (m_day->GoTop(); !m_day->dEOF(); m_day->Skip(1)) {
            char text[256];
            // The 256-byte buffer truncates longer rows. An empty size leaves two spaces between
            // count and cal, as in "2.00  80.0".
            std::snprintf(text, sizeof text, "%d/%d %s %.2f %s %.1f %.1f %d %s", m_day->GetLongField("index"),
                          m_day->GetLongField("subindex"), Trim(m_day->GetCField("desc")).c_str(),
                          m_day->GetRealField("count"), Trim(m_day->GetCField("size")).c_str(),
                          m_day->GetRealField("cal"), m_day->GetRealField("prot"),
                          m_day->GetLongField("person"), m_day->GetCField("date").c_str());
            rows.push_back(text);
        }
        return rows;
    }
    // Drops only trailing spaces, because fixed-width character fields come back padded. On an
    // all-space string, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    static std::string Trim(std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // Person 7 and date 20261214 are fixed here. uses is optional; only the use-counting test
    // passes a table.
    AddedToDay add(int meal, std::vector<SelectedFood> rows, ReplaceTarget& target,
                   datasets::TTzDbf* uses = nullptr) {
        return AddFoodsToDay(*m_day, foods(), favorites(), 7, "20261214", meal, rows, target, uses);
    }

    // Owned by the fixture and reset in TearDown before SelectorTest::TearDown runs.
    std::unique_ptr<datasets::TTzVFile> m_day;
};

// Meal 1 already has subindex 1 and 3, so new lines continue at 4, 5 and 6 after the highest one
// rather than filling the gap at 2. Food 555 is in no table but is still added, with zero values.
// The no-matches row (number 0) is skipped, which is why 3 of the 4 rows count as appended.
TEST_F(FoodAddingTest, NewLinesFollowTheMealsHighestLineWithTheFoodsValues) {
    ReplaceTarget none;
    const AddedToDay added = add(1,
                                 {{101, "Beef, ground, raw", "4 oz"},
                                  {40000, "Grandma's stew", "1 bowl"},
                                  {555, "Gone food", "1 cup"},
                                  {0, std::string(kNoMatchesText), ""}},
                                 none);
    EXPECT_EQ(added.appended, 3);
    EXPECT_EQ(added.replaced, 0);
    EXPECT_EQ(dayRows(), std::vector<std::string>({
                             "1/1 Toast 2.00  80.0 0.0 1 20261213",
                             "1/3 Jam 2.00  50.0 0.0 1 20261213",
                             "6/2 Apple 2.00  95.0 0.0 1 20261213",
                             "2/5 Soup 2.00  120.0 0.0 1 20261213",
                             "1/4 Beef, ground, raw 1.00 4 oz 250.0 25.0 7 20261214",
                             "1/5 Grandma's stew 1.00 1 bowl 300.0 30.0 7 20261214",
                             "1/6 Gone food 1.00 1 cup 0.0 0.0 7 20261214",
                         }));
    // Every value field of a new line is the food's: here all but cal and prot are 0.
    m_day->GoTop();
    // Skip(4) from the top lands on the fifth row, the first added line (beef).
    m_day->Skip(4);
    // Runs from field 8 up to FieldCount inclusive, so field numbers are 1-based. Names come back
    // upper case, hence the comparisons with "CAL" and "PROT".
    for (int n = 8; n <= m_day->FieldCount(); ++n) {
        const std::string name = m_day->Field(n);
        if (m_day->FieldDec(n) == 0) continue;  // the memo
        const double want = name == "CAL" ? 250 : name == "PROT" ? 25 : 0;
        EXPECT_DOUBLE_EQ(m_day->GetRealField(name), want) << name;
    }
}

// The setting is matched without regard to case ("three", "Four", "SIX"), and an empty setting
// behaves like "five". Meal numbers skip 5: the fifth button adds to meal 6 and the sixth to meal
// 7. tab is the button's 0-based position.
TEST_F(FoodAddingTest, MealButtonsFollowTheMealSetting) {
    auto captions = [](std::string_view setting) {
        std::string text;
        for (const MealButton& b : MealButtons(setting)) {
            text += std::string(b.caption) + "=" + std::to_string(b.meal) + "/" + std::to_string(b.tab) + " ";
        }
        return text;
    };
    EXPECT_EQ(captions("three"), "Breakfast=1/0 Lunch=2/1 Dinner=3/2 ");
    EXPECT_EQ(captions("Four"), "Breakfast=1/0 Lunch=2/1 Dinner=3/2 Snack=4/3 ");
    EXPECT_EQ(captions("SIX"), "Meal 1=1/0 Meal 2=2/1 Meal 3=3/2 Meal 4=4/3 Meal 5=6/4 Meal 6=7/5 ");
    EXPECT_EQ(captions("five"), "Breakfast=1/0 Lunch=2/1 Dinner=3/2 Snack 1=4/3 Snack 2=6/4 ");
    EXPECT_EQ(captions(""), captions("five"));

    struct Case {
        int target;
        int meal;
        int tab;
    };
    // TargetMeal takes a 1-based target (tab + 1). Target 5 gives meal 6 on tab 4, and target 6
    // gives meal 7 on tab 5. Values outside 1..6 give an empty result, as the loop after this one
    // checks.
    for (const Case& c : {Case{1, 1, 0}, Case{4, 4, 3}, Case{5, 6, 4}, Case{6, 7, 5}}) {
        ASSERT_TRUE(TargetMeal(c.target)) << c.target;
        EXPECT_EQ(TargetMeal(c.target)->meal, c.meal);
        EXPECT_EQ(TargetMeal(c.target)->tab, c.tab);
    }
    for (int bad : {0, 7, -1, 10}) EXPECT_FALSE(TargetMeal(bad)) << bad;
}

// The last "six" button adds to meal 7, which has no lines yet, so its first line gets subindex 1.
TEST_F(FoodAddingTest, MealSixAddsToMealSeven) {
    ReplaceTarget none;
    const MealButton meal6 = MealButtons("six").back();
    add(meal6.meal, {{101, "Beef, ground, raw", "4 oz"}}, none);
    EXPECT_EQ(dayRows().back(), "7/1 Beef, ground, raw 1.00 4 oz 250.0 25.0 7 20261214");
}

TEST_F(FoodAddingTest, SnackTwoRowReplacedByTheFirstFoodTheRestFollow) {
    // Opened from the "Apple" row of the fifth tab (Snack 2): target meal 5, row 2.
    ReplaceTarget target{5, 2};
    // The target meal 5 is the fifth tab, whose meal is 6, the same meal being added to. So the
    // first food replaces row 6/2 and the second is appended as 6/3. The replaced row takes the
    // food's name, count 1, size and values, but keeps person 1 and date 20261213. The target is
    // zeroed afterwards, so reusing the same object replaces nothing.
    const AddedToDay added =
        add(6, {{101, "Beef, ground, raw", "4 oz"}, {40000, "Grandma's stew", "1 bowl"}}, target);
    EXPECT_EQ(added.replaced, 1);
    EXPECT_EQ(added.appended, 1);
    EXPECT_EQ(target.meal, 0);
    EXPECT_EQ(target.row, 0);
    const std::vector<std::string> rows = dayRows();
    EXPECT_EQ(rows[2], "6/2 Beef, ground, raw 1.00 4 oz 250.0 25.0 1 20261213");  // keeps its person and date
    EXPECT_EQ(rows.back(), "6/3 Grandma's stew 1.00 1 bowl 300.0 30.0 7 20261214");
    EXPECT_EQ(rows.size(), 5u);
}

TEST_F(FoodAddingTest, ATargetOfAnotherMealReplacesNothing) {
    // Target 5 means meal 6 while the add goes to meal 1. The Apple row stays as it was, yet the
    // target is still zeroed.
    ReplaceTarget target{5, 2};
    const AddedToDay added = add(1, {{101, "Beef, ground, raw", "4 oz"}}, target);
    EXPECT_EQ(added.replaced, 0);
    EXPECT_EQ(dayRows()[2], "6/2 Apple 2.00  95.0 0.0 1 20261213");
    EXPECT_EQ(target.meal, 0);
}

TEST_F(FoodAddingTest, AReplacedRowKeepsItsValuesWhenTheFoodIsGone) {
    // Food 555 is missing, so row 1/3 takes the new name, count 1 and size but keeps its old cal
    // of 50.
    ReplaceTarget target{1, 3};
    add(1, {{555, "Jam, homemade", "1 tbsp"}}, target);
    EXPECT_EQ(dayRows()[1], "1/3 Jam, homemade 1.00 1 tbsp 50.0 0.0 1 20261213");
}

TEST_F(FoodAddingTest, ValuesTooLargeForTheDayAreHeldAtTheLargest) {
    ReplaceTarget none;
    // Oil's 12766.5 calories do not fit the day's cal field. Cal is held at 9999.9 and protein at
    // 999.9, the largest values those fields show.
    add(3, {{102, "Oil, a cup", "1 cup"}}, none);
    EXPECT_EQ(dayRows().back(), "3/1 Oil, a cup 1.00 1 cup 9999.9 999.9 7 20261214");
}

TEST_F(FoodAddingTest, AddedFoodsAreCountedForThePerson) {
    datasets::TTzDbf& uses = open(datasets::tables::MakeFoodUseTable);
    ReplaceTarget none;
    // Counts are kept per person across calls: 101 is added once in each of two calls and ends at
    // 2, while 40000 ends at 1. Empty servings do not stop the counting. Person 1, whose rows were
    // seeded directly, has no uses.
    add(1, {{101, "Beef, ground, raw", ""}, {40000, "Grandma's stew", ""}}, none, &uses);
    add(2, {{101, "Beef, ground, raw", ""}}, none, &uses);
    EXPECT_EQ(LoadFoodUses(uses, 7), (FoodUses{{101, 2}, {40000, 1}}));
    EXPECT_TRUE(LoadFoodUses(uses, 1).empty());
}

TEST_F(FoodAddingTest, RecipeLinesAreAppendedAfterTheRecipesLines) {
    auto lines = datasets::tables::MakeRecipeLinesTable();
    lines->open();
    // Two existing lines with sort_order 1, 2 and ingred_id 1, 2.
    for (int sort : {1, 2}) {
        lines->ClearRecord();
        lines->SetLongField("sort_order", sort);
        lines->SetLongField("ingred_id", sort);
        lines->SetCField("food", "line " + std::to_string(sort));
        lines->AppendRec();
    }
    // Of the three rows, the no-matches row is skipped and the missing food 555 is still added
    // with zero values, giving 2.
    const int added = AddFoodsToRecipe(*lines, foods(), favorites(),
                                       std::vector<SelectedFood>{{101, "Beef, ground, raw", "4 oz"},
                                                                 {0, std::string(kNoMatchesText), ""},
                                                                 {555, "Gone food", "1 cup"}});
    EXPECT_EQ(added, 2);
    // Asserted first so that Go(3) and Go(4), which take 1-based record numbers, point at real
    // rows.
    ASSERT_EQ(lines->RecCount(), 4u);
    lines->Go(3);
    // New lines take sort_order 3 and 4 after the highest existing one, while ingred_id goes to 4
    // and 5. Both scales are -1, and the serving is written to both serving and ing_serv.
    EXPECT_EQ(lines->GetLongField("sort_order"), 3);
    EXPECT_EQ(lines->GetLongField("ingred_id"), 4);
    EXPECT_EQ(lines->GetLongField("serv_scale"), -1);
    EXPECT_EQ(lines->GetLongField("ing_scale"), -1);
    EXPECT_EQ(Trim(lines->GetCField("food")), "Beef, ground, raw");
    EXPECT_EQ(Trim(lines->GetCField("serving")), "4 oz");
    EXPECT_EQ(Trim(lines->GetCField("ing_serv")), "4 oz");
    EXPECT_DOUBLE_EQ(lines->GetRealField("cal"), 250);
    EXPECT_DOUBLE_EQ(lines->GetRealField("prot"), 25);
    lines->Go(4);
    EXPECT_EQ(lines->GetLongField("sort_order"), 4);
    EXPECT_EQ(lines->GetLongField("ingred_id"), 5);
    EXPECT_DOUBLE_EQ(lines->GetRealField("cal"), 0);
}

}  // namespace
}  // namespace zelko::catalogue::test
