// The settings store over LocalReg.ini: values, window placements and the page index text.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"

namespace zelko::platform {
namespace {
namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX in place, so the buffer must be writable and it then holds the
    // created folder's name.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zelko-store-XXXXXX").string();
        // A null return means no folder was made; ASSERT stops the test before anything writes
        // into m_folder.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
    }
    void TearDown() override {
        // A test that fails between installing and clearing the fault hook would otherwise leave
        // it active for every later test.
        platform::SetAtomicWriteFaultHookForTesting(nullptr);
        std::error_code ec;
        // Removal errors go to ec and are ignored, so cleanup never throws or fails the test.
        fs::remove_all(m_folder, ec);
    }
    void writeFile(const std::string& text) {
        // Binary mode writes the text's bytes, line ends included, exactly as the test gives them.
        std::ofstream(m_folder + "/LocalReg.ini", std::ios::binary) << text;
    }
    std::string readFile() {
        std::ifstream in(m_folder + "/LocalReg.ini", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string m_folder;
};

TEST_F(StoreTest, MissingFileReadsEmptyAndWritesCreateIt) {
    AppSettingsStore store(m_folder);
    EXPECT_EQ(store.path(), m_folder + "/LocalReg.ini");
    EXPECT_EQ(store.read("LastUser"), "");
    EXPECT_EQ(store.restoreWindowPlacement("wMain"), std::nullopt);

    // The first write creates the file, so the missing-file case must not fail.
    ASSERT_TRUE(store.write({{"LastUser", "user002"}, {"LastTab", "3"}}).ok());
    EXPECT_EQ(store.read("LastUser"), "user002");
    EXPECT_EQ(store.read("lasttab"), "3");  // names match without regard to case
    // A new file gets a [settings] section with CR LF line ends and the keys in the order passed.
    EXPECT_EQ(readFile(), "[settings]\r\nLastUser=user002\r\nLastTab=3\r\n");
}

TEST_F(StoreTest, WritesKeepEverythingElseInTheFile) {
    writeFile("; kept\n[settings]\nlastuser=user001\nWizardDone=Y\n[other]\nx=1\n");
    AppSettingsStore store(m_folder);
    ASSERT_TRUE(store.write({{"LastUser", "user004"}, {"LastTab", "1"}}).ok());
    // The test expects the existing key to keep its stored spelling "lastuser", the new key to
    // follow the section's last line before [other], and the file's LF line ends to stay.
    EXPECT_EQ(readFile(), "; kept\n[settings]\nlastuser=user004\nWizardDone=Y\nLastTab=1\n[other]\nx=1\n");
}

TEST_F(StoreTest, PlacementRoundTripAndTheRestoreRule) {
    AppSettingsStore store(m_folder);
    ASSERT_TRUE(store.saveWindowPlacement("wMain", {40, 30, 800, 600}).ok());
    const auto p = store.restoreWindowPlacement("wMain");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 40);
    EXPECT_EQ(p->y, 30);
    EXPECT_EQ(p->width, 800);
    EXPECT_EQ(p->height, 600);
    // A placement is stored in [windows] as four keys named after the window with _X, _Y, _W and
    // _H suffixes.
    EXPECT_NE(readFile().find("[windows]\r\nwMain_X=40\r\nwMain_Y=30\r\nwMain_W=800\r\nwMain_H=600"),
              std::string::npos);
    EXPECT_EQ(store.restoreWindowPosition("wMain"), std::make_pair(40, 30));
    EXPECT_EQ(store.restoreWindowPlacement("wDietDetails"), std::nullopt);

    // Restored only when both X and Y are non-zero; a size of 0 (or text) is not applied.
    const struct {
        const char* windows;
        bool restored;
        std::optional<int> width;
    } cases[] = {
        {"wMain_X=0\nwMain_Y=30\nwMain_W=800\nwMain_H=600\n", false, {}},
        {"wMain_X=40\nwMain_Y=0\n", false, {}},
        {"wMain_X=abc\nwMain_Y=5\n", false, {}},
        {"wMain_X=-20\nwMain_Y=5\nwMain_W=0\nwMain_H=0\n", true, {}},
        {"wMain_X=7\nwMain_Y=5\nwMain_W=12abc\n", true, 12},
    };
    for (const auto& c : cases) {
        // Each row replaces the whole file, so the previous row's keys are gone.
        writeFile(std::string("[windows]\n") + c.windows);
        const auto restored = store.restoreWindowPlacement("wMain");
        EXPECT_EQ(restored.has_value(), c.restored) << c.windows;
        if (restored) {
            EXPECT_EQ(restored->width, c.width) << c.windows;
            // No row stores a non-zero H, so height stays empty in every restored case.
            EXPECT_EQ(restored->height, std::nullopt) << c.windows;
        }
    }
}

TEST_F(StoreTest, FailedWritesLeaveTheFileAndSayWhy) {
    writeFile("[settings]\nLastUser=user001\n");
    AppSettingsStore store(m_folder);
    // The hook returns an errno value for the step it fails and 0 to let a step proceed. Only the
    // rename is refused, so the new contents are written but never take the file's place.
    platform::SetAtomicWriteFaultHookForTesting([](platform::AtomicWriteStep step) {
        return step == platform::AtomicWriteStep::Rename ? EACCES : 0;
    });
    const platform::IoResult result = store.write("LastUser", "user009");
    EXPECT_FALSE(result.ok());
    // The failure message must name the file so the user can tell which one could not be saved.
    EXPECT_NE(result.message.find("LocalReg.ini"), std::string::npos) << result.message;
    EXPECT_FALSE(store.saveWindowPlacement("wMain", {1, 2, 3, 4}).ok());
    platform::SetAtomicWriteFaultHookForTesting(nullptr);
    // After the hook is cleared, the file still holds its first bytes; neither failed write
    // replaced it.
    EXPECT_EQ(readFile(), "[settings]\nLastUser=user001\n");

    // A name the file cannot hold is refused, not half written.
    EXPECT_FALSE(store.write("Last\nUser", "x").ok());
    EXPECT_EQ(readFile(), "[settings]\nLastUser=user001\n");
}

TEST(PageIndexFromText, ReadsDecimalIndexesOfExistingPages) {
    const struct {
        const char* text;
        int page;
    } cases[] = {{"0", 0},  {"3", 3}, {" 2 ", 2}, {"+1", 1},  {"", 0},    {"x", 0},
                 {"2x", 0}, {"4", 0}, {"-1", 0},  {"999", 0}, {"1.0", 0}, {"99999999999999", 0}};
    // With a page count of 4, only whole decimal indexes 0 to 3 are kept; "4", negatives,
    // fractions, trailing text and overflowing digits all give 0. Surrounding blanks and a leading
    // '+' are accepted.
    for (const auto& c : cases) EXPECT_EQ(PageIndexFromText(c.text, 4), c.page) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zelko::platform
