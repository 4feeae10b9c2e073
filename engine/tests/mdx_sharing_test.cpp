// Sharing one index: the semaphore file's counts and life, readers and writers excluding each
// other (with their time-out texts), the change counter that makes a reader re-read, and two
// programs, one changing the table while the other walks it in key order.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "engine/layers.h"
#include "engine/mdx_semaphore.h"
#include "helper/index_helper_commands.h"
#include "helper/index_helper_process.h"
#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

// Not a test of its own: the body of a helper run of this program (see IndexHelper).
TEST(MdxHelperProcess, RunsTheHelperCommands) {
    // Only a child run started by IndexHelper has this variable set. In an ordinary run of the
    // suite the test is skipped rather than failing.
    const char* commands = std::getenv(kHelperCommands);
    if (!commands) GTEST_SKIP() << "runs only as the index helper of another test";
    std::vector<std::string> args{"index_test_helper"};
    std::string all = commands;
    // Each command is followed by the 0x1F separator, and the loop takes only pieces that end in
    // one. For example, "use:x\x1fwalk\x1f" gives args {"index_test_helper", "use:x", "walk"}; a
    // last piece without a separator would be dropped.
    for (std::size_t at = 0, next; (next = all.find('\x1f', at)) != std::string::npos; at = next + 1)
        args.push_back(all.substr(at, next - at));
    // argv points into the strings held by args, so args must outlive the RunIndexHelper call. Its
    // first entry takes the program name's place, as in a real main.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // Answers go to the inherited descriptor kHelperAnswers, not to stdout, so the test
    // framework's own output cannot mix into them.
    FILE* out = ::fdopen(kHelperAnswers, "w");
    const int rc = RunIndexHelper(int(argv.size()), argv.data(), out);
    // _exit skips atexit handlers and static destructors, so every stdio stream is flushed first.
    // Without the flush, buffered answers would be lost.
    std::fflush(nullptr);
    ::_exit(rc);
}

// Fixture for the sharing tests: it builds a closed table of unique names and keeps every name now
// stored in m_names, so the expected key order can be derived from the set. It also reads the
// semaphore file's counters.
class MdxSharingTest : public MdxTest {
protected:
    void TearDown() override {
        // Two tests shorten the limits to (3, 30). Resetting them here, before the base teardown,
        // keeps that setting from carrying into the next test.
        mdx::SetSemaphoreLimitsForTesting(-1, -1);
        MdxTest::TearDown();
    }

    // A closed table with names k<5 digits> and its index; returns its file.
    std::string sharedTable(int records) {
        std::string file = path("shared.dbf");
        CreateDbf(file, {{"name", 'C', 12, 0}, {"count", 'N', 8, 0}});
        // The table is opened exclusive so the build needs no locks and leaves no semaphore file;
        // the last test of this group shows an exclusive table needs none.
        Use(file + " EXCLUSIVE");
        for (int i = 0; i < records; ++i) {
            ClearRecord();
            setC(1, newName());
            // The count field holds each record's creation order, 0 to records-1. The COUNT tag
            // and the Pack test rely on these values.
            setI(2, i);
            Append();
        }
        EXPECT_TRUE(MakeIndex({{"NAME", "name"}, {"COUNT", "count"}}));
        // Closing means each test opens the table again itself, usually shared.
        CloseAll();
        return file;
    }
    std::string newName() {
        for (;;) {
            // Names run from k10000 to k99999 and all have the same length, so the sorted set
            // matches the NAME tag's order. The loop retries until it finds a name not yet in
            // m_names.
            std::string name = "k" + std::to_string(10000 + m_random() % 90000);
            if (m_names.insert(name).second) return name;
        }
    }
    // The semaphore file's record: its first four bytes (the login slots follow).
    static std::vector<std::uint8_t> semaphoreRecord(const std::string& table) {
        // The bytes are cut or zero-padded to exactly four. The tests treat byte 0 as the programs
        // logged in, byte 1 as the readers inside, and byte 2 as the change counter.
        std::vector<std::uint8_t> bytes = readBytes(IndexSemaphoreFile(table));
        bytes.resize(4);
        return bytes;
    }

