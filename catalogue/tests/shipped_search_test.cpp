// The word search on the shipped catalogue finds exactly the foods a look at every name finds,
// with the same ranks, whichever word-table key it reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "catalogue/food_search.h"
#include "catalogue/tests/selector_fixture.h"

#ifndef ZELKO_CATALOGUE_DIR
#error "ZELKO_CATALOGUE_DIR must name the build's catalogue folder"
#endif

namespace zelko::catalogue::test {
namespace {

namespace fs = std::filesystem;

// Runs the search on a copy of the built catalogue in the test folder, adding 200 user foods and
// two recipes to the favourites table.
class ShippedSearchTest : public CatalogueTablesTest {
  protected:
    void SetUp() override {
        const fs::path shipped = ZELKO_CATALOGUE_DIR;
        // The skip comes before the base `SetUp`, so nothing is created when the build lacks the
        // catalogue.
        if (!fs::exists(shipped / "foods30.dbf") || !fs::exists(shipped / "tindex30.dbf")) {
            GTEST_SKIP() << "the build has no food catalogue in " << shipped
                         << " (build the target catalogue_data)";
        }
        CatalogueTablesTest::SetUp();
        // The index files are copied next to their tables; a file the build does not have is left
        // out.
        for (const char* file : {"foods30.dbf", "foods30.MDX", "tindex30.dbf", "tindex30.MDX", "tabs.dbf",
                                 "tabs.MDX", "groups.dbf", "groups.MDX"}) {
            if (fs::exists(shipped / file)) fs::copy_file(shipped / file, m_dir / file);
        }
        m_foods = &open(datasets::tables::MakeFoodsTable);
        m_favorites = &open(datasets::tables::MakeFavoritesTable);
        m_words = &open(datasets::tables::MakeWordTable);
        // 200 user foods named after shipped ones, and a few recipes.
        m_foods->SetOrderTo(1);
        m_foods->GoTop();
        // Taking every 40th food in order 1 spreads the borrowed names over the catalogue; the
        // loop also stops at the end of the file.
        for (int i = 0; i < 200 && !m_foods->dEOF(); ++i, m_foods->Skip(40)) {
            std::string name = "My " + m_foods->GetCField("food");
            // Longer names are cut to 72 characters; shorter ones are padded with zero bytes.
            name.resize(72);  // as the field keeps it
            m_names.emplace_back(40000 + i, name);
        }
        // These two numbers fall below `kFirstUserFoodNumber`, so the loop below files them in the
        // recipes group, not the favourites group.
        m_names.emplace_back(20000, "Beef stew with raw onions");
        m_names.emplace_back(20001, "Chicken breast casserole");
        for (const auto& [number, name] : m_names) {
            m_favorites->ClearRecord();
            m_favorites->SetLongField("tab_num", kFavoritesTab);
            m_favorites->SetLongField("item_num", static_cast<std::int32_t>(number));
            m_favorites->SetLongField("group_num",
                                      number >= kFirstUserFoodNumber ? kFavoritesGroup : kRecipesGroup);
            m_favorites->SetCField("food", name);
            append(*m_favorites);
        }
    }

    // Every food whose name matches, with the rank the search must give it.
    std::map<long, int> scanEveryName(const std::string& text) {
        // Only the words are used, not the keys, so this scan does not depend on the word table.
        const std::vector<std::string> words = MakeSearchTerms(text).words;
        std::map<long, int> found;
        m_foods->SetOrderTo(0);
        // Order 0 walks the records as stored, visiting every shipped food once.
        for (m_foods->GoTop(); !m_foods->dEOF(); m_foods->Skip(1)) {
            if (const int rank = NameRank(m_foods->GetCField("food"), words))
                found[m_foods->GetLongField("item_num")] = rank;
        }
        for (const auto& [number, name] : m_names) {
            // User foods and recipes are expected at rank 1 whenever they match, while shipped
            // foods take their `NameRank`.
            if (NameMatches(name, words)) found[number] = 1;
        }
        return found;
    }

