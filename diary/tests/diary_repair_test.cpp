// The diary at start-up: repair of damaged records (control bytes are damage, accented letters
// are not), the repair question's answers, the two-step upgrade of older layouts with their
// memos, an upgrade cut short, and the empty diary's placeholder.
#include <gmock/gmock.h>

#include "diary/diary_fields.h"
#include "diary/diary_repair.h"
#include "diary/tests/diary_fixture.h"

namespace zelko::diary::test {
namespace {

// Support text handed to RepairDiary and StartDiary; when the diary cannot be read, the repair
// message is expected to end with exactly this text.
constexpr const char* kSupport = "the Zelko! issue tracker";

// Adds helpers to the diary fixture: one overwrites bytes of a record on disk, one lists a day's
// food names, and one checks whether a file exists in the test folder.
class DiaryRepairTest : public DiaryTest {
protected:
    // Overwrites bytes of record n's desc field (which starts at byte 17 of the record).
    void damage(int n, std::string_view bytes) {
        auto file = readBytes(path("diary.dbf"));
        // The dBase header keeps its own length at bytes 8-9 and the record length at bytes 10-11,
        // both little-endian. Record n, counting from 1, therefore starts at header + (n - 1) *
        // length.
        const int header = file[8] | (file[9] << 8), length = file[10] | (file[11] << 8);
        // The 1+3+8+3+2 = 17 skips the deletion flag and the fields before desc. With header 97
        // and length 100, record 2's desc starts at 97 + 100 + 17 = 214. Only the given bytes are
        // overwritten; the rest of desc keeps its old text.
        std::copy(bytes.begin(), bytes.end(), file.begin() + header + (n - 1) * length + 1 + 3 + 8 + 3 + 2);
        writeBytes(path("diary.dbf"), file);
    }
    std::vector<std::string> names(int person = 1) {
        std::vector<std::string> out;
        // Fills the day table with the person's lines for that date. The loop below then reads
        // them from the top in table order.
        LoadDay(tables(), person, "20261212", 0);
        for (day().GoTop(); !day().dEOF(); day().Skip(1)) out.push_back(Trimmed(day().GetCField("desc")));
        return out;
    }
    bool has(const std::string& file) { return std::filesystem::exists(path(file)); }
};

TEST_F(DiaryRepairTest, RepairDeletesRecordsWithControlBytesOnly) {
    openTables();
    add({.subindex = 1, .desc = "Plain", .cal = 1});
    add({.subindex = 2, .desc = "Nul here", .cal = 1});
    add({.subindex = 3, .desc = "Junk here", .cal = 1});
    add({.subindex = 4, .desc = "Caf\xE9 cr\xE8me \xFC", .cal = 1});
    add({.subindex = 5, .desc = "Two\r\nlines", .cal = 1});
    add({.subindex = 6, .desc = "Escape", .cal = 1});
    add({.index = 75, .desc = "Comment", .memo = "still here"});
    diary().close();
    // Building the string with an explicit length of 4 keeps the NUL byte, which a plain C string
    // literal would end at.
    damage(2, std::string("Nul\0", 4));
    damage(3, "\x01\x02");
    damage(6, "\x1B");

    // Records 2, 3 and 6 now hold NUL, 0x01/0x02 and ESC in desc, so they are expected to be
    // deleted. Record 4's accented bytes and record 5's CR LF stay, which gives a deleted count of
    // 3.
    const RepairResult repair = RepairDiary(dir(), kSupport);
    EXPECT_TRUE(repair.repaired);
    EXPECT_EQ(repair.deleted, 3);
    EXPECT_EQ(repair.message, "");
    EXPECT_FALSE(has("diary.MDX"));
    // Seven records were written and three deleted. Four records left in the file shows that the
    // deleted ones were removed by packing, not only flagged.
    EXPECT_EQ(rawRecords(path("diary.dbf")).size(), 4u);  // packed
    diary().open();
    // The index-75 comment record is not a food line, so only three names are listed, in their
    // original order.
    EXPECT_THAT(names(), ::testing::ElementsAre("Plain", "Caf\xE9 cr\xE8me \xFC", "Two\r\nlines"));
    // The comment's memo text still belongs to its record after the deletions and the pack.
    EXPECT_EQ(LoadDay(tables(), 1, "20261212", 0).comment, "still here");
}

TEST_F(DiaryRepairTest, ARepairThatCannotReadTheDiaryNamesTheSupportAddress) {
    // These four bytes are too short for a dBase header, so the repair cannot read the file.
    writeBytes(path("diary.dbf"), {0x03, 0x7E, 1, 1});
    const RepairResult repair = RepairDiary(dir(), kSupport);
    EXPECT_FALSE(repair.repaired);
    EXPECT_EQ(repair.message, "Sorry, unable to repair your Diary file.\nPlease contact Quillon Software at the Zelko! issue tracker");
    // Start-up stops after it rather than running on without a diary.
    m_diary = datasets::tables::MakeDiaryTable(dir());
    std::vector<std::string> asked;
    // The asker records each question and answers yes, so start-up goes on into the repair, which
    // fails.
    const StartupResult start = StartDiary(dir(), diary(), [&](std::string_view q) {
        asked.emplace_back(q);
        return true;
    }, kSupport);
    EXPECT_TRUE(start.stop);
    EXPECT_THAT(asked, ::testing::ElementsAre(std::string(kRepairQuestion)));
    // Start-up passes the failed repair's message on unchanged, and it is the only message.
    EXPECT_THAT(start.messages, ::testing::ElementsAre(repair.message));
}

TEST_F(DiaryRepairTest, NoToTheRepairQuestionStopsAndTouchesNothing) {
    openTables();
    add({.desc = "Keep me", .cal = 1});
    diary().close();
    auto bytes = readBytes(path("diary.dbf"));
    bytes[0] = 0x55;  // not a table any more: the diary cannot be opened
    writeBytes(path("diary.dbf"), bytes);

    // The asker answers no, so start-up stops with kCannotRunCorrupted and never tries a repair.
    const StartupResult no = StartDiary(dir(), diary(), [](std::string_view) { return false; }, kSupport);
    EXPECT_TRUE(no.stop);
    EXPECT_THAT(no.messages, ::testing::ElementsAre(std::string(kCannotRunCorrupted)));
    // The damaged file is left byte for byte as it was, and the table stays closed.
    EXPECT_EQ(readBytes(path("diary.dbf")), bytes);
    EXPECT_FALSE(diary().active());
}

// The oldest layout (count N 5 1, cal N 5 1, gl_index N 4 1) with memos becomes the current one
// once; the memos still belong to their records.
TEST_F(DiaryRepairTest, OldestLayoutIsUpgradedOnceWithItsMemos) {
    // Records are written through the older-layout table, then reopened below through the current
    // table so that the upgrade has something to convert.
    m_diary = datasets::tables::MakeDiaryRepairTable(dir());
    m_diary->open();
    m_day = datasets::tables::MakeDayTable();
    m_day->open();
    for (int d = 10; d < 14; ++d) {
        const std::string date = "202612" + std::to_string(d);
        // The values 1.5 and 80.5 fit the old one-decimal fields and must read back unchanged once
        // the fields are widened.
        add({.date = date, .index = 1, .desc = "Toast " + std::to_string(d), .count = 1.5, .cal = 80.5});
        add({.date = date, .index = 75, .desc = "Comment", .memo = "Comment of " + date});
        add({.date = date, .index = 81, .desc = "Meal Note", .memo = "Note of " + date});
    }
    m_diary->close();
    m_diary = datasets::tables::MakeDiaryTable(dir());
    ASSERT_EQ(OpenDiary(diary()), "");
    // A cal width of 5 after OpenDiary shows that opening alone did not convert the layout.
    ASSERT_EQ(diary().FieldLen(diary().FieldNo("cal")), 5);

    const UpgradeResult upgrade = UpgradeDiary(dir(), diary());
    EXPECT_EQ(upgrade.failure, "");
    // The oldest layout goes through both steps: first to the middle layout, then to the current
    // one.
    EXPECT_EQ(upgrade.steps, 2);
    ASSERT_TRUE(diary().active());
    EXPECT_EQ(diary().FieldLen(diary().FieldNo("cal")), 6);
    EXPECT_EQ(diary().FieldLen(diary().FieldNo("count")), 6);
    EXPECT_EQ(diary().FieldDec(diary().FieldNo("count")), 2);
    EXPECT_EQ(diary().FieldLen(diary().FieldNo("gl_index")), 5);
    for (int d = 10; d < 14; ++d) {
        const std::string date = "202612" + std::to_string(d);
        LoadedDay loaded = LoadDay(tables(), 1, date, 0);
        EXPECT_EQ(loaded.comment, "Comment of " + date);
        day().GoTop();
        EXPECT_EQ(Trimmed(day().GetCField("desc")), "Toast " + std::to_string(d));
        EXPECT_DOUBLE_EQ(day().GetRealField("count"), 1.5);
        EXPECT_DOUBLE_EQ(day().GetRealField("cal"), 80.5);
        // Order 1 is keyed by DayKey followed by the index, so appending "81" finds that date's
        // meal-note record.
        diary().SetOrderTo(1);
        ASSERT_TRUE(diary().Find(DayKey(1, date) + "81"));
        EXPECT_EQ(ReadComment(diary(), 100), "Note of " + date);
    }
    // No intermediate file or set-aside copy may remain. Both spellings of the memo extension are
    // checked because either one may have been written.
    for (const char* left : {"newstruc.dbf", "newstruc2.dbf", "diary-old.dbf", "diary-old.dbt", "diary-old.DBT"})
        EXPECT_FALSE(has(left)) << left;

    // The next start finds the current layout and changes nothing.
    diary().close();
    // Snapshot of the upgraded file, used to show that a second UpgradeDiary call rewrites
    // nothing.
    const auto after = readBytes(path("diary.dbf"));
    diary().open();
    EXPECT_EQ(UpgradeDiary(dir(), diary()).steps, 0);
    diary().close();
    EXPECT_EQ(readBytes(path("diary.dbf")), after);
}

TEST_F(DiaryRepairTest, TheMiddleLayoutTakesTheSecondStepOnly) {
    m_diary = std::make_unique<datasets::TTzDbf>("dbMiddle");
    m_diary->setDbfFileName(path("diary.dbf"));
    // Builds the middle layout directly, so only the second upgrade step should run.
    m_diary->DbfFields = datasets::tables::DiaryFields(5, 1);
    m_diary->open();
    m_day = datasets::tables::MakeDayTable();
    m_day->open();
    add({.index = 2, .desc = "Soup", .count = 2.5, .cal = 1234.5});
    add({.index = 75, .desc = "Comment", .memo = "middle"});
    m_diary->close();
    m_diary = datasets::tables::MakeDiaryTable(dir());
    ASSERT_EQ(OpenDiary(diary()), "");
    const UpgradeResult upgrade = UpgradeDiary(dir(), diary());
    EXPECT_EQ(upgrade.steps, 1);
    EXPECT_EQ(diary().FieldDec(diary().FieldNo("count")), 2);
    LoadedDay loaded = LoadDay(tables(), 1, "20261212", 0);
    EXPECT_EQ(loaded.comment, "middle");
    day().GoTop();
    EXPECT_DOUBLE_EQ(day().GetRealField("cal"), 1234.5);
    EXPECT_DOUBLE_EQ(day().GetRealField("count"), 2.5);
}

TEST_F(DiaryRepairTest, AnUpgradeCutShortIsPutBack) {
    openTables();
    add({.index = 75, .desc = "Comment", .memo = "kept aside"});
    diary().close();
    // The memo file's extension case depends on how the table wrote it, so both spellings are
    // probed.
    const std::string memo = std::filesystem::exists(path("diary.dbt")) ? "diary.dbt" : "diary.DBT";
    const std::string keptMemo = memo == "diary.dbt" ? "diary-old.dbt" : "diary-old.DBT";
    // The two renames leave the folder as an upgrade would after setting the originals aside and
    // before writing the new diary.
    std::filesystem::rename(path("diary.dbf"), path("diary-old.dbf"));
    std::filesystem::rename(path(memo), path(keptMemo));
    // The first call moves the set-aside files back and reports true. The second finds nothing to
    // restore and reports false.
    EXPECT_TRUE(RestoreInterruptedUpgrade(dir()));
    EXPECT_FALSE(RestoreInterruptedUpgrade(dir()));
    // After the restore, start-up goes ahead even though the asker says no, and the comment loads
    // from the restored memo.
    const StartupResult start = StartDiary(dir(), diary(), [](std::string_view) { return false; }, kSupport);
    EXPECT_FALSE(start.stop);
    EXPECT_EQ(LoadDay(tables(), 1, "20261212", 0).comment, "kept aside");
}

TEST_F(DiaryRepairTest, AnEmptyDiaryGetsOnePlaceholder) {
    openTables();
    // The first call adds a placeholder to the empty table. The second finds a record already
    // there and adds nothing.
    EXPECT_TRUE(EnsurePlaceholder(diary()));
    EXPECT_FALSE(EnsurePlaceholder(diary()));
    ASSERT_EQ(diary().RecCount(), 1u);
    diary().GoTop();
    // The placeholder holds person 0, an all-zero date and index 0.
    EXPECT_EQ(diary().GetLongField("person"), 0);
    EXPECT_EQ(diary().GetCField("date"), "00000000");
    EXPECT_EQ(diary().GetLongField("index"), 0);
}

}  // namespace
}  // namespace zelko::diary::test