    // The fixed seed makes the names and the chosen records repeat from run to run.
    std::mt19937 m_random{5};
    std::set<std::string> m_names;
};

TEST_F(MdxSharingTest, TwoProgramsChangeAndWalkOneIndex) {
    const std::string file = sharedTable(300);
    // The helper runs in another process. Its "walked" lines, its summary, and its final listing
    // are what this test reads.
    IndexHelper reader({"use:" + file, "readuntil", "walk", "close"});
    Use(file);
    SetIndexTo();
    // Each round of changes starts when the other program has finished a walk, so that its next
    // walk runs while the changes are made.
    for (int round = 0; round < 25; ++round) {
        // rfind(prefix, 0) == 0 is a starts-with test. Waiting for one "walked" line per round
        // makes the rounds alternate with the helper's walks.
        ASSERT_EQ(reader.line().rfind("walked ", 0), 0u);
        // Each round appends 12 records under the append lock. After 25 rounds the table holds 300
        // + 25 * 12 = 600 records.
        ASSERT_TRUE(ALock());
        for (int i = 0; i < 12; ++i) {
            ClearRecord();
            setC(1, newName());
            setI(2, round);
            Append();
        }
        Unlock();
        // A record between 1 and RecCount() is renamed under its record lock. Its old name leaves
        // m_names, so the set keeps matching the table.
        Go(1 + m_random() % RecCount());
        ASSERT_TRUE(RLock());
        std::string old = getC(1);
        // Fields come back padded with blanks to 12 characters. Trimming them matches the set's
        // entries. An all-blank field gives npos, and npos + 1 wraps to 0, which erases the whole
        // string.
        old.erase(old.find_last_not_of(' ') + 1);
        m_names.erase(old);
        setC(1, newName());
        Replace();
        Unlock();
    }
    // The helper may still print "walked" lines after its input is closed. The loop below skips
    // them until the summary line arrives.
    reader.closeInput();
    std::string summary = reader.line();
    while (summary.rfind("walked ", 0) == 0) summary = reader.line();
    int walks = 0, bad = 0, reloads = 0;
    ASSERT_EQ(std::sscanf(summary.c_str(), "walks %d bad %d reloads %d", &walks, &bad, &reloads), 3) << summary;
    // There is at least one walk per round, because each round waited for one.
    EXPECT_GE(walks, 25);
    EXPECT_EQ(bad, 0) << "every walk of the other program rose strictly";
    EXPECT_GE(reloads, 1) << "the change counter made it re-read the tag headers";

    std::vector<std::string> theirs;
    // After the summary, the helper lists its own last walk as "name/recno" lines. The list stops
    // at "end", or at an empty line if its output ends.
    for (std::string l = reader.line(); l != "end" && !l.empty(); l = reader.line()) theirs.push_back(l);
    std::vector<std::string> ours;
    for (GoTop(); !dEOF(); Skip(1)) {
        std::string name = getC(1);
        name.erase(name.find_last_not_of(' ') + 1);
        // Our lines use the same "name/recno" form, so both walks compare as whole vectors.
        ours.push_back(name + "/" + std::to_string(RecNo()));
    }
    EXPECT_EQ(theirs, ours);
    // A std::set iterates in sorted order, which is the order the NAME tag should give.
    std::vector<std::string> expected(m_names.begin(), m_names.end());
    ASSERT_EQ(ours.size(), expected.size());
    for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i].substr(0, ours[i].find('/')), expected[i]);
    EXPECT_EQ(reader.finish(), 0);
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
    CloseAll();
    // The semaphore file is removed when the last program closes the table.
    EXPECT_FALSE(std::filesystem::exists(IndexSemaphoreFile(file))) << "no semaphore file once both closed";
}

