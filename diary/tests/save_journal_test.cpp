// The save journal: its bytes decode only when whole, a journal left by a program that ended
// mid-save completes the day (or is dropped when incomplete) before anything else is saved,
// and a journal whose program still lives is left alone.
#include <gmock/gmock.h>

#include "diary/diary_fields.h"
#include "diary/save_journal.h"
#include "diary/tests/diary_fixture.h"

namespace zelko::diary::test {
namespace {

// Tests the save journal at two levels. It first round-trips a sample DayImage through
// EncodeJournal and DecodeJournal, and checks that damaged bytes are refused. It then writes
// journal files beside diary.dbf and drives OrphanJournals, ReplayJournals or SaveDay, reading the
// day back through LoadDay and the diary table's cursor. A journal counts as left behind only when
// no lock is held on it, so one locked through a live OsFile is skipped. The sample holds a food
// record with non-ASCII text and a comment whose memo carries CR LF and a NUL.
DayImage SampleImage() {
    DayImage image;
    image.person = 3;
    image.date = "20261212";
    ImageRecord food;
    food.numbers = {{"person", 3}, {"index", 2}, {"subindex", 1}, {"count", 1.5}, {"cal", 210.3}};
    food.texts = {{"date", "20261212"}, {"desc", "Soup \xE9t\xE9"}, {"size", "1 cup"}};
    ImageRecord comment;
    comment.numbers = {{"person", 3}, {"index", 75}, {"subindex", 0}};
    comment.texts = {{"date", "20261212"}, {"desc", "Comment"}};
    // The explicit length keeps the NUL and the five bytes after it. From a plain literal the
    // string would stop at the NUL with 18 characters, so the memo would not test binary-safe
    // storage.
    comment.memo = std::string("Line one\r\nLine two\0three", 24);
    image.records = {food, comment};
    return image;
}

TEST(SaveJournalFormat, RoundTripsAndRefusesAnythingButAWholeJournal) {
    const DayImage image = SampleImage();
    const std::string bytes = EncodeJournal(image);
    ASSERT_EQ(DecodeJournal(bytes), image);
    // An image with no person, date or records must also survive the round trip unchanged.
    EXPECT_EQ(DecodeJournal(EncodeJournal(DayImage{})), DayImage{});

    // Each of these must be refused outright, never partly decoded: empty input, the four magic
    // bytes alone, a journal one byte short or cut inside its header, and a foreign signature in
    // place of the magic.
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"magic only", "ZJNL"},
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"cut in the header", bytes.substr(0, 10)},
        {"foreign", "PK\x03\x04" + bytes.substr(4)},
    };
    // Flipping bit 0x40 at offsets from the magic through the header and body to the last byte
    // shows that a single changed byte at each of these places makes the journal unreadable.
    for (std::size_t at : {std::size_t(4), std::size_t(9), std::size_t(17), std::size_t(30), bytes.size() - 1}) {
        std::string flipped = bytes;
        flipped[at] = char(flipped[at] ^ 0x40);
        damaged.emplace_back("byte " + std::to_string(at) + " changed", flipped);
    }
    for (const auto& [what, text] : damaged) EXPECT_FALSE(DecodeJournal(text)) << what;
    // A journal rewritten in place over a longer one: what follows it is not read.
    EXPECT_EQ(DecodeJournal(bytes + "the end of an earlier, longer journal"), image);
}

class SaveJournalTest : public DiaryTest {
protected:
    // The file is written in binary mode so the NUL and CR LF bytes reach disk unaltered. The
    // stream closes when the method returns, before the test reads the directory.
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    // Loads the day into the fixture's day view, walks it from the top, and collects each record's
    // trimmed desc. This shows which food records now stand for that person and date.
    std::vector<std::string> foodNames(int person, const char* date) {
        LoadDay(tables(), person, date, 0);
        std::vector<std::string> names;
        for (day().GoTop(); !day().dEOF(); day().Skip(1)) names.push_back(Trimmed(day().GetCField("desc")));
        return names;
    }
};

