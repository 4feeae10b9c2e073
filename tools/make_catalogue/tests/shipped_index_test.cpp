// The shipped catalogue opened as the program opens it, through its table declarations: the
// shipped index files are used as they are, the word search finds foods, groups list their
// foods, and nutrient captions come from the nutrient table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "catalogue/food_catalogue.h"
#include "catalogue/food_numbers.h"
#include "catalogue/nutrient_list.h"
#include "datasets/UCommon.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/other_tables.h"
#include "engine/errors.h"
#include "engine/workarea.h"
#include "tools/make_catalogue/tests/shipped_tables.h"

namespace zelko::tools::test {
namespace {

namespace fs = std::filesystem;
using datasets::TTzDbf;

// Only trailing blanks are removed, so padded field text such as "Energy    " compares equal to
// "Energy"; an all-blank string becomes empty because find_last_not_of returns npos and npos + 1
// wraps to 0.
std::string Trim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Each test works on its own copy of the shipped .dbf and .MDX files in a temporary folder named
// by process id, so opening tables cannot touch the build's catalogue, and a rewritten index shows
// up as a changed write time on the copy.
class ShippedIndexes : public ::testing::Test {
protected:
    // The test is skipped before any engine or file work when the catalogue was not built; the
    // engine is reset before exceptions are turned on and the layers are set up, so each test
    // starts from the same engine state.
    void SetUp() override {
        ZELKO_NEED_CATALOGUE();
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);
        datasets::EnsureEngineLayers();
        m_dir = fs::temp_directory_path() / ("zelko-shipped-" + std::to_string(::getpid()));
        // Clears a folder left behind by an earlier run that had the same process id.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const fs::directory_entry& e : fs::directory_iterator(CatalogueDir())) {
            // The extension test is case-sensitive: only files ending exactly in ".dbf" or ".MDX"
            // are copied, which covers the tables and the index files the tests read.
            if (e.path().extension() == ".dbf" || e.path().extension() == ".MDX") fs::copy(e.path(), m_dir / e.path().filename());
        }
    }
    void TearDown() override {
        // The tables are dropped first, then the engine is reset, then the copied files are
        // deleted.
        m_tables.clear();
        engine::ResetEngine();
        fs::remove_all(m_dir);
    }
    // make builds a table over the copied folder; the fixture keeps ownership, and the returned
    // reference stays valid until TearDown because the vector holds pointers and growing it does
    // not move the tables themselves.
    TTzDbf& open(std::unique_ptr<TTzDbf> (*make)(const std::string&)) {
        m_tables.push_back(make(m_dir.string()));
        m_tables.back()->ShowProgress = false;
        m_tables.back()->open();
        return *m_tables.back();
    }
    fs::path m_dir;
    std::vector<std::unique_ptr<TTzDbf>> m_tables;
};

TEST_F(ShippedIndexes, WordSearchFindsFoodsThroughTheShippedIndex) {
    // Read before any table is opened, so a rebuild during open would change this time.
    const auto before = fs::last_write_time(m_dir / "tindex30.MDX");
    TTzDbf& words = open(datasets::tables::MakeWordTable);
    TTzDbf& foods = open(datasets::tables::MakeFoodsTable);
    EXPECT_EQ(fs::last_write_time(m_dir / "tindex30.MDX"), before) << "the shipped word index is used, not rebuilt";

    // Every row of a key, in index order, leads to a food whose name has a word of that key.
    const TableImage image = ReadTable(m_dir / "tindex30.dbf");
    // Keys are four characters, matching the four-character cut below; "raw " carries a blank so
    // it stands for the three-letter word "raw".
    for (const char* key : {"butt", "appl", "raw ", "oran", "zucc"}) {
        std::size_t expected = 0;
        // The expected count comes straight from the raw table: the trimmed word is padded with
        // four blanks and cut to four characters, so "raw" becomes "raw " and matches its key;
        // each match adds 1.
        for (const auto& row : image.rows) expected += (row[0] + "    ").substr(0, 4) == key;
        ASSERT_GT(expected, 0u) << key;
        std::size_t rows = 0;
        ASSERT_TRUE(words.Find(key)) << key;
        // The walk starts at the row Find lands on and stops at end of file or at the first row
        // whose four-character prefix differs, so the count only agrees with the table if the
        // index keeps all rows of a key together.
        while (!words.dEOF() && (words.GetCField("word") + "    ").substr(0, 4) == key) {
            ++rows;
            const long item = words.GetLongField("item_num");
            foods.SetOrderTo(1);
            ASSERT_TRUE(foods.FindExact(catalogue::NumberKey(item))) << item;
            std::string name = foods.GetCField("food");
            // Lower-cased so the lower-case key can be found in a mixed-case name such as "Butter,
            // salted".
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            // The key is cut at its first blank, so "raw " is searched as "raw"; for keys without
            // a blank find gives npos and substr keeps the whole key.
            EXPECT_NE(name.find(std::string(key).substr(0, std::string(key).find(' '))), std::string::npos) << name;
            words.Skip(1);
        }
        EXPECT_EQ(rows, expected) << key;
    }
    ASSERT_TRUE(words.Find("butt"));
    EXPECT_EQ(words.GetLongField("item_num"), 1) << "Butter, salted comes first";
}