    datasets::TTzDbf* m_foods = nullptr;
    datasets::TTzDbf* m_favorites = nullptr;
    datasets::TTzDbf* m_words = nullptr;
    std::vector<std::pair<long, std::string>> m_names;
};

// For each text the search must give rows with no number twice, the same foods and ranks as the
// full scan, and ranks that never decrease.
TEST_F(ShippedSearchTest, FindsWhatAScanOfEveryNameFinds) {
    FoodSearch finder(*m_foods, *m_favorites, *m_words);
    for (const char* text :
         {"beef", "and with", "raw beef", "chicken breast", "cheese", "milk 2%", "egg", "or", "a", "b c",
          "pea but", "butter peanut", "soup tomato", "apple raw", "with", "zz", "my raw", "lean only", "x"}) {
        const SearchResult r = finder.Search(text);
        ASSERT_EQ(r.outcome, SearchResult::Outcome::Rows) << text;
        std::map<long, int> got;
        for (const FoodRow& row : r.rows)
            EXPECT_TRUE(got.emplace(row.number, row.rank).second) << text << ": " << row.number;
        const std::map<long, int> want = scanEveryName(text);
        std::string differences;
        for (const auto& [number, rank] : want) {
            // A food found with the wrong rank is reported as missing too.
            if (!got.contains(number) || got[number] != rank)
                differences += " missing " + std::to_string(number);
        }
        for (const auto& [number, rank] : got) {
            if (!want.contains(number)) differences += " extra " + std::to_string(number);
        }
        EXPECT_EQ(differences, "") << text << " (key \"" << r.indexKey << "\")";
        for (std::size_t i = 1; i < r.rows.size(); ++i) EXPECT_LE(r.rows[i - 1].rank, r.rows[i].rank) << text;
    }
}

TEST_F(ShippedSearchTest, CommonKeysAreReadWhole) {
    FoodSearch finder(*m_foods, *m_favorites, *m_words);
    const SearchResult beef = finder.Search("beef");
    // More than 500 index rows means the common key was read to its end, not stopped at 501.
    EXPECT_GT(beef.indexRows, 500);  // all of them, not the first 501
    EXPECT_GT(beef.rows.size(), 500u);
    // The rarer of two common words is read.
    const SearchResult raw = finder.Search("raw beef");
    // In the shipped catalogue "raw " has fewer rows than "beef", so it is the key read.
    EXPECT_EQ(raw.indexKey, "raw ");
    EXPECT_LT(raw.indexRows, beef.indexRows);
}

TEST_F(ShippedSearchTest, EveryFoodIsInItsGroupOnce) {
    FoodSearch finder(*m_foods, *m_favorites, *m_words);
    std::set<int> groups;
    m_foods->SetOrderTo(0);
    for (m_foods->GoTop(); !m_foods->dEOF(); m_foods->Skip(1))
        groups.insert(m_foods->GetLongField("group_num"));
    std::size_t listed = 0;
    for (int group : groups) {
        const std::vector<FoodRow> rows = finder.GroupFoods(group);
        for (const FoodRow& row : rows) ASSERT_EQ(row.group, group);
        listed += rows.size();
    }
    // The sum equals the record count only if each food is listed once and only in its own group.
    EXPECT_EQ(listed, std::size_t(m_foods->RecCount()));
    // The favourites group holds the 200 user foods and the recipes group the two recipes added in
    // `SetUp`.
    EXPECT_EQ(finder.GroupFoods(kFavoritesGroup).size(), 200u);
    EXPECT_EQ(finder.GroupFoods(kRecipesGroup).size(), 2u);
}

TEST_F(ShippedSearchTest, EveryTabIsListedWithItsGroups) {
    datasets::TTzDbf& tabs = open(datasets::tables::MakeTabsTable);
    datasets::TTzDbf& groups = open(datasets::tables::MakeGroupsTable);
    const std::vector<TabEntry> list = LoadTabs(tabs);
    EXPECT_EQ(list.size(), std::size_t(tabs.RecCount()));
    FoodSearch finder(*m_foods, *m_favorites, *m_words);
    std::size_t foods = 0;
    for (const TabEntry& tab : list) {
        const std::vector<GroupEntry> entries = LoadGroups(groups, tab.number);
        // Each tab must list more than three entries; only those from the fourth on are counted as
        // groups of foods.
        ASSERT_GT(entries.size(), 3u) << tab.name;
        for (std::size_t i = 3; i < entries.size(); ++i) foods += finder.GroupFoods(entries[i].number).size();
    }
    // The sum matches only if every group of shipped foods sits past the first three entries of
    // exactly one tab.
    EXPECT_EQ(foods, std::size_t(m_foods->RecCount()));  // every shipped food can be browsed to
}

}  // namespace
}  // namespace zelko::catalogue::test