TEST_F(SaveJournalTest, AnEndedSavesJournalIsCompletedBeforeTheNextSave) {
    openTables();
    add({.person = 3, .index = 2, .desc = "Old soup", .cal = 100});
    add({.person = 3, .index = 2, .subindex = 2, .desc = "Old bread", .cal = 100});
    add({.person = 3, .index = 80, .desc = "Meal Note", .memo = "kept"});
    // A program ended after writing its journal (no lock on it any more).
    writeFile("diary.4242.jnl", EncodeJournal(SampleImage()));
    // Another program's journal, still locked: it is in the middle of its save.
    writeFile("diary.4343.jnl", EncodeJournal(DayImage{5, "20261212", {}}));
    // A second handle locks one byte far past the file's end. That lock is what marks this journal
    // as belonging to a program still saving, so OrphanJournals must leave it out.
    engine::OsFile living;
    ASSERT_EQ(living.open(path("diary.4343.jnl"), engine::OpenMode::Compatibility()), 0);
    ASSERT_EQ(living.lock(0x7FFFFFF0, 1), 0);

    EXPECT_THAT(OrphanJournals(path("diary.dbf"), ""), ::testing::ElementsAre(path("diary.4242.jnl")));
    // The replay runs under the diary table's file lock, which is taken here and released straight
    // after.
    ASSERT_TRUE(diary().FLock());
    const ReplayResult replay = ReplayJournals(diary());
    diary().UnLock();
    // Only the unlocked journal is counted. The locked one is neither replayed nor dropped, and it
    // stays on disk.
    EXPECT_EQ(replay.replayed, 1);
    EXPECT_EQ(replay.dropped, 0);
    EXPECT_FALSE(std::filesystem::exists(path("diary.4242.jnl")));
    EXPECT_TRUE(std::filesystem::exists(path("diary.4343.jnl")));

    // The old soup and bread are gone and the journal's soup stands. The comment memo comes back
    // with its NUL intact, and the index-80 note, which is not in the journal, is still found with
    // its memo.
    EXPECT_THAT(foodNames(3, "20261212"), ::testing::ElementsAre("Soup \xE9t\xE9"));
    LoadedDay loaded = LoadDay(tables(), 3, "20261212", 0);
    EXPECT_EQ(loaded.comment, std::string("Line one\r\nLine two\0three", 24));
    diary().SetOrderTo(1);
    ASSERT_TRUE(diary().Find(DayKey(3, "20261212") + "80"));
    EXPECT_EQ(ReadComment(diary(), 100), "kept");
}

TEST_F(SaveJournalTest, AnIncompleteJournalIsDroppedAndTheOldDayStands) {
    openTables();
    add({.person = 3, .index = 2, .desc = "Old soup", .cal = 100});
    const std::string bytes = EncodeJournal(SampleImage());
    // Only the first half of a valid journal is written, as if its program ended mid-write, so it
    // cannot decode.
    writeFile("diary.4242.jnl", bytes.substr(0, bytes.size() / 2));
    SaveJournal journal(path("diary.dbf"));
    DayInputs in;
    in.person = 1;
    in.date = "20261212";
    LoadDay(tables(), 1, in.date, 0);
    // SaveDay, here for person 1, meets the half journal first. It deletes the journal without
    // replaying it, so journalsReplayed stays 0 and person 3's old day is untouched.
    SaveResult saved = SaveDay(tables(), journal, in);
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.journalsReplayed, 0);
    EXPECT_FALSE(std::filesystem::exists(path("diary.4242.jnl")));
    EXPECT_THAT(foodNames(3, "20261212"), ::testing::ElementsAre("Old soup"));
}

TEST_F(SaveJournalTest, ASaveReplaysFirstAndLeavesNoJournalBehind) {
    openTables();
    writeFile("DIARY.77.JNL", EncodeJournal(SampleImage()));  // names match without regard to case
    // Constructing a SaveJournal gives this program its own journal file, whose path the directory
    // scan below expects to be the only one left.
    SaveJournal journal(path("diary.dbf"));
    DayInputs in;
    in.person = 3;
    in.date = "20261213";
    in.comment = "Next day";
    LoadDay(tables(), 3, in.date, 0);
    // Saving 20261213 first replays the upper-case orphan, which is why the day before now shows
    // the journal's soup.
    SaveResult saved = SaveDay(tables(), journal, in);
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(saved.journalsReplayed, 1);
    EXPECT_THAT(foodNames(3, "20261212"), ::testing::ElementsAre("Soup \xE9t\xE9"));
    // Only this program's own journal is left, empty; it goes with the program.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        // Both spellings of the extension are checked because the replayed orphan was named in
        // upper case.
        if (entry.path().extension() == ".jnl" || entry.path().extension() == ".JNL") {
            EXPECT_EQ(entry.path().string(), journal.path());
        }
    }
    EXPECT_EQ(readBytes(journal.path()).at(0), 0);  // marked finished
    { SaveJournal ended(path("diary.dbf")); }
    EXPECT_TRUE(std::filesystem::exists(journal.path()));  // still ours
}

TEST_F(SaveJournalTest, AnEmptyJournalLeftBehindIsRemovedQuietly) {
    openTables();
    writeFile("diary.99.jnl", "");
    // Zeroing the first four bytes of a valid journal gives the same leading zero that marks a
    // finished save. Like the empty file, it is deleted and counted neither as replayed nor as
    // dropped.
    writeFile("diary.98.jnl", std::string(4, '\0') + EncodeJournal(SampleImage()).substr(4));
    ASSERT_TRUE(diary().FLock());
    const ReplayResult replay = ReplayJournals(diary());
    diary().UnLock();
    EXPECT_EQ(replay.replayed + replay.dropped, 0);
    EXPECT_FALSE(std::filesystem::exists(path("diary.99.jnl")));
    EXPECT_FALSE(std::filesystem::exists(path("diary.98.jnl")));
}

}  // namespace
}  // namespace zelko::diary::test
