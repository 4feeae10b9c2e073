// Menus in the diary: the dates of menu days, names, new menus taking the smallest free
// number (and clearing what a broken delete left), deleting, the list of all 90, meal notes.
#include <gtest/gtest.h>

#include "diary/day_log.h"
#include "diary/save_journal.h"
#include "diary/tests/diary_fixture.h"
#include "menus/meal_notes.h"
#include "menus/menu_store.h"

namespace zelko::menus {
namespace {

using diary::test::DiaryTest;
using diary::test::Rec;

// MenuDate puts menu m in January of year 1900 + m: menu 3, day 31 gives "19030131".
TEST(MenuDates, DaysOfJanuaryInTheMenusYear) {
    EXPECT_EQ(MenuDate(3, 1), "19030101");
    EXPECT_EQ(MenuDate(3, 31), "19030131");
    EXPECT_EQ(MenuDate(90, 7), "19900107");
    // Both parsers yield 0 when the date is no menu day. The day is read even when the menu is
    // not: "19000105" gives menu 0 and day 5.
    struct Case {
        const char* date;
        int menu, day;
    };
    for (const Case& c : std::initializer_list<Case>{{"19030101", 3, 1},
                                                     {"19030131", 3, 31},
                                                     {"19900115", 90, 15},
                                                     {"19030201", 0, 0},
                                                     {"19030132", 0, 0},
                                                     {"19030100", 0, 0},
                                                     {"19000105", 0, 5},
                                                     {"19910105", 0, 5},
                                                     {"1903011", 0, 0},
                                                     {"19x30101", 0, 1}}) {
        EXPECT_EQ(MenuOfDate(c.date), c.menu) << c.date;
        EXPECT_EQ(MenuDayOfDate(c.date), c.day) << c.date;
    }
}

class MenuStoreTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        openTables();
    }
    // The same name-record shape MenuName and MenuExists look for: person 999, day 1, kind 50,
    // subindex 1.
    void addName(int menu, const std::string& name) {
        add({.person = 999, .date = MenuDate(menu, 1), .index = 50, .subindex = 1, .desc = name});
    }
    // Counts every record navigation steps over, of any person, so deletes and additions anywhere
    // show up.
    int records() {
        int n = 0;
        for (diary().GoTop(); !diary().dEOF(); diary().Skip(1)) ++n;
        return n;
    }
};

TEST_F(MenuStoreTest, NamesFirstMenuAndTheSmallestFreeNumber) {
    EXPECT_EQ(FirstMenu(diary()), 0);
    EXPECT_TRUE(ListMenus(diary()).empty());
    addName(1, "Week one");
    // An empty name still makes menu 2 exist. It reads back as "{unnamed menu}", the same text a
    // menu with no record gets.
    addName(2, "");
    addName(4, "Fasting");
    // A kind-50 record of another day, or of a person, is no name record.
    add({.person = 999, .date = MenuDate(5, 2), .index = 50, .desc = "Not a name"});
    add({.person = 1, .date = MenuDate(6, 1), .index = 50, .desc = "Personal Record"});
    EXPECT_EQ(MenuName(diary(), 1), "Week one");
    EXPECT_EQ(MenuName(diary(), 2), "{unnamed menu}");
    EXPECT_EQ(MenuName(diary(), 3), "{unnamed menu}");
    EXPECT_FALSE(MenuExists(diary(), 5));
    EXPECT_FALSE(MenuExists(diary(), 6));
    EXPECT_EQ(FirstMenu(diary()), 1);

    // Menus 1, 2 and 4 exist, and the kind-50 record on menu 5's second day does not count. So 3
    // is the smallest free number, and the next call gives 5.
    EXPECT_EQ(NewMenu(diary(), "Third"), 3);
    EXPECT_EQ(MenuName(diary(), 3), "Third");
    EXPECT_EQ(NewMenu(diary(), "Fifth"), 5);
    EXPECT_TRUE(SetMenuName(diary(), 2, "Renamed"));
    // Renaming a menu that has no name record creates one, so 7 appears in the list.
    EXPECT_TRUE(SetMenuName(diary(), 7, "Made by rename"));
    EXPECT_EQ(ListMenus(diary()), (std::vector<MenuListEntry>{
                                      {1, "Week one"}, {2, "Renamed"}, {3, "Third"}, {4, "Fasting"},
                                      {5, "Fifth"}, {7, "Made by rename"}}));
    // Surrounding spaces are ignored but case is not. No match gives 0.
    EXPECT_EQ(FindMenuNamed(diary(), "  Fasting "), 4);
    EXPECT_EQ(FindMenuNamed(diary(), "fasting"), 0);
}