TEST_F(MdxSharingTest, AnotherProgramsAppendsAppearInKeyOrder) {
    const std::string file = sharedTable(40);
    Use(file);
    SetIndexTo();
    // This area has read the index before the other program changes it.
    GoBottom();
    {
        // The helper is scoped so it has finished and closed before GoTop runs.
        IndexHelper writer({"use:" + file, "append:30:a", "close"});
        EXPECT_EQ(writer.line(), "appended");
        EXPECT_EQ(writer.finish(), 0);
    }
    GoTop();
    // The helper's names begin with 'a' and sort before every "k" name. So the first key is record
    // 41, the first of the 30 appended after the original 40.
    EXPECT_EQ(RecNo(), 41u) << "a0 comes first now";
    std::vector<std::uint32_t> all = order();
    EXPECT_EQ(all.size(), 70u);
    CloseAll();
    EXPECT_FALSE(std::filesystem::exists(IndexSemaphoreFile(file)));
}

TEST_F(MdxSharingTest, SemaphoreFileCountsProgramsAndGoesWithTheLast) {
    const std::string file = sharedTable(5);
    const std::string semaphore = IndexSemaphoreFile(file);
    // The semaphore file sits beside the table, with the table's name and the extension @S@.
    EXPECT_EQ(semaphore, path("shared.@S@"));
    Select(1);
    Use(file);
    SetIndexTo();
    // One area logged in. Nobody is reading and there have been no changes yet.
    EXPECT_EQ(semaphoreRecord(file), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    Select(2);
    // A second area in the same process logs in as a second program.
    Use(file + " ALIAS SECOND");
    SetIndexTo();
    EXPECT_EQ(semaphoreRecord(file)[0], 2);
    EXPECT_FALSE(EraseIndexSemaphore(file)) << "in use";

    Select(1);
    ASSERT_TRUE(ALock());
    ClearRecord();
    setC(1, "a");
    Append();
    Unlock();
    // Byte 2 counts changes, and the append took it from 0 to 1. Both areas stay logged in.
    EXPECT_EQ(semaphoreRecord(file), (std::vector<std::uint8_t>{2, 0, 1, 0})) << "one change, no reader";

    Select(2);
    const int reloads = mdx::ReloadCount();
    // Area 2 sees a change count that differs from the one it last read. It re-reads the tag
    // headers, which raises ReloadCount by one.
    GoTop();
    EXPECT_EQ(mdx::ReloadCount(), reloads + 1);
    // The name "a" sorts before every "k" name, so the appended record 6 comes first.
    EXPECT_EQ(RecNo(), 6u) << "the other area's new key, seen after re-reading";
    GoTop();
    EXPECT_EQ(mdx::ReloadCount(), reloads + 1) << "no change since";

    Select(1);
    CloseArea();
    // Closing an area lowers the login count. Only the last close deletes the file.
    EXPECT_EQ(semaphoreRecord(file)[0], 1);
    Select(2);
    CloseArea();
    EXPECT_FALSE(std::filesystem::exists(semaphore));

    Use(file + " EXCLUSIVE");
    SetIndexTo();
    EXPECT_FALSE(std::filesystem::exists(semaphore)) << "an exclusive table needs none";
}

TEST_F(MdxSharingTest, ReadersAndTheWriterWaitForEachOtherAndTimeOut) {
    const std::string file = sharedTable(5);
    const std::string semaphore = IndexSemaphoreFile(file);
    // The limits are shortened so the waits below end quickly. The messages keep their fixed "10
    // second" and "101 second" wording anyway.
    mdx::SetSemaphoreLimitsForTesting(3, 30);
    IndexLayer& hooks = *InstalledIndexLayer();
    Select(1);
    Use(file);
    SetIndexTo();
    Select(2);
    Use(file + " ALIAS SECOND");
    SetIndexTo();

    Select(1);
    // Area 1 takes the writer bracket, which also raises the reader byte to 1.
    hooks.IndexLockSemaphore(true);
    EXPECT_EQ(semaphoreRecord(file)[1], 1) << "the writer counts as a reader";
    Select(2);
    {
        // Under HaltOffGuard the error is recorded for LastErrorCode and LastErrorMessage instead
        // of being raised. Compare the next test, where GoTop throws.
        HaltOffGuard quiet;
        // GoTop in area 2 must enter as a reader. It waits for the writer until the limit passes,
        // then fails with 1202.
        GoTop();
        EXPECT_EQ(LastErrorCode(), 1202);
        EXPECT_EQ(LastErrorMessage(), "10 second timeout: Cannot lock index semaphore file: " + semaphore +
                                          " INCREAD\r\nPossible cause: Network lock limit exceeded\r\n Lock result code: 33");
    }
    Select(1);
    hooks.IndexLockSemaphore(false);
    // The reader count is back to 0, and the change counter rose to 1 for the writer bracket, even
    // though no key changed.
    EXPECT_EQ(semaphoreRecord(file), (std::vector<std::uint8_t>{2, 0, 1, 0}));

    Select(2);
    hooks.IndexReadSemaphore(true);
    hooks.IndexReadSemaphore(true);
    EXPECT_EQ(semaphoreRecord(file)[1], 1) << "nested brackets register once";
    Select(1);
    {
        HaltOffGuard quiet;
        // Now the writer waits for area 2's reader to leave. It times out with a different message
        // that names the file to delete.
        hooks.IndexLockSemaphore(true);
        EXPECT_EQ(LastErrorCode(), 1202);
        EXPECT_EQ(LastErrorMessage(), "101 second timeout, cannot read: " + semaphore +
                                          "\r\nPossible cause: Other user's program has terminated abnormally.\r\n"
                                          "Cure: Log all users of this application off the network,\r\nthen delete " +
                                          semaphore);
        hooks.IndexLockSemaphore(false);
    }
    Select(2);
    hooks.IndexReadSemaphore(false);
    hooks.IndexReadSemaphore(false);
    // Both DecReads are needed to bring the count to 0, matching the two IncReads.
    EXPECT_EQ(semaphoreRecord(file)[1], 0);
    {
        HaltOffGuard quiet;
        // A third DecRead has no IncRead to match and fails with 254. An unlock in area 1, which
        // now holds no lock, fails the same way with its own text.
        hooks.IndexReadSemaphore(false);
        EXPECT_EQ(LastErrorCode(), 254);
        EXPECT_EQ(LastErrorMessage(), "Unbalanced IncRead/DecRead for semaphore file: " + semaphore);
        hooks.IndexLockSemaphore(false);
        EXPECT_EQ(LastErrorMessage(), "Unbalanced Lock/Unlock for semaphore file: " + semaphore);
    }
}

TEST_F(MdxSharingTest, ARaisedTimeOutLeavesTheBracketsBalanced) {
    const std::string file = sharedTable(5);
    mdx::SetSemaphoreLimitsForTesting(3, 30);
    IndexLayer& hooks = *InstalledIndexLayer();
    Select(1);
    Use(file);
    SetIndexTo();
    Select(2);
    Use(file + " ALIAS SECOND");
    SetIndexTo();
    Select(1);
    hooks.IndexLockSemaphore(true);
    Select(2);
    // Without HaltOffGuard the time-out is raised as EVovuzError, and EngineStatus still holds
    // 1202.
    EXPECT_THROW(GoTop(), EVovuzError);
    EXPECT_EQ(EngineStatus, 1202);
    Select(1);
    hooks.IndexLockSemaphore(false);
    Select(2);
    hooks.IndexReadSemaphore(true);
    // A count of exactly 1 here shows the failed bracket in the GoTop above did not raise the
    // reader byte.
    EXPECT_EQ(semaphoreRecord(file)[1], 1) << "the failed bracket left no count behind";
    Select(1);
    // Area 2's reader is inside, so the writer's wait times out and throws.
    EXPECT_THROW(hooks.IndexLockSemaphore(true), EVovuzError);
    Select(2);
    hooks.IndexReadSemaphore(false);
    Select(1);
    hooks.IndexLockSemaphore(true);
    // The writer counts as one reader, as in the previous test.
    EXPECT_EQ(semaphoreRecord(file)[1], 1) << "the writer got in once the reader left";
    hooks.IndexLockSemaphore(false);
    EXPECT_EQ(semaphoreRecord(file)[1], 0);
}

TEST_F(MdxSharingTest, AReadOnlyTableReadsItsIndex) {
    const std::string file = sharedTable(30);
    // The override applies to the opens that follow until it is reset.
    Settings.OpenModeOverride = OpenMode::ReadOnlyShared();
    Use(file);
    SetIndexTo();
    EXPECT_EQ(order().size(), 30u);
    EXPECT_TRUE(FindExact(*m_names.begin()));
    Settings.OpenModeOverride.reset();
    CloseAll();
    // A read-only shared open also leaves no semaphore file behind once closed.
    EXPECT_FALSE(std::filesystem::exists(IndexSemaphoreFile(file)));
}

TEST_F(MdxSharingTest, RebuildingAnIndexInUseElsewhereNeedsTheTableAlone) {
    const std::string file = sharedTable(5);
    Select(1);
    Use(file);
    SetIndexTo();
    Select(2);
    Use(file + " ALIAS SECOND");
    {
        HaltOffGuard quiet;
        // Area 1 has the index open, so rebuilding it from area 2 fails with 225. The message
        // names the table and the MDX file.
        EXPECT_FALSE(MakeIndex({{"NAME", "name"}}));
        EXPECT_EQ(EngineStatus, 225);
        EXPECT_EQ(LastErrorMessage(), file + " MakeIndex(" + path("shared.MDX") + ")");
    }
    // After the failed rebuild the area still answers RecCount and can take the append lock.
    EXPECT_EQ(RecCount(), 5u) << "the table is back in shared use";
    EXPECT_TRUE(ALock());
    Unlock();
    Select(1);
    EXPECT_EQ(order().size(), 5u) << "the other area's index is untouched";
}

TEST_F(MdxSharingTest, PackOfASharedTableReopensItsIndexShared) {
    const std::string file = sharedTable(20);
    Select(1);
    Use(file);
    SetIndexTo();
    // COUNT is the second tag, so CurrentOrder() reports 2 after the pack.
    SetOrderToTag("COUNT");
    ASSERT_TRUE(FLock());
    // The file lock is held while records 3, 7 and 11 are deleted and the table is packed.
    for (std::uint32_t r : {3u, 7u, 11u}) {
        Go(r);
        DeleteRec();
    }
    ASSERT_TRUE(Pack());
    Unlock();
    EXPECT_EQ(CurrentOrder(), 2);
    // The pack rebuilds the index and logs this area in again, so the count is 1, not 0 or 2.
    EXPECT_EQ(semaphoreRecord(file)[0], 1) << "logged in again after the rebuild";
    Select(2);
    Use(file + " ALIAS SECOND");
    SetIndexTo();
    // 20 records less the 3 deleted leaves 17.
    EXPECT_EQ(order().size(), 17u);
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
}

}  // namespace
}  // namespace zelko::engine::test

