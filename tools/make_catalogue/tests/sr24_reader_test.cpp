// Reading SR24 food files: the fields the catalogue uses, and clear failures on bad sources.
#include "tools/make_catalogue/sr24_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zelko::tools {
namespace {

namespace fs = std::filesystem;

// A complete food file: uid and name on the root, two measures (the second with &quot; entities in
// its name) and three nutrients, one written as 0.0050.
constexpr const char* kButter =
    R"x(<food uid="01001" fcf="8.79" pcf="4.27" name="Butter, salted" ccf="3.87">)x"
    R"x(<measure amount="1.0" name="cup" grams="227.0"/><measure amount="1.0" name="pat (1&quot; sq, 1/3&quot; high)" grams="5.0"/>)x"
    R"x(<nutrient amount="717.0" name="Energy"/><nutrient amount="0.85" name="Protein"/><nutrient amount="0.0050" name="B1 (Thiamine)"/></food>)x";

TEST(ParseFoodXml, ReadsNameMeasuresAndNutrients) {
    // The second argument is the file name that error messages start with.
    const SrFood food = ParseFoodXml(kButter, "01001.xml");
    EXPECT_EQ(food.uid, "01001");
    EXPECT_EQ(food.name, "Butter, salted");
    ASSERT_EQ(food.measures.size(), 2u);
    EXPECT_DOUBLE_EQ(food.measures[0].amount, 1.0);
    EXPECT_EQ(food.measures[0].name, "cup");
    EXPECT_DOUBLE_EQ(food.measures[0].grams, 227.0);
    // The &quot; entities come back as plain double quotes.
    EXPECT_EQ(food.measures[1].name, "pat (1\" sq, 1/3\" high)");
    ASSERT_NE(food.Nutrient("Energy"), nullptr);
    EXPECT_DOUBLE_EQ(*food.Nutrient("Energy"), 717.0);
    // "0.0050" in the source reads as 0.005.
    EXPECT_DOUBLE_EQ(*food.Nutrient("B1 (Thiamine)"), 0.005);
    EXPECT_EQ(food.Nutrient("Fat"), nullptr) << "an absent nutrient has no data";
}

TEST(ParseFoodXml, MalformedFilesFailWithTheFileAndTheReason) {
    // Each case pairs bad input with a part of the message it must raise; several share a reason,
    // so only that substring is checked.
    struct Case {
        const char* text;
        const char* reason;
    } const cases[] = {
        {"<food uid=\"01001\" name=\"x\">", "not well-formed XML"},
        {"", "not well-formed XML"},
        {"<recipe uid=\"1\" name=\"x\"/>", "root element is <recipe>"},
        {"<food name=\"x\"/>", "<food> has no uid"},
        {"<food uid=\"01001\"/>", "<food> has no name"},
        {"<food uid=\"01001\" name=\"x\"><measure amount=\"one\" name=\"cup\" grams=\"227\"/></food>", "<measure> needs"},
        {"<food uid=\"01001\" name=\"x\"><measure amount=\"1\" name=\"cup\"/></food>", "<measure> needs"},
        {"<food uid=\"01001\" name=\"x\"><nutrient amount=\"7x\" name=\"Energy\"/></food>", "<nutrient> needs"},
        {"<food uid=\"01001\" name=\"x\"><nutrient amount=\"7\"/></food>", "<nutrient> needs"},
        {"<food uid=\"01001\" name=\"x\"></food><food/>", "not well-formed XML"},
    };
    // A case that parses without throwing is reported as accepted; any exception other than
    // SourceError leaves the loop and fails the test.
    for (const Case& c : cases) {
        try {
            ParseFoodXml(c.text, "bad.xml");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SourceError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.starts_with("bad.xml: ")) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

// The folder name joins the process id with the test name, so two tests never share a folder.
class Sr24FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zelko-sr24-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Opening the stream truncates an existing file, so a second write replaces its contents.
    void write(const std::string& name, const std::string& text) { std::ofstream(m_dir / name) << text; }
    // Returns "no failure" when the folder reads cleanly, so a search for an expected message then
    // fails.
    std::string failure() {
        try {
            ReadSr24Folder(m_dir.string());
        } catch (const SourceError& e) {
            return e.what();
        }
        return "no failure";
    }
    fs::path m_dir;
};

// The files are written out of number order and beside a non-XML file; the callback must run once
// per food file, with done counting 1, 2 and total counting only the two .xml files.
TEST_F(Sr24FolderTest, ReadsFoodFilesInNumberOrderAndSkipsOthers) {
    write("02003.xml", R"(<food uid="02003" name="Basil, dried"/>)");
    write("01001.xml", kButter);
    write("foods.index", "01001|Butter, salted\n");
    std::size_t calls = 0;
    const auto foods = ReadSr24Folder(m_dir.string(), [&](std::size_t done, std::size_t total) {
        ++calls;
        EXPECT_EQ(total, 2u);
        EXPECT_EQ(done, calls);
    });
    ASSERT_EQ(foods.size(), 2u);
    EXPECT_EQ(foods[0].uid, "01001");
    EXPECT_EQ(foods[1].name, "Basil, dried");
    EXPECT_EQ(calls, 2u);
}

// The checks run in sequence over the same folder: first empty, then one file whose uid differs
// from its name, then that file rewritten with a matching uid but unclosed XML, then the folder
// removed.
TEST_F(Sr24FolderTest, MissingEmptyOrInconsistentSourcesFail) {
    EXPECT_NE(failure().find("holds no food files"), std::string::npos);
    write("01001.xml", R"(<food uid="01002" name="x"/>)");
    EXPECT_NE(failure().find("does not match the file name"), std::string::npos);
    write("01001.xml", R"(<food uid="01001" name="x">)");
    EXPECT_NE(failure().find("01001.xml: not well-formed XML"), std::string::npos);
    fs::remove_all(m_dir);
    EXPECT_NE(failure().find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace zelko::tools
