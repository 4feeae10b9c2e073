// Copying to the favourites and the exercise list: the questions and refusals, numbers from the
// counter rows (made when missing), values copied as the lines hold them, and a counter held by
// another program.
#include <gmock/gmock.h>

#include "catalogue/food_numbers.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/other_tables.h"
#include "diary/copy_to_lists.h"
#include "diary/diary_fields.h"
#include "diary/tests/diary_fixture.h"

namespace zelko::diary::test {
namespace {

using ::testing::ElementsAre;

// A food line of meal 2 with one bowl as its serving; nutrients[0] holds calories per serving,
// which the favourites test expects copied unchanged whatever the count.
FoodLine Food(std::string desc, double count, double cal) {
    FoodLine line;
    line.index = 2;
    line.desc = std::move(desc);
    line.count = count;
    line.size = "1 bowl";
    line.nutrients[0] = cal;
    line.nutrients[3] = 4.5;  // fat
    return line;
}

// The question depends on what the copied text holds: a named item, an unnamed item, a whole meal
// or a day's foods.
TEST(CopyToLists, QuestionsAndRefusals) {
    const FoodLine soup = Food("Soup", 2, 100);
    EXPECT_EQ(PlanCopyToFavorites(CopyFoodItemText(soup)).question, "add:  \"Soup\" to Food Selector/Favorites?");
    EXPECT_EQ(PlanCopyToFavorites(CopyFoodItemText(Food("", 1, 1))).question, "add *Item* to Food Selector/Favorites?");
    EXPECT_EQ(PlanCopyToFavorites(CopyMealText({soup, soup})).question,
              "add *All Items from Meal* to Food Selector/Favorites?");
    EXPECT_EQ(PlanCopyToFavorites(CopyMealText({soup, soup})).foods.size(), 2u);
    EXPECT_EQ(PlanCopyToFavorites(CopyDayFoodText({soup})).question,
              "Add *All Items for Day* Item to Food Selector/Favorites?");
    // A weight, a whole-day copy and plain text are each refused with kNoFoodCopied.
    for (const std::string& other : {CopyWeightText("150"), CopyDayAllText({soup}, {}, ""), std::string("text")})
        EXPECT_EQ(PlanCopyToFavorites(other).refusal, kNoFoodCopied);

    const ExerciseRow run{"Running", "600", "30", "300"}, swim{"Swimming", "500", "20", "167"};
    EXPECT_EQ(PlanCopyToExerciseList(CopyExerciseText(run)).question, "add:  \"Running\" to Exercise List?");
    EXPECT_EQ(PlanCopyToExerciseList(CopyAllExercisesText({run, swim})).question,
              "add:  \"[multiple exercises]\" to Exercise List?");
    // A food copy offers nothing for the exercise list.
    EXPECT_EQ(PlanCopyToExerciseList(CopyFoodItemText(soup)).refusal, kNoExerciseCopied);
}

class CopyToListsTest : public DiaryTest {
protected:
    // Keeps each opened list table alive for the rest of the test and returns it open.
    datasets::TTzDbf& open(std::unique_ptr<datasets::TTzDbf> table) {
        m_lists.push_back(std::move(table));
        m_lists.back()->open();
        return *m_lists.back();
    }
    void TearDown() override {
        // The list tables are released before the base teardown runs, so none is still open during
        // the fixture's own cleanup.
        m_lists.clear();
        DiaryTest::TearDown();
    }
    std::vector<std::unique_ptr<datasets::TTzDbf>> m_lists;
};

TEST_F(CopyToListsTest, FavouritesTakeNumbersAboveTheCounterAndKeepPerServingValues) {
    // The counter row has item_num 0 and keeps its number as text in the food field, seeded here
    // with 40000; it is appended under the table lock.
    auto& favorites = open(datasets::tables::MakeFavoritesTable(dir()));
    favorites.ClearRecord();
    favorites.SetLongField("item_num", 0);
    favorites.SetCField("food", "40000");
    ASSERT_TRUE(favorites.ALock());
    favorites.AppendRec();
    favorites.UnLock();

    const ListCopyResult added =
        AddToFavorites(favorites, {Food("Soup", 2, 100), Food("Bread", 1, 80), Food("Tea", 3, 2)});
    EXPECT_EQ(added.message, "");
    // Numbers continue above the counter, and afterwards the counter row reads 40004.
    EXPECT_THAT(added.numbers, ElementsAre(40001, 40002, 40003));
    favorites.SetOrderTo(1);
    // Order 1 finds rows by item number, so NumberKey(0) reaches the counter row.
    ASSERT_TRUE(favorites.FindExact(catalogue::NumberKey(0)));
    EXPECT_EQ(Trimmed(favorites.GetCField("food")), "40004");
    ASSERT_TRUE(favorites.FindExact(catalogue::NumberKey(40001)));
    EXPECT_EQ(Trimmed(favorites.GetCField("food")), "Soup");
    EXPECT_EQ(Trimmed(favorites.GetCField("serving")), "1 bowl");
    EXPECT_DOUBLE_EQ(favorites.GetRealField("cal"), 100);  // per serving as the line holds it
    EXPECT_DOUBLE_EQ(favorites.GetRealField("fat"), 4.5);
    // The test expects each copied favourite filed under tab 13 and group 48.
    EXPECT_EQ(favorites.GetLongField("tab_num"), 13);
    EXPECT_EQ(favorites.GetLongField("group_num"), 48);
}

TEST_F(CopyToListsTest, AMissingCounterStartsAt40000AndADamagedOneNeverRepeatsANumber) {
    auto& favorites = open(datasets::tables::MakeFavoritesTable(dir()));
    // Without a counter row the first number is 40001, and a counter row is created, as the lookup
    // below shows.
    EXPECT_THAT(AddToFavorites(favorites, {Food("Soup", 1, 1)}).numbers, ElementsAre(40001));
    favorites.SetOrderTo(1);
    ASSERT_TRUE(favorites.FindExact(catalogue::NumberKey(0)));
    // Lowering the counter to 17 must not hand out 18 or repeat 40001: the next favourite still
    // gets 40002.
    favorites.SetCField("food", "17");
    ASSERT_TRUE(favorites.RLock());
    favorites.ReplaceRec();
    favorites.UnLock();
    EXPECT_THAT(AddToFavorites(favorites, {Food("Tea", 1, 1)}).numbers, ElementsAre(40002));
}

// Without a counter the exercise list numbers from 10; after two rows the counter row's calories
// field holds 12, the number the next row takes.
TEST_F(CopyToListsTest, ExercisesNumberFrom10WithoutACounter) {
    auto& exercises = open(datasets::tables::MakeExerciseTable(dir()));
    const ListCopyResult added =
        AddToExerciseList(exercises, {{"Running", "600", "30", "300"}, {"Swimming", "500.7", "20", "167"}});
    EXPECT_EQ(added.message, "");
    EXPECT_THAT(added.numbers, ElementsAre(10, 11));
    exercises.SetOrderTo(1);
    ASSERT_TRUE(exercises.FindExact(catalogue::NumberKey(0)));
    EXPECT_EQ(exercises.GetLongField("calories"), 12);
    ASSERT_TRUE(exercises.FindExact(catalogue::NumberKey(11)));
    EXPECT_EQ(Trimmed(exercises.GetCField("activity")), "Swimming");
    // "500.7" is stored as its whole part.
    EXPECT_EQ(exercises.GetLongField("calories"), 500);
    // A row with empty third and fourth columns still takes the next number.
    EXPECT_THAT(AddToExerciseList(exercises, {{"Rowing", "400", "", ""}}).numbers, ElementsAre(12));
}

TEST_F(CopyToListsTest, ACounterHeldByAnotherProgramAddsNothing) {
    auto& exercises = open(datasets::tables::MakeExerciseTable(dir()));
    AddToExerciseList(exercises, {{"Running", "600", "30", "300"}});
    // A second dataset name opens the same file through a separate handle, standing for another
    // program.
    auto other = std::make_unique<datasets::TTzDbf>("dbOtherExercise");
    other->setDbfFileName(exercises.DbfFileName());
    other->DbfFields = exercises.DbfFields;
    other->open();
    other->GoTop();
    while (!other->dEOF() && other->GetLongField("ex_id") != 0) other->Skip(1);
    ASSERT_TRUE(other->RLock());  // the other program is taking a number right now
    const std::uint32_t before = exercises.RecCount();
    const ListCopyResult refused = AddToExerciseList(exercises, {{"Rowing", "400", "", ""}});
    EXPECT_TRUE(refused.numbers.empty());
    EXPECT_NE(refused.message, "");
    // The refused copy appended no record.
    EXPECT_EQ(exercises.RecCount(), before);
    other->UnLock();
    other->close();
    // Once the lock is released the next number is 11: the refused attempt used none.
    EXPECT_THAT(AddToExerciseList(exercises, {{"Rowing", "400", "", ""}}).numbers, ElementsAre(11));
}

}  // namespace
}  // namespace zelko::diary::test
