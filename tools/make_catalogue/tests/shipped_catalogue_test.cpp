// The catalogue the build made from SR24: every food numbered and placed, values that match the
// source by hand-computed figures, every word findable, and a nutrient table whose descriptions
// are those the program looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "catalogue/allowances.h"
#include "catalogue/nutrient_names.h"
#include "recipes/servings.h"
#include "tools/make_catalogue/catalogue_plan.h"
#include "tools/make_catalogue/nutrient_rows.h"
#include "tools/make_catalogue/sr24_reader.h"
#include "tools/make_catalogue/tests/shipped_tables.h"

namespace zelko::tools::test {
namespace {

namespace fs = std::filesystem;

class ShippedCatalogue : public ::testing::Test {
protected:
    // Each table is read once for the whole suite. When the catalogue is missing, nothing is read
    // and the pointers stay null, so SetUp's check has to end each test before a body uses them.
    static void SetUpTestSuite() {
        if (!CatalogueMissingReason().empty()) return;
        s_foods = new TableImage(ReadTable(CatalogueDir() / "foods30.dbf"));
        s_groups = new TableImage(ReadTable(CatalogueDir() / "groups.dbf"));
        s_tabs = new TableImage(ReadTable(CatalogueDir() / "tabs.dbf"));
    }
    static void TearDownTestSuite() {
        delete s_foods;
        delete s_groups;
        delete s_tabs;
        s_foods = s_groups = s_tabs = nullptr;
    }
    void SetUp() override { ZELKO_NEED_CATALOGUE(); }

    // Matches the stored food text exactly. After a failure it returns 0, so the caller goes on
    // but checks row 0.
    static std::size_t RowOf(const std::string& food) {
        for (std::size_t r = 0; r < s_foods->rows.size(); ++r) {
            if (s_foods->at(r, "food") == food) return r;
        }
        ADD_FAILURE() << "no food " << food;
        return 0;
    }

    static TableImage* s_foods;
    static TableImage* s_groups;
    static TableImage* s_tabs;
};
TableImage* ShippedCatalogue::s_foods = nullptr;
TableImage* ShippedCatalogue::s_groups = nullptr;
TableImage* ShippedCatalogue::s_tabs = nullptr;

TEST_F(ShippedCatalogue, EveryFoodOfTheSourceIsNumberedInUsdaOrder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(Sr24Dir() / "usda_sr24")) {
        const std::string name = e.path().filename().string();
        // find_first_not_of returns 5 only when the first five characters are digits and the sixth
        // is not, the same filter the reader applies.
        if (name.size() == 9 && name.ends_with(".xml") && name.find_first_not_of("0123456789") == 5) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files.size(), 8858u) << "SR24 as Debian ships it has 8,858 foods";
    ASSERT_EQ(s_foods->rows.size(), files.size()) << "no food is left out";