TEST_F(MenuStoreTest, TheListSeesMenusBeyondLongGaps) {
    addName(2, "Early");
    // The list does not stop at the first missing number; menus 40 and 90 are found across the
    // gaps.
    addName(40, "Late");
    addName(90, "Last");
    EXPECT_EQ(ListMenus(diary()), (std::vector<MenuListEntry>{{2, "Early"}, {40, "Late"}, {90, "Last"}}));
}

TEST_F(MenuStoreTest, AllNinetyTakenGivesNoNewMenu) {
    for (int menu = 1; menu <= kMaxMenus; ++menu) addName(menu, "M" + std::to_string(menu));
    const int before = records();
    // With every number taken the result is 0 and no record is written.
    EXPECT_EQ(NewMenu(diary(), "One too many"), 0);
    EXPECT_EQ(records(), before);
}

TEST_F(MenuStoreTest, DeleteTakesTheWholeMenuAndNothingElse) {
    addName(3, "Three");
    addName(4, "Four");
    add({.person = 999, .date = MenuDate(3, 1), .index = 1, .desc = "Oats"});
    add({.person = 999, .date = MenuDate(3, 31), .index = 81, .desc = "Meal Note", .memo = "note"});
    add({.person = 999, .date = MenuDate(4, 2), .index = 2, .desc = "Soup"});
    // Same year as menu 3's days but another person, so the delete leaves it.
    add({.person = 3, .date = "19030105", .index = 1, .desc = "A person's day that year"});
    EXPECT_TRUE(DeleteMenu(diary(), 3));
    EXPECT_FALSE(MenuExists(diary(), 3));
    EXPECT_TRUE(MenuExists(diary(), 4));
    // Three of the six records remain: menu 4's name and soup, and person 3's day.
    EXPECT_EQ(records(), 3);
}

TEST_F(MenuStoreTest, ANewMenuClearsWhatABrokenDeleteLeft) {
    // The name record went, the menu's days did not.
    add({.person = 999, .date = MenuDate(1, 2), .index = 1, .desc = "Leftover"});
    add({.person = 999, .date = MenuDate(1, 3), .index = 82, .desc = "Meal Note", .memo = "old"});
    add({.person = 1, .date = "20261212", .index = 1, .desc = "Kept"});
    EXPECT_EQ(NewMenu(diary(), "Fresh"), 1);
    // Only the new name record and person 1's record remain; the leftover food and note were
    // removed.
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(ReadMealNote(diary(), 999, MenuDate(1, 3), 2).text, "");
}

TEST_F(MenuStoreTest, MealNotesByPersonDateAndMeal) {
    // Bytes above 0x7F and a CR LF pair come back unchanged.
    EXPECT_EQ(SaveMealNote(diary(), 1, "20261212", 1, "Lunch \xE9t\xE9\r\nlate"), "");
    // 4500 characters are saved, but only the first 4000 are read back.
    EXPECT_EQ(SaveMealNote(diary(), 999, MenuDate(2, 5), 5, std::string(4500, 'x')), "");
    EXPECT_EQ(ReadMealNote(diary(), 1, "20261212", 1).text, "Lunch \xE9t\xE9\r\nlate");
    // The meal and the person are both part of the key: meal 0 or person 2 finds nothing.
    EXPECT_EQ(ReadMealNote(diary(), 1, "20261212", 0).text, "");
    EXPECT_EQ(ReadMealNote(diary(), 2, "20261212", 1).text, "");
    EXPECT_EQ(ReadMealNote(diary(), 999, MenuDate(2, 5), 5).text, std::string(4000, 'x'));
    // Saving again replaces the note in its record.
    EXPECT_EQ(SaveMealNote(diary(), 1, "20261212", 1, "shorter"), "");
    EXPECT_EQ(ReadMealNote(diary(), 1, "20261212", 1).text, "shorter");
    // The second save reused the note's record, so there are still only two.
    EXPECT_EQ(records(), 2);
}

TEST_F(MenuStoreTest, MealNotesSurviveSavingTheDayInBothModes) {
    for (int person : {1, 999}) {
        const std::string date = person == 999 ? MenuDate(1, 4) : "20261212";
        ASSERT_EQ(SaveMealNote(diary(), person, date, 2, "keep me"), "");
        diary::LoadDay(tables(), person, date, 0);
        // A food line is put into the loaded day so that SaveDay has a change to write alongside
        // the existing note.
        diary::f_UpdateVFile(day(), 3, 0, "Stew", "desc", 1, person, date);
        diary::DayInputs in;
        in.person = person;
        in.date = date;
        // Only the menu person gets a menu title, so each pass saves the day in a different mode.
        if (person == 999) in.menuTitle = "Menu";
        diary::SaveJournal journal(diary().DbfFileName());
        ASSERT_TRUE(diary::SaveDay(tables(), journal, in).saved);
        EXPECT_EQ(ReadMealNote(diary(), person, date, 2).text, "keep me") << person;
    }
}

}  // namespace
}  // namespace zelko::menus