TEST_F(ShippedIndexes, EveryGroupListsItsFoodsInNameOrder) {
    TTzDbf& foods = open(datasets::tables::MakeFoodsTable);
    TTzDbf& groups = open(datasets::tables::MakeGroupsTable);
    const TableImage groupImage = ReadTable(m_dir / "groups.dbf");
    std::size_t listed = 0;
    for (std::size_t g = 0; g < groupImage.rows.size(); ++g) {
        const long group = long(groupImage.number(g, "group_num"));
        // Order 3 is set before every search, since Find and Skip below walk foods by that order
        // and the group number leads its key.
        foods.SetOrderTo(3);
        ASSERT_TRUE(foods.Find(catalogue::NumberKey(group))) << group;
        std::string previous;
        while (!foods.dEOF() && foods.GetLongField("group_num") == group) {
            // Only the first 30 characters are compared; previous starts empty, so the first food
            // of each group always passes.
            const std::string name = foods.GetCField("food").substr(0, 30);
            EXPECT_LE(previous, name);
            previous = name;
            ++listed;
            foods.Skip(1);
        }
    }
    // Summed over all groups, the walks must reach exactly as many foods as the table holds, so no
    // food lies outside the groups of groups.dbf.
    EXPECT_EQ(listed, foods.RecCount()) << "every food is in a listed group";
    groups.SetOrderTo(1);
    ASSERT_TRUE(groups.Find(catalogue::NumberKey(1))) << "the first group of tab 1";
    EXPECT_EQ(groups.GetLongField("sort_order"), 1);
}

TEST_F(ShippedIndexes, CaptionsComeFromTheNutrientTable) {
    TTzDbf& nutrients = open(datasets::tables::MakeNutrientTable);
    EXPECT_EQ(catalogue::ColumnCaption(nutrients, "vc"), "Vit C");
    EXPECT_EQ(catalogue::ColumnCaption(nutrients, "cal"), "Cals");
    EXPECT_EQ(catalogue::ColumnCaption(nutrients, "points"), "Points");
    EXPECT_EQ(catalogue::ColumnCaption(nutrients, "excal"), "Excal");
    // The column chooser reads the table class by class in nutrient-number order.
    nutrients.SetOrderTo(1);
    nutrients.GoTop();
    std::vector<std::string> energy;
    while (!nutrients.dEOF()) {
        if (Trim(nutrients.GetCField("classname")) == "Energy") energy.push_back(Trim(nutrients.GetCField("tagname")));
        nutrients.Skip(1);
    }
    ASSERT_GE(energy.size(), 4u);
    // Only the first four Energy tags are checked, in the order met, so more Energy rows after
    // them do not matter.
    EXPECT_EQ(std::vector<std::string>(energy.begin(), energy.begin() + 4),
              (std::vector<std::string>{"cal", "fat", "carb", "prot"}));
}

}  // namespace
}  // namespace zelko::tools::test