    // Item n is the n-th food file by USDA number (checked on a sample: reading all is slow).
    for (std::size_t i = 0; i < files.size(); i += 97) {
        const std::string path = (Sr24Dir() / "usda_sr24" / files[i]).string();
        std::ifstream in(path);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(s_foods->at(i, "food"), CutAtWord(ParseFoodXml(text, path).name, kFoodNameWidth)) << files[i];
    }
    for (std::size_t r = 0; r < s_foods->rows.size(); ++r) {
        // Item numbers run from 1 without a gap, in file order.
        EXPECT_EQ(s_foods->number(r, "item_num"), double(r + 1));
        EXPECT_EQ(s_foods->number(r, "sort_order"), 0);
        EXPECT_FALSE(s_foods->deleted[r]);
    }
}

TEST_F(ShippedCatalogue, EveryFoodInAGroupAndEveryGroupInATab) {
    std::set<int> tabs;
    for (std::size_t r = 0; r < s_tabs->rows.size(); ++r) {
        // Tabs must be positive and unique and must avoid 13.
        const int tab = int(s_tabs->number(r, "tab_num"));
        EXPECT_NE(tab, 13) << "tab 13 belongs to the user's favourites";
        EXPECT_GT(tab, 0);
        EXPECT_FALSE(s_tabs->at(r, "tab_name").empty());
        EXPECT_TRUE(tabs.insert(tab).second) << "tab " << tab << " twice";
    }
    std::map<int, int> tabOfGroup;
    std::map<int, std::set<int>> sortOrders;
    for (std::size_t r = 0; r < s_groups->rows.size(); ++r) {
        const int group = int(s_groups->number(r, "group_num"));
        const int tab = int(s_groups->number(r, "tab_num"));
        EXPECT_NE(group, 48) << "group 48 is the favourites";
        EXPECT_NE(group, 73) << "group 73 is the recipes";
        EXPECT_GT(group, 0);
        EXPECT_TRUE(tabs.count(tab)) << "group " << group << " has no tab";
        // Group numbers must be unique and must avoid 48 and 73, and each group's tab must exist.
        EXPECT_TRUE(tabOfGroup.emplace(group, tab).second) << "group " << group << " twice";
        // Within one tab no two groups may share a sort order.
        EXPECT_TRUE(sortOrders[tab].insert(int(s_groups->number(r, "sort_order"))).second);
        const std::string name = s_groups->at(r, "group_name");
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name, "Recipes") << "the selector hides a group of that name";
    }
    std::map<int, int> foodsInGroup;
    for (std::size_t r = 0; r < s_foods->rows.size(); ++r) {
        const int group = int(s_foods->number(r, "group_num"));
        ASSERT_TRUE(tabOfGroup.count(group)) << s_foods->at(r, "food") << " is in no group";
        // A food's tab must be its group's tab.
        EXPECT_EQ(int(s_foods->number(r, "tab_num")), tabOfGroup[group]) << s_foods->at(r, "food");
        ++foodsInGroup[group];
    }
    // No group may be empty or hold more than kLargestGroup foods.
    for (const auto& [group, tab] : tabOfGroup) {
        EXPECT_GT(foodsInGroup[group], 0) << "group " << group << " is empty";
        EXPECT_LE(foodsInGroup[group], int(kLargestGroup)) << "group " << group << " is too long to browse";
    }
}

// Values per serving computed by hand from the food files: amount per 100 g × serving grams ÷ 100.
TEST_F(ShippedCatalogue, FoodsMatchTheirSourceFiles) {
    struct Value {
        const char* column;
        double stored;
    };
    struct Case {
        const char* food;
        const char* serving;
        std::vector<Value> values;
    } const cases[] = {
        // 01001, 1 cup = 227 g.
        {"Butter, salted", "1 cup",
         {{"cal", 1627.6},    // 717 × 2.27 = 1627.59
          {"fat", 184.1},     // 81.11 × 2.27 = 184.12
          {"sodium", 1620.8}, // 714 × 2.27 = 1620.78
          {"va", 5672.7},     // 2499 IU × 2.27 = 5672.73
          {"ve", 7.8},        // 2.32 mg × 2.27 × 1.49 IU/mg = 7.85
          {"satfat", 116.6},  // 51.368 × 2.27 = 116.61
          {"vb12", 0.4},      // 0.17 × 2.27 = 0.386
          {"fiber", 0}, {"gl_index", 0}}},
        // 01171 has no measure: 100 grams and the values per 100 g.
        {"Egg, whole, raw, frozen", "100 grams",
         {{"cal", 148}, {"fat", 10.2}, {"chol", 432}, {"copp", 53},  // 0.053 mg = 53 ug
          {"sele", 30.8}, {"va", 525}, {"vb12", 1.1}}},
        // 14003, 1 can = 356 g.
        {"Alcoholic beverage, beer, regular, all", "1 can",
         {{"cal", 153.1},  // 43 × 3.56 = 153.08
          {"carb", 12.6},  // 3.55 × 3.56 = 12.638
          {"sodium", 14.2}, {"sugar", 0}}},
        // 09003, 1 cup, quartered or chopped = 125 g.
        {"Apples, raw, with skin", "1 cup, quartered or chopped",
         {{"cal", 65}, {"carb", 17.3}, {"fiber", 3}, {"fat", 0.2}, {"ve", 0.3}}},  // 0.18 × 1.25 × 1.49 = 0.34
    };
    for (const Case& c : cases) {
        const std::size_t r = RowOf(c.food);
        EXPECT_EQ(s_foods->at(r, "serving"), c.serving) << c.food;
        for (const Value& v : c.values) EXPECT_DOUBLE_EQ(s_foods->number(r, v.column), v.stored) << c.food << " " << v.column;
    }
    // Butter is 01001, the lowest number, so it is item 1.
    EXPECT_EQ(s_foods->at(0, "food"), "Butter, salted");
}

