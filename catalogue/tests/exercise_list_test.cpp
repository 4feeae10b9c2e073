// The exercise list: the basic list scaled to the weight, the favourites table with its counter
// row, and deleting by number.
#include "catalogue/exercise_list.h"

#include <gtest/gtest.h>

#include "catalogue/food_numbers.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "datasets/tables/other_tables.h"

namespace zelko::catalogue::test {
namespace {

// Each test gets a freshly created exercise table in its own folder.
class ExerciseListTest : public CatalogueTablesTest {
  protected:
    void SetUp() override {
        CatalogueTablesTest::SetUp();
        m_table = &open(datasets::tables::MakeExerciseTable);
    }
    datasets::TTzDbf& table() { return *m_table; }
    // ClearRecord first, so fields from the previous row do not carry into this one.
    void row(long id, const std::string& activity, int calories) {
        table().ClearRecord();
        table().SetLongField("ex_id", static_cast<std::int32_t>(id));
        table().SetCField("activity", activity);
        table().SetLongField("calories", calories);
        append(table());
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const FavoriteExercise& f : LoadFavoriteExercises(table())) {
            out.push_back(std::to_string(f.id) + " " + f.activity + " " + std::to_string(f.calories));
        }
        return out;
    }
    // The row numbered 0 keeps the next free number in its calories field. -1 means there is no
    // such row. Order 1 is set before the key search.
    long counter() {
        table().SetOrderTo(1);
        return table().FindExact(NumberKey(0)) ? table().GetLongField("calories") : -1;
    }