namespace zelko::engine::test {
namespace {

// Range reads of one group of keys while the other program moves records between groups: the
// records in ten groups are named "g<group>-<5 digits>" and carry a count made from the name.
class RangeSharingTest : public MdxSharingTest {
protected:
    // Records are spread with i % 10, so 400 records give 40 per group and 60 give 6.
    std::string groupedTable(int records) {
        std::string file = path("groups.dbf");
        CreateDbf(file, {{"name", 'C', 12, 0}, {"count", 'N', 8, 0}});
        Use(file + " EXCLUSIVE");
        for (int i = 0; i < records; ++i) {
            ClearRecord();
            setName(groupName(i % 10));
            Append();
        }
        EXPECT_TRUE(MakeIndex({{"NAME", "name"}}));
        CloseAll();
        return file;
    }
    std::string groupName(int group) {
        for (;;) {
            // The group is one digit, so the prefix "g3" matches only names of group 3.
            std::string name = "g" + std::to_string(group) + "-" + std::to_string(10000 + m_random() % 90000);
            if (m_names.insert(name).second) return name;
        }
    }
    static void setName(const std::string& name) {
        setC(1, name);
        // The count is computed from the name. A record whose name and count were written by
        // different changes can then be told apart.
        setI(2, HelperCheck(name));
    }
    // Gives a random record a new name in a random group (under its record lock).
    void moveOne() {
        // The record is chosen at random from 1 to RecCount() and renamed under its record lock.
        Go(1 + m_random() % RecCount());
        ASSERT_TRUE(RLock());
        setName(groupName(int(m_random() % 10)));
        Replace();
        Unlock();
    }
    static std::vector<std::string> ourRange(const std::string& prefix) {
        std::vector<std::string> out;
        // Each record the range visits is collected as "name/recno", the same form the helper
        // prints.
        ReadKeyRange(prefix, false, [&] {
            out.push_back(HelperName() + "/" + std::to_string(RecNo()));
            return true;
        });
        return out;
    }
};

TEST_F(RangeSharingTest, NoRangeReadIsTornWhileAnotherProgramChangesKeys) {
    const std::string file = groupedTable(400);
    IndexHelper reader({"use:" + file, "ranges:g3:100000", "close"});
    Use(file);
    SetIndexTo();
    int changes = 0;
    // Changes go on until the helper's summary is waiting. The cap of 1,000,000 changes ends the
    // loop if no answer ever comes.
    while (!reader.answerWaiting() && changes < 1000000) {
        moveOne();
        // Some appends too, few enough that the group keeps its size.
        if (++changes % 50 == 0 && changes <= 2000) {
            ASSERT_TRUE(ALock());
            ClearRecord();
            setName(groupName(3));
            Append();
            Unlock();
        }
    }
    const std::string summary = reader.line();
    int ranges = 0, bad = 0;
    std::size_t visited = 0;
    ASSERT_EQ(std::sscanf(summary.c_str(), "ranges %d bad %d visited %zu", &ranges, &bad, &visited), 3) << summary;
    // The helper runs its full 100,000 range reads, the number given in its command.
    EXPECT_EQ(ranges, 100000);
    EXPECT_EQ(bad, 0) << "every range read held whole records of its group in rising order";
    // More than 20 changes show the reads overlapped real changes.
    EXPECT_GT(changes, 20) << "the keys changed while the reads ran";
    EXPECT_EQ(reader.finish(), 0);
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
}

TEST_F(RangeSharingTest, TheNextRangeReadSeesAnotherProgramsCommittedChange) {
    const std::string file = groupedTable(60);
    // The helper reads the range, waits for go(), then reads the range again.
    IndexHelper reader({"use:" + file, "range:g3", "go", "range:g3", "close"});
    Use(file);
    SetIndexTo();
    auto theirs = [&] {
        std::vector<std::string> lines;
        for (std::string l = reader.line(); l != "end" && !l.empty(); l = reader.line()) lines.push_back(l);
        return lines;
    };
    const std::vector<std::string> before = theirs();
    EXPECT_EQ(before, ourRange("g3"));
    // With 60 records, group 3 holds 6 names at first.
    EXPECT_EQ(before.size(), 6u);
    // One record into the group, one out of it, one new.
    ASSERT_TRUE(FLock());
    // Record 1 was made with i = 0, so it is in group 0 and moves into group 3. The record found
    // next leaves for group 4, and a new one joins. That is 6 + 1 - 1 + 1 = 7.
    Go(1);
    setName(groupName(3));
    Replace();
    ASSERT_TRUE(Find("g3"));
    setName(groupName(4));
    Replace();
    ClearRecord();
    setName(groupName(3));
    Append();
    Unlock();
    // The changes are done and unlocked before the helper starts its second read.
    reader.go();
    const std::vector<std::string> after = theirs();
    EXPECT_EQ(after, ourRange("g3"));
    EXPECT_NE(after, before);
    EXPECT_EQ(after.size(), 7u);
    EXPECT_EQ(reader.finish(), 0);
}

}  // namespace
}  // namespace zelko::engine::test