TEST_F(ShippedCatalogue, ServingsReadAsQuantitiesAndNamesFit) {
    for (std::size_t r = 0; r < s_foods->rows.size(); ++r) {
        const std::string& serving = s_foods->at(r, "serving");
        const std::string& food = s_foods->at(r, "food");
        EXPECT_FALSE(food.empty());
        ASSERT_FALSE(serving.empty()) << food;
        // A serving must begin with a digit and parse to a positive quantity.
        EXPECT_TRUE(serving[0] >= '0' && serving[0] <= '9') << food << ": " << serving;
        EXPECT_GT(recipes::ParseServing(serving).quantity, 0.0f) << food << ": " << serving;
        // Columns from index 6 on are the nutrients, as the favourites test confirms. None may be
        // negative.
        for (std::size_t c = 6; c < s_foods->names.size(); ++c) {
            EXPECT_GE(std::stod(s_foods->rows[r][c]), 0.0) << food << " " << s_foods->names[c];
        }
    }
    // Fluid ounces are written so that the serving reader counts them as ounces.
    EXPECT_EQ(s_foods->at(RowOf("Milk shakes, thick chocolate"), "serving"), "1 fluid oz");
}

TEST_F(ShippedCatalogue, EveryWordOfEveryNameIsInTheWordTable) {
    const TableImage words = ReadTable(CatalogueDir() / "tindex30.dbf");
    ASSERT_EQ(words.names, (std::vector<std::string>{"word", "item_num"}));
    std::set<std::pair<std::string, int>> rows;
    for (std::size_t r = 0; r < words.rows.size(); ++r) {
        std::string key = words.rows[r][0];
        // Pads a key that came back shorter, such as "w", to four characters like the keys built
        // below.
        key.resize(4, ' ');
        EXPECT_TRUE(rows.emplace(key, int(words.number(r, "item_num"))).second) << "a word row twice: " << key;
    }
    // The selector's split: lower case, cut at blank , ; / ( ) -, words that begin with a-z.
    std::size_t expected = 0;
    for (std::size_t r = 0; r < s_foods->rows.size(); ++r) {
        std::string name = s_foods->at(r, "food");
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        std::set<std::string> keys;
        std::string word;
        // The loop runs one step past the end, so the last word is flushed as if a separator
        // followed.
        for (std::size_t i = 0; i <= name.size(); ++i) {
            if (i < name.size() && std::string_view(" ,;/()-").find(name[i]) == std::string_view::npos) {
                word += name[i];
                continue;
            }
            // Only words that begin with a-z give a key: the first four characters, padded with
            // blanks.
            if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') keys.insert((word + "    ").substr(0, 4));
            word.clear();
        }
        for (const std::string& key : keys) {
            EXPECT_TRUE(rows.count({key, int(r + 1)})) << "\"" << key << "\" does not find " << name;
        }
        expected += keys.size();
    }
    // Every expected key was found above. Equal counts then mean the table holds no extra row.
    EXPECT_EQ(rows.size(), expected) << "no word row that no name has";
}

// The favourites table ships empty but must keep the foods table's fields, lengths and decimals,
// with the nutrient columns in kNutrientNames order.
TEST_F(ShippedCatalogue, FavouritesTableIsEmptyWithTheFoodLayout) {
    const TableImage fav = ReadTable(CatalogueDir() / "fav30.dbf");
    EXPECT_TRUE(fav.rows.empty());
    EXPECT_EQ(fav.names, s_foods->names);
    EXPECT_EQ(fav.lengths, s_foods->lengths);
    EXPECT_EQ(fav.decimals, s_foods->decimals);
    std::vector<std::string> nutrients(s_foods->names.begin() + 6, s_foods->names.end());
    EXPECT_EQ(nutrients, std::vector<std::string>(catalogue::kNutrientNames.begin(), catalogue::kNutrientNames.end()));
}

