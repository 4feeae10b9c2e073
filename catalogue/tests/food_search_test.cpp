// The word search and the browse lists on made-up catalogue tables: what is found, in which
// order, with which rank, and bad word tables.
#include "catalogue/food_search.h"

#include <gtest/gtest.h>

#include "catalogue/food_use.h"
#include "catalogue/tests/selector_fixture.h"

namespace zelko::catalogue::test {
namespace {

using Names = std::vector<std::string>;

// Any rank other than 1 is shown as "(2)".
Names NamesOf(const std::vector<FoodRow>& rows) {
    Names names;
    for (const FoodRow& r : rows) names.push_back(r.name + (r.rank == 1 ? " (1)" : " (2)"));
    return names;
}

// Eight shipped foods in groups 10, 20 and 30, two own foods and two recipes, so results can mix
// all three sources.
class FoodSearchTest : public SelectorTest {
  protected:
    void SetUp() override {
        SelectorTest::SetUp();
        addShipped(101, 10, "Beef, ground, raw", 250);
        addShipped(102, 10, "Beef, chuck, raw", 210);
        addShipped(103, 10, "Raw beef salad", 180);
        addShipped(104, 20, "Peanut butter cookies", 480);
        addShipped(105, 20, "Cookies, butter peanut", 470);
        addShipped(106, 30, "Eggs, scrambled", 90);
        addShipped(107, 30, "Egg noodles", 200);
        addShipped(108, 30, "Eggplant, raw", 20);
        addOwn(40000, "Peanut Butter Cookies", 500);
        addOwn(40001, "Grandma's raw beef", 300);
        addRecipe(20000, "Beef stew, raw test", 400);
        addRecipe(20001, "Apple pie", 300);
    }
    // A fresh FoodSearch per call, so nothing from one search carries into the next.
    SearchResult search(const std::string& text) {
        FoodSearch finder(foods(), favorites(), words());
        return finder.Search(text);
    }
};

TEST_F(FoodSearchTest, FindsOwnShippedAndRecipeFoodsRankOneFirstNewestFirst) {
    // Found in this order: own food (rank 1), shipped 101, 102 (rank 2), 103 (rank 1), recipe
    // (rank 1); shown rank 1 newest first, then rank 2 newest first.
    const SearchResult r = search("raw beef");
    ASSERT_EQ(r.outcome, SearchResult::Outcome::Rows);
    EXPECT_EQ(NamesOf(r.rows),
              Names({"Beef stew, raw test (1)", "Raw beef salad (1)", "Grandma's raw beef (1)",
                     "Beef, chuck, raw (2)", "Beef, ground, raw (2)"}));
    EXPECT_EQ(r.indexKey, "raw ");  // both are rare here; the first is taken
    // Keys are four characters, with shorter words padded with spaces ("raw "). The four word rows
    // under that key are 101, 102, 103 and the Eggplant.
    EXPECT_EQ(r.indexRows, 4);
    // In these results a shipped food has rank 1 when its name begins with the first word typed
    // (Raw beef salad), and rank 2 otherwise. The own food and the recipe rank 1 here.
    EXPECT_EQ(r.rows[1].number, 103);
    EXPECT_EQ(r.rows[1].serving, "1 cup");
    EXPECT_FLOAT_EQ(r.rows[1].nutrient("cal#45"), 180);
    EXPECT_FLOAT_EQ(r.rows[1].nutrient("PROT"), 18);
    EXPECT_EQ(r.rows[0].group, kRecipesGroup);
}

TEST_F(FoodSearchTest, PeanutButterCookiesRankAsTheWordsAreOrdered) {
    struct Case {
        const char* text;
        Names names;
    };
    // Prefixes ("pea but") find the same foods as the full words, and matching ignores case
    // ("Peanut Butter Cookies"). Swapping the words moves which shipped food begins with the first
    // word, and so which ranks 1.
    const Case cases[] = {
        {"peanut butter",
         {"Peanut butter cookies (1)", "Peanut Butter Cookies (1)", "Cookies, butter peanut (2)"}},
        {"pea but", {"Peanut butter cookies (1)", "Peanut Butter Cookies (1)", "Cookies, butter peanut (2)"}},
        {"butter peanut",
         {"Peanut Butter Cookies (1)", "Cookies, butter peanut (2)", "Peanut butter cookies (2)"}},
        {"cookies butter",
         {"Cookies, butter peanut (1)", "Peanut Butter Cookies (1)", "Peanut butter cookies (2)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(NamesOf(search(c.text).rows), c.names) << c.text;
}

TEST_F(FoodSearchTest, AShortWordFindsEveryWordItBegins) {
    // A short word matches every word it begins ("Eggs", "Eggplant", "Egg"), while "eggs" matches
    // only Eggs. Every typed word must match: "egg raw" leaves only the Eggplant.
    EXPECT_EQ(NamesOf(search("egg").rows),
              Names({"Eggs, scrambled (1)", "Eggplant, raw (1)", "Egg noodles (1)"}));
    EXPECT_EQ(NamesOf(search("eggs").rows), Names({"Eggs, scrambled (1)"}));
    EXPECT_EQ(NamesOf(search("egg raw").rows), Names({"Eggplant, raw (1)"}));
}

TEST_F(FoodSearchTest, TextsWithoutWords) {
    struct Case {
        const char* text;
        SearchResult::Outcome outcome;
    };
    // Blank text gives NoText. Text made only of digits and signs gives TooBroad, with no rows in
    // either case.
    const Case cases[] = {{"", SearchResult::Outcome::NoText},
                          {" \t ", SearchResult::Outcome::NoText},
                          {"2%", SearchResult::Outcome::TooBroad},
                          {"1/2", SearchResult::Outcome::TooBroad},
                          {"12 - (3)", SearchResult::Outcome::TooBroad}};
    for (const Case& c : cases) {
        const SearchResult r = search(c.text);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_TRUE(r.rows.empty());
    }
    // An unknown word is not an error: the outcome is Rows with an empty list.
    const SearchResult none = search("zucchini");
    EXPECT_EQ(none.outcome, SearchResult::Outcome::Rows);
    EXPECT_TRUE(none.rows.empty());
    // With a real word present, "2%" is ignored and the apple word alone decides.
    EXPECT_EQ(NamesOf(search("apple 2%").rows), Names({"Apple pie (1)"}));
}

TEST_F(FoodSearchTest, ReadsEveryRowOfACommonKey) {
    // 700 shipped foods share "soup"; the one wanted comes last in the word table.
    for (long i = 0; i < 700; ++i) addShipped(1000 + i, 40, "Soup number " + std::to_string(i));
    addShipped(1999, 40, "Soup, tomato");
    FoodSearch finder(foods(), favorites(), words());
    const SearchResult r = finder.Search("soup tomato");
    // "soup" has 701 rows, so the rarer "toma" is the key read.
    EXPECT_EQ(r.indexKey, "toma");
    EXPECT_EQ(NamesOf(r.rows), Names({"Soup, tomato (1)"}));
    const SearchResult all = finder.Search("soup");
    // Searching the common key alone still reads and returns all 701 rows.
    EXPECT_EQ(all.indexRows, 701);
    EXPECT_EQ(all.rows.size(), 701u);
}

TEST_F(FoodSearchTest, TheInjectedKeyTableChoosesTheKey) {
    FoodSearch finder(foods(), favorites(), words());
    KeyCounts counts;
    counts.set("beef", 200);
    // beef's 200 is below raw's 303, so the lower count wins the key.
    counts.set("raw ", 303);
    finder.SetKeyCounts(counts);
    const SearchResult r = finder.Search("raw beef");
    EXPECT_EQ(r.indexKey, "beef");
    EXPECT_EQ(r.rows.size(), 5u);  // the same foods whichever key is read
}

TEST_F(FoodSearchTest, AWordTableNamingMissingOrDuplicateFoodsIsHarmless) {
    addWord("beef", 777);    // no such food
    addWord("beef", -5);     // no such number
    addWord("beef", 101);    // a second row for a food
    addWord("BEEF", 102);    // upper case
    addWord("beef", 40001);  // a user food: found through its own table only
    // Word rows for missing, negative or user numbers add nothing, and the second row for 101 does
    // not list it twice. "ground" still limits the result to 101.
    const SearchResult r = search("beef ground");
    EXPECT_EQ(NamesOf(r.rows), Names({"Beef, ground, raw (1)"}));
}

TEST_F(FoodSearchTest, UserFoodsShowAtOnceAndTheShippedCopyFollowsTheTable) {
    // One finder is used throughout. The own food shows up at once; the shipped food is found
    // after it is added to the table, with no new finder.
    FoodSearch finder(foods(), favorites(), words());
    EXPECT_EQ(finder.Search("melon").rows.size(), 0u);
    addOwn(40002, "Melon balls");
    EXPECT_EQ(NamesOf(finder.Search("melon").rows), Names({"Melon balls (1)"}));
    addShipped(109, 30, "Melon, cantaloupe");
    EXPECT_EQ(NamesOf(finder.Search("melon").rows), Names({"Melon, cantaloupe (1)", "Melon balls (1)"}));
}

TEST_F(FoodSearchTest, AnExclusiveTableIsReadThroughItsComponent) {
    // With all three tables exclusive, the results match the shared case.
    foods().setExclusive(true);
    words().setExclusive(true);
    favorites().setExclusive(true);
    EXPECT_EQ(search("raw beef").rows.size(), 5u);
    EXPECT_EQ(NamesOf(search("egg").rows),
              Names({"Eggs, scrambled (1)", "Eggplant, raw (1)", "Egg noodles (1)"}));
}

TEST_F(FoodSearchTest, SearchingLeavesTheTablesWhereTheyStood) {
    foods().SetOrderTo(1);
    ASSERT_TRUE(foods().FindExact(NumberKey(104)));
    favorites().SetOrderTo(2);
    ASSERT_TRUE(favorites().FindExact("Grandma's raw beef"));
    // Both tables are put in a non-default order and on a chosen record. After the search, each
    // stands on the same record, and foods is still on 104.
    const int foodRecord = foods().recNo(), favoriteRecord = favorites().recNo();
    EXPECT_EQ(search("raw beef").rows.size(), 5u);
    EXPECT_EQ(foods().recNo(), foodRecord);
    EXPECT_EQ(favorites().recNo(), favoriteRecord);
    EXPECT_EQ(foods().GetLongField("item_num"), 104);
}

TEST_F(FoodSearchTest, DeletedFoodsAreNotFound) {
    foods().SetOrderTo(1);
    ASSERT_TRUE(foods().FindExact(NumberKey(103)));
    ASSERT_TRUE(foods().RLock());
    // A record marked with DeleteRec is not returned, even though its word row is still there.
    foods().DeleteRec();
    foods().UnLock();
    EXPECT_EQ(search("salad").rows.size(), 0u);
}

TEST_F(FoodSearchTest, UsesPutOwnAndUsedFoodsFirst) {
    SearchResult r = search("raw beef");
    // Used foods come first by count, so 102 with 7 uses is ahead of 101 with 3. The unused
    // follow, with the own food first, then the recipe, then 103.
    RankByUse(r.rows, FoodUses{{101, 3}, {102, 7}});
    EXPECT_EQ(NamesOf(r.rows),
              Names({"Beef, chuck, raw (2)", "Beef, ground, raw (2)", "Grandma's raw beef (1)",
                     "Beef stew, raw test (1)", "Raw beef salad (1)"}));
}

TEST_F(FoodSearchTest, GroupsListTheirFoodsInTheIndexOrder) {
    // Names that sort differently by their first 30 characters, by code page and by record.
    addRow(foods(), 201, 50, "zebra cake");
    addRow(foods(), 202, 50, "Apple cake");
    addRow(foods(), 203, 50, "apple cake");
    addRow(foods(), 204, 50,
           "\xc9"
           "clair");  // É: after the letters in CP437 as in Windows-1252
    addRow(foods(), 205, 50, "Apple cake with a very long name, version two");
    addRow(foods(), 206, 50, "Apple cake with a very long name, version one");
    addRow(foods(), 207, 50, " Apple cake");
    addRow(foods(), 208, 51, "Other group");
    FoodSearch finder(foods(), favorites(), words());
    // The own and recipe groups are read from the favourites, the others from the shipped table,
    // and 99 has no rows. GroupFoods must list exactly the index order 3 walk, with every row at
    // rank 2.
    for (int group : {50, 51, 10, kFavoritesGroup, kRecipesGroup, 99}) {
        Names walked;  // the group's foods as the index file orders them
        datasets::TTzDbf& t = group == kFavoritesGroup || group == kRecipesGroup ? favorites() : foods();
        t.SetOrderTo(3);
        if (t.Find(NumberKey(group))) {
            for (; !t.dEOF() && t.GetLongField("group_num") == group; t.Skip(1)) {
                walked.push_back(std::to_string(t.GetLongField("item_num")));
            }
        }
        Names listed;
        for (const FoodRow& row : finder.GroupFoods(group)) {
            listed.push_back(std::to_string(row.number));
            EXPECT_EQ(row.rank, 2);
        }
        EXPECT_EQ(listed, walked) << "group " << group;
    }
    EXPECT_EQ(finder.GroupFoods(99).size(), 0u);
}

TEST_F(FoodSearchTest, TabsAndGroupLists) {
    datasets::TTzDbf& tabs = open(datasets::tables::MakeTabsTable);
    datasets::TTzDbf& groups = open(datasets::tables::MakeGroupsTable);
    auto tab = [&](int number, int sort, const std::string& name) {
        tabs.ClearRecord();
        tabs.SetLongField("tab_num", number);
        tabs.SetLongField("sort_order", sort);
        tabs.SetCField("tab_name", name);
        append(tabs);
    };
    tab(2, 2, "Dairy");
    tab(1, 1, "Meat");
    // Tab 0 and the blank-named tab 4 are dropped. The rest come in sort_order, putting Other (5)
    // after Dairy (2).
    tab(0, 3, "No number");
    tab(4, 4, "   ");
    tab(3, 5, "Other");
    auto group = [&](int tabNumber, int number, int sort, const std::string& name) {
        groups.ClearRecord();
        groups.SetLongField("tab_num", tabNumber);
        groups.SetLongField("group_num", number);
        groups.SetLongField("sort_order", sort);
        groups.SetCField("group_name", name);
        append(groups);
    };
    group(1, 11, 2, "Pork");
    group(1, 10, 1, "Beef");
    group(1, 12, 3, "Recipes");
    // The tab's own group named "Recipes" (12) and the nameless group 13 are dropped.
    group(1, 13, 4, "");
    group(2, 20, 1, "Milk");
    tabs.SetOrderTo(1);

    std::vector<std::string> tabNames;
    for (const TabEntry& t : LoadTabs(tabs)) tabNames.push_back(std::to_string(t.number) + " " + t.name);
    EXPECT_EQ(tabNames, Names({"1 Meat", "2 Dairy", "3 Other"}));

    auto groupNames = [&](int tabNumber) {
        Names names;
        for (const GroupEntry& g : LoadGroups(groups, tabNumber))
            names.push_back(std::to_string(g.number) + " " + g.name);
        return names;
    };
    // Every list starts with Favorites 48, Recipes 73 and a dashed separator also numbered 73,
    // followed by the tab's groups in sort_order. A tab with no groups still gets those three.
    EXPECT_EQ(groupNames(1),
              Names({"48 Favorites", "73 Recipes", "73 ---------------", "10 Beef", "11 Pork"}));
    EXPECT_EQ(groupNames(3), Names({"48 Favorites", "73 Recipes", "73 ---------------"}));
    const std::vector<GroupEntry> list = LoadGroups(groups, 1);
    // Row 2 is the separator, which maps back to row 1 (Recipes). Rows 3 and 0 map to themselves.
    EXPECT_EQ(ChosenGroupRow(list, 2), 1);
    EXPECT_EQ(ChosenGroupRow(list, 3), 3);
    EXPECT_EQ(ChosenGroupRow(list, 0), 0);
}

TEST(NutrientCellText, OneDecimalAndBlankForZero) {
    // One decimal with rounding, so 12.54 gives "12.5". A value that rounds to 0.0, such as 0.04,
    // gives an empty cell. 0.05f is stored slightly above 0.05 and gives "0.1", and 1234.5 gets no
    // thousands separator.
    EXPECT_EQ(NutrientCellText(12.54f), "12.5");
    EXPECT_EQ(NutrientCellText(0.04f), "");
    EXPECT_EQ(NutrientCellText(0), "");
    EXPECT_EQ(NutrientCellText(1234.5f), "1234.5");
    EXPECT_EQ(NutrientCellText(0.05f), "0.1");
}

}  // namespace
}  // namespace zelko::catalogue::test
