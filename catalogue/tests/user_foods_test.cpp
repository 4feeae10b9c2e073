// The user's own foods: adding under the counter's numbers, deleting, and typed cells, with a
// second program holding the locks.
#include "catalogue/user_foods.h"

#include <gtest/gtest.h>

#include "catalogue/food_catalogue.h"
#include "catalogue/food_search.h"
#include "catalogue/tests/selector_fixture.h"

namespace zelko::catalogue::test {
namespace {

// Adds to SelectorTest a second component on the favourites file and two readers that find a
// record by its number through index order 1.
class UserFoodsTest : public SelectorTest {
  protected:
    // The favourites as another program sees them: a second component on the same file.
    datasets::TTzDbf& other() {
        // Built on the first call only: declare registers a factory that copies the favourites
        // table's file name, fields and index list, so the second component opens the same file.
        // The pointer is kept in m_other, so later calls reuse the same open component.
        if (!m_other) {
            m_other = &declare([](const std::string& dir) {
                auto t = std::make_unique<datasets::TTzDbf>("dbOtherProgram");
                const auto own = datasets::tables::MakeFavoritesTable(dir);
                t->setDbfFileName(own->DbfFileName());
                t->DbfFields = own->DbfFields;
                t->IndexList = own->IndexList;
                t->CreateIndex = datasets::ciNotFound;
                return t;
            });
            m_other->open();
        }
        return *m_other;
    }
    // Returns "(none)" when no record has this number. Character fields come back with trailing
    // spaces removed. Other fields are formatted with %g: a field with decimals is read as real
    // and the rest as long, so 1.5 gives "1.5", 40000 gives "40000" and 0 gives "0".
    std::string field(long number, const std::string& name) {
        favorites().SetOrderTo(1);
        if (!favorites().FindExact(NumberKey(number))) return "(none)";
        const int n = favorites().FieldNo(name);
        if (favorites().FieldType(n) == 'C') {
            std::string s = favorites().GetCField(name);
            // On an all-blank field, find_last_not_of returns npos and npos + 1 wraps to 0, so the
            // whole text is erased and "" remains.
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        }
        char text[64];
        const double value = favorites().FieldDec(n) > 0 ? favorites().GetRealField(name)
                                                         : double(favorites().GetLongField(name));
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // Record number 0 is the counter; its food field holds, as text, the number the next add will
    // hand out.
    std::string counter() {
        favorites().SetOrderTo(1);
        if (!favorites().FindExact(NumberKey(0))) return "(none)";
        std::string s = favorites().GetCField("food");
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    datasets::TTzDbf* m_other = nullptr;
};

// On an empty table the first add gets 40000 and the second 40001, and the counter then reads
// 40002, one past the last number given. The new row is placed in the favourites tab and group
// with sort_order 0.
TEST_F(UserFoodsTest, AddingTakesTheCountersNumbers) {
    EXPECT_EQ(AddUserFood(favorites()), 40000);
    EXPECT_EQ(AddUserFood(favorites()), 40001);
    EXPECT_EQ(counter(), "40002");
    favorites().SetOrderTo(1);
    ASSERT_TRUE(favorites().FindExact(NumberKey(40001)));
    EXPECT_EQ(favorites().GetLongField("tab_num"), kFavoritesTab);
    EXPECT_EQ(favorites().GetLongField("group_num"), kFavoritesGroup);
    EXPECT_EQ(favorites().GetLongField("sort_order"), 0);
}

// Each garbage text, the empty one included, is written into the counter under a record lock. The
// next add must still go past the highest user food, 40007, and leave the counter one past the
// number it gave. "12" is a readable number but lies below 40007.
TEST_F(UserFoodsTest, AGarbageCounterContinuesAfterTheHighestUserFood) {
    addOwn(40007, "Old food");
    for (const char* garbage : {"abc", "-5", "1e9", "12", ""}) {
        favorites().SetOrderTo(1);
        // If no counter record is found, one AddUserFood runs so that there is a counter to
        // overwrite.
        if (!favorites().FindExact(NumberKey(0))) AddUserFood(favorites());
        ASSERT_TRUE(favorites().FindExact(NumberKey(0)));
        favorites().SetCField("food", garbage);
        // The lock must be held for ReplaceRec and released afterwards, or the AddUserFood below
        // could not lock the counter itself.
        ASSERT_TRUE(favorites().RLock());
        favorites().ReplaceRec();
        favorites().UnLock();
        const std::optional<long> number = AddUserFood(favorites());
        ASSERT_TRUE(number) << garbage;
        EXPECT_GT(*number, 40007) << garbage;
        EXPECT_EQ(counter(), std::to_string(*number + 1)) << garbage;
    }
}

// While the other program holds the counter's record lock, AddUserFood returns an empty optional.
// The counter stays at 40001 and only the counter and the first food exist. Once the lock is
// released, the next add gets 40001, so the refused add used up no number.
TEST_F(UserFoodsTest, ALockedCounterAddsNothing) {
    ASSERT_EQ(AddUserFood(favorites()), 40000);
    other().SetOrderTo(1);
    ASSERT_TRUE(other().FindExact(NumberKey(0)));
    ASSERT_TRUE(other().RLock());
    EXPECT_FALSE(AddUserFood(favorites()));
    other().UnLock();
    EXPECT_EQ(counter(), "40001");
    EXPECT_EQ(favorites().RecCount(), 2u);
    EXPECT_EQ(AddUserFood(favorites()), 40001);
}

TEST_F(UserFoodsTest, DeletingTheOnlyUserFoodEmptiesTheList) {
    const long number = *AddUserFood(favorites());
    // The question is the food's name after "Delete: ".
    EXPECT_EQ(DeleteFoodQuestion("Grandma's stew"), "Delete: Grandma's stew");
    EXPECT_TRUE(DeleteFoodRow(favorites(), number));
    FoodSearch finder(foods(), favorites(), words());
    // After the only user food is deleted, the favourites group has no foods left to list.
    EXPECT_TRUE(finder.GroupFoods(kFavoritesGroup).empty());
    EXPECT_EQ(favorites().RecCount(), 1u);  // the counter, packed
}

// Each case edits food `number` with serving text "1" and then checks the result, the cell text
// and the field.
TEST_F(UserFoodsTest, TypedCellsAreStoredByTheFieldsType) {
    const long number = *AddUserFood(favorites());
    struct Case {
        const char* field;
        std::string text;
        bool stored;
        const char* cell;   // what the cell shows afterwards
        const char* value;  // what the field holds afterwards
    };
    // A percent typed into vc or va is stored as an amount, while fiber takes "50%" as no quantity
    // and stores 0. Text that is not a quantity is stored as 0 but still counts as stored, and the
    // cell keeps what was typed. "1 1/2" reads as 1.5, and CARB finds the field despite its case.
    // sodium's value is refused.
    const Case cases[] = {
        {"vc", "50%", true, "30", "30"},
        {"va", "10%", true, "500", "500"},
        {"cal", "1 1/2", true, "1 1/2", "1.5"},
        {"cal", "abc", true, "abc", "0"},     // not a quantity: 0
        {"fat", "1e9", true, "1e9", "0"},     // not a quantity either
        {"prot", "\xbd", true, "\xbd", "0"},  // "½" is no quantity
        {"prot", "12.5", true, "12.5", "12.5"},
        {"sodium", "99999999", false, "99999999", "0"},  // too large for N 9 1: refused
        {"CARB", "7", true, "7", "7"},
        {"fiber", "50%", true, "50%", "0"},  // no daily value: "50%" is no quantity
        {"serving", "2 slices", true, "2 slices", "2 slices"},
        {"item_num", "5", false, "5", "40000"},  // the numbers that place a food are not typed
        {"nosuchfield", "5", false, "5", "(none)"},
    };
    for (const Case& c : cases) {
        const CellEdit edit = EditUserFoodCell(favorites(), number, c.field, c.text, "1");
        EXPECT_EQ(edit.stored, c.stored) << c.field << " " << c.text;
        EXPECT_EQ(edit.cellText, c.cell) << c.field << " " << c.text;
        // Only a refused value gets a message: item_num and nosuchfield are refused without one,
        // so in these cases only sodium has a message.
        EXPECT_EQ(edit.message.empty(),
                  c.stored || std::string(c.field) == "item_num" || std::string(c.field) == "nosuchfield")
            << c.field << " " << c.text;
        // nosuchfield is skipped because field() would ask FieldNo for a name the table lacks.
        if (std::string(c.field) != "nosuchfield")
            EXPECT_EQ(field(number, c.field), c.value) << c.field << " " << c.text;
    }
}

// With an empty serving, naming the food also stores serving "1" and reports it in servingText.
// With "2 cups" passed as the grid's serving, servingText stays empty and the stored serving stays
// "1", so that argument is not written. A 10 KB paste is cut to 72 characters, both in the cell
// and in the field.
TEST_F(UserFoodsTest, ANameWithoutServingGetsOneStoredTooAndLongTextIsCut) {
    const long number = *AddUserFood(favorites());
    CellEdit edit = EditUserFoodCell(favorites(), number, "food", "Grandma's stew", "");
    EXPECT_TRUE(edit.stored);
    EXPECT_EQ(edit.servingText, "1");
    EXPECT_EQ(field(number, "serving"), "1");
    EXPECT_EQ(field(number, "food"), "Grandma's stew");

    edit = EditUserFoodCell(favorites(), number, "food", "Stew", "2 cups");
    EXPECT_FALSE(edit.servingText);
    EXPECT_EQ(field(number, "serving"), "1");

    const std::string paste(10 * 1024, 'x');
    edit = EditUserFoodCell(favorites(), number, "food", paste, "1");
    EXPECT_TRUE(edit.stored);
    EXPECT_EQ(edit.cellText, std::string(72, 'x'));
    EXPECT_EQ(field(number, "food"), std::string(72, 'x'));
}

// Numbers 0 (the counter), -3 and 49999 write nothing. A record lock held by the other program on
// the food itself refuses the edit with kFoodsInUseText and leaves cal at 0. The same edit
// succeeds once the lock is released.
TEST_F(UserFoodsTest, NothingIsWrittenForUnknownFoodsOrARefusedLock) {
    const long number = *AddUserFood(favorites());
    EXPECT_FALSE(EditUserFoodCell(favorites(), 0, "cal", "5", "1").stored);
    EXPECT_FALSE(EditUserFoodCell(favorites(), -3, "cal", "5", "1").stored);
    EXPECT_FALSE(EditUserFoodCell(favorites(), 49999, "cal", "5", "1").stored);

    other().SetOrderTo(1);
    ASSERT_TRUE(other().FindExact(NumberKey(number)));
    ASSERT_TRUE(other().RLock());
    const CellEdit edit = EditUserFoodCell(favorites(), number, "cal", "5", "1");
    EXPECT_FALSE(edit.stored);
    EXPECT_EQ(edit.message, kFoodsInUseText);
    other().UnLock();
    EXPECT_EQ(field(number, "cal"), "0");
    EXPECT_TRUE(EditUserFoodCell(favorites(), number, "cal", "5", "1").stored);
    EXPECT_EQ(field(number, "cal"), "5");
}

}  // namespace
}  // namespace zelko::catalogue::test