TEST(ShippedNutrientTable, DescriptionsFitTheLookUps) {
    ZELKO_NEED_CATALOGUE();
    const TableImage nutr = ReadTable(CatalogueDir() / "zelknutr.dbf");
    ASSERT_EQ(nutr.names, (std::vector<std::string>{"nutr_no", "units", "tagname", "nutrdesc", "classname", "title"}));

    std::set<std::string> tags;
    std::map<std::string, int> perClass;
    std::set<int> positions;
    std::set<std::pair<std::string, std::string>> numbers;
    for (std::size_t r = 0; r < nutr.rows.size(); ++r) {
        const std::string tag = nutr.at(r, "tagname");
        const std::string desc = nutr.at(r, "nutrdesc");
        const std::string cls = nutr.at(r, "classname");
        EXPECT_TRUE(tags.insert(tag).second) << tag;
        EXPECT_TRUE(numbers.emplace(cls, nutr.at(r, "nutr_no")).second) << tag;
        ++perClass[cls];
        EXPECT_FALSE(nutr.at(r, "title").empty()) << tag;
        EXPECT_FALSE(nutr.at(r, "units").empty()) << tag;

        // The gram rows of fat, carbohydrate and protein, and only they, say "gr" among the
        // descriptions that begin with "Fat" or contain "Carbo" or "Prote".
        const bool energyName = desc.starts_with("Fat") || desc.find("Carbo") != std::string::npos ||
                                desc.find("Prote") != std::string::npos;
        const bool gramRow = tag == "fat" || tag == "carb" || tag == "prot";
        if (gramRow) {
            EXPECT_TRUE(energyName && desc.find("gr") != std::string::npos) << desc;
            EXPECT_EQ(cls, "Energy");
        } else if (energyName) {
            EXPECT_EQ(desc.find("gr"), std::string::npos) << desc << " would pass for a gram row";
        }
        // The allowance look-up goes by lower-cased description. A non-negative position marks a
        // row that carries an allowance, and no two rows may find the same position.
        std::string lower = desc;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        const int position = catalogue::AllowancePosition(lower, catalogue::AllowanceNames::Profile);
        if (position >= 0) {
            EXPECT_TRUE(positions.insert(position).second) << desc;
            EXPECT_EQ(nutr.at(r, "units"), catalogue::RecommendedAllowances("F", 30).unit[position]) << desc;
        }
    }
    // Equal sizes mean each allowance position was found by some row.
    EXPECT_EQ(positions.size(), std::size_t(catalogue::kAllowanceCount)) << "every allowance has its row";
    std::set<std::string> expected(catalogue::kNutrientNames.begin(), catalogue::kNutrientNames.end());
    expected.insert(catalogue::kDerivedNames.begin(), catalogue::kDerivedNames.end());
    // The tags must be exactly the program's nutrient and derived names, none missing and none
    // extra.
    EXPECT_EQ(tags, expected);
    for (const auto& [cls, count] : perClass) {
        EXPECT_TRUE(cls == "Energy" || cls == "Vitamins" || cls == "Minerals" || cls == "Amino Acids" || cls == "Other")
            << cls;
        EXPECT_LE(count, 20) << cls << ": the column chooser shows 20 per class";
    }
}

// Every tagname needs a page named after it, plus "vb9". Each page must have a <title> and more
// than 600 bytes.
TEST(ShippedHelpPages, EveryNutrientHasItsPage) {
    const fs::path help = fs::path(ZELKO_SOURCE_DIR) / "data" / "HelpFiles";
    EXPECT_TRUE(fs::exists(help / "help_index.html"));
    std::vector<std::string> pages = {"vb9"};  // folic acid is shown under B9
    for (const NutrientRow& row : NutrientRows()) pages.emplace_back(row.tagname);
    for (const std::string& tag : pages) {
        const fs::path page = help / (tag + ".htm");
        ASSERT_TRUE(fs::exists(page)) << page;
        std::ifstream in(page);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        EXPECT_GT(text.size(), 600u) << page << " says too little";
    }
}

}  // namespace
}  // namespace zelko::tools::test