    datasets::TTzDbf* m_table = nullptr;
};

// The first matching activity wins; -1 means the activity is absent from the list.
int CaloriesOf(const std::vector<Exercise>& list, std::string_view activity) {
    for (const Exercise& e : list) {
        if (e.activity == activity) return e.calories;
    }
    return -1;
}

TEST(BasicExerciseList, ScalesToTheWeight) {
    struct Case {
        double weight;
        bool metric;
        int walking3;  // "Walking (3 mph)", 320 at 150 pounds
        int yoga;      // 286
    };
    const Case cases[] = {
        {200, false, 427, 381},                        // 426.67 and 381.33
        {150, false, 320, 286}, {0, false, 320, 286},  // no weight: the table's figures
        {-20, false, 320, 286}, {75, false, 160, 143}, {90, true, 423, 378},  // 90 kg = 198.4 pounds
        {0, true, 320, 286},
    };
    for (const Case& c : cases) {
        const std::vector<Exercise> list = BasicExerciseList(c.weight, c.metric);
        // ASSERT stops the test here, so the lookups below never run on a list of the wrong size.
        ASSERT_EQ(list.size(), 50u);
        EXPECT_EQ(CaloriesOf(list, "Walking (3 mph)"), c.walking3) << c.weight << (c.metric ? " kg" : " lb");
        EXPECT_EQ(CaloriesOf(list, "Yoga"), c.yoga) << c.weight;
    }
    // Halves go to the even neighbour: 150 × 165 ÷ 150 ... 275 × 153 ÷ 150 = 280.5 → 280.
    EXPECT_EQ(CaloriesOf(BasicExerciseList(153, false), "Swimming (25 yds/min)"), 280);
    EXPECT_EQ(BasicExerciseList(150, false).front().activity, "Aerobics (low impact)");
    EXPECT_EQ(BasicExerciseList(150, false).back().activity, "Yoga");
}

TEST_F(ExerciseListTest, FavouritesNumberFromTheCounterRow) {
    EXPECT_TRUE(listed().empty());
    const std::vector<Exercise> two = {{"Rowing", 600}, {"Gardening", 300}};
    // The result is the number of the first row added. Starting from an empty table, rows get 10
    // and 11 and the counter moves to 12.
    EXPECT_EQ(AddFavoriteExercises(table(), two), 10);
    EXPECT_EQ(counter(), 12);
    EXPECT_EQ(AddFavoriteExercises(table(), std::vector<Exercise>{{"Darts", 99999}}), 12);
    EXPECT_EQ(counter(), 13);
    // Calories above 9999 are stored as 9999.
    EXPECT_EQ(listed(), std::vector<std::string>({"10 Rowing 600", "11 Gardening 300", "12 Darts 9999"}));
}

// A counter value of -4 is ignored. Numbering goes on after the highest existing number, 25, and
// the counter is then set past the new row.
TEST_F(ExerciseListTest, AGarbageCounterContinuesAfterTheHighestNumber) {
    row(0, "", -4);
    row(25, "Rowing", 600);
    EXPECT_EQ(AddFavoriteExercises(table(), std::vector<Exercise>{{"Darts", 100}}), 26);
    EXPECT_EQ(counter(), 27);
}

// With the counter at 9999 no number is left, so the add returns 0 and neither the table nor the
// counter changes.
TEST_F(ExerciseListTest, AFullCounterAddsNothing) {
    row(0, "", 9999);
    EXPECT_FALSE(AddFavoriteExercises(table(), std::vector<Exercise>{{"Darts", 100}}));
    EXPECT_EQ(counter(), 9999);
    EXPECT_TRUE(listed().empty());
}

// Rows were appended as 11 before 10, yet the list comes out in number order. The counter row, the
// negative number and the deleted row are all left out.
TEST_F(ExerciseListTest, OnlyFavouritesAboveZeroAndNotDeletedAreListed) {
    row(0, "", 14);
    row(11, "Rowing", 600);
    row(-3, "Broken row", 100);
    row(10, "Yoga", 286);
    row(12, "Deleted one", 50);
    table().SetOrderTo(1);
    ASSERT_TRUE(table().FindExact(NumberKey(12)));
    // Deleting needs the record lock, as with the program's own deletes.
    ASSERT_TRUE(table().RLock());
    table().DeleteRec();
    table().UnLock();
    EXPECT_EQ(listed(), std::vector<std::string>({"10 Yoga 286", "11 Rowing 600"}));
}

// Deleting never touches the counter, even after the highest number is gone. The final RecCount of
// 2 leaves only the counter row and the broken row counted.
TEST_F(ExerciseListTest, DeletingGoesByTheRowsNumber) {
    row(0, "", 13);
    row(-3, "Broken row", 100);
    row(10, "Yoga", 286);
    row(11, "Rowing", 600);
    row(12, "Darts", 100);
    EXPECT_EQ(DeleteExerciseQuestion("Rowing"), "Delete: Rowing");
    EXPECT_TRUE(DeleteFavoriteExercise(table(), 11));
    EXPECT_EQ(listed(), std::vector<std::string>({"10 Yoga 286", "12 Darts 100"}));
    EXPECT_FALSE(DeleteFavoriteExercise(table(), 0));  // never the counter
    EXPECT_FALSE(DeleteFavoriteExercise(table(), -3));
    EXPECT_FALSE(DeleteFavoriteExercise(table(), 11));  // gone already
    EXPECT_EQ(counter(), 13);
    EXPECT_TRUE(DeleteFavoriteExercise(table(), 10));
    EXPECT_TRUE(DeleteFavoriteExercise(table(), 12));
    EXPECT_TRUE(listed().empty());  // the window then hides its grid
    EXPECT_EQ(table().RecCount(), 2u);
}

// A last row of only blanks is the one to fill, so its index is returned. Otherwise the index is
// one past the end, which is 0 for an empty grid.
TEST(ExerciseGrid, ABlankLastRowIsFilledFirst) {
    const std::vector<std::string> blankLast = {"Yoga", "  "};
    const std::vector<std::string> full = {"Yoga", "Rowing"};
    const std::vector<std::string> empty;
    EXPECT_EQ(ExerciseGridRow(blankLast), 1u);
    EXPECT_EQ(ExerciseGridRow(full), 2u);
    EXPECT_EQ(ExerciseGridRow(empty), 0u);
}

}  // namespace
}  // namespace zelko::catalogue::test
