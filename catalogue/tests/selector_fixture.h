// Test support for the food selector's logic: the catalogue tables of a small made-up catalogue,
// with helpers to add foods, user foods and word rows the way the shipped catalogue has them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/food_numbers.h"
#include "catalogue/food_search_words.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "catalogue/value_list.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"

namespace zelko::catalogue::test {

class SelectorTest : public CatalogueTablesTest {
  protected:
    void SetUp() override {
        CatalogueTablesTest::SetUp();
        m_foods = &open(datasets::tables::MakeFoodsTable);
        m_favorites = &open(datasets::tables::MakeFavoritesTable);
        m_words = &open(datasets::tables::MakeWordTable);
    }

    datasets::TTzDbf& foods() { return *m_foods; }
    datasets::TTzDbf& favorites() { return *m_favorites; }
    datasets::TTzDbf& words() { return *m_words; }

    // A food row; its values are cal, then prot = cal / 10.
    static void addRow(datasets::TTzDbf& table, long item, int group, const std::string& name, double cal = 0,
                       const std::string& serving = "1 cup", int tab = 1) {
        table.ClearRecord();
        table.SetLongField("tab_num", tab);
        table.SetLongField("item_num", static_cast<std::int32_t>(item));
        table.SetLongField("group_num", group);
        table.SetCField("food", name);
        table.SetCField("serving", serving);
        table.SetRealField("cal", cal);
        table.SetRealField("prot", cal / 10);
        append(table);
    }
    void addWord(const std::string& key, long item) {
        words().ClearRecord();
        words().SetCField("word", key);
        words().SetLongField("item_num", static_cast<std::int32_t>(item));
        append(words());
    }
    // A shipped food with a word row for every word of its name, as the catalogue tool writes them.
    void addShipped(long item, int group, const std::string& name, double cal = 0) {
        addRow(foods(), item, group, name, cal);
        std::vector<std::string> keys;
        for (const std::string& w : SplitWords(LowerAscii(name), 1000)) {
            const std::string key = w.substr(0, kKeyLength);
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        for (const std::string& key : keys) addWord(key, item);
    }
    void addOwn(long item, const std::string& name, double cal = 0) {
        addRow(favorites(), item, kFavoritesGroup, name, cal, "1 serving", kFavoritesTab);
    }
    void addRecipe(long item, const std::string& name, double cal = 0) {
        addRow(favorites(), item, kRecipesGroup, name, cal, "1 serving", kFavoritesTab);
    }

  private:
    datasets::TTzDbf* m_foods = nullptr;
    datasets::TTzDbf* m_favorites = nullptr;
    datasets::TTzDbf* m_words = nullptr;
};

}  // namespace zelko::catalogue::test
