// A save ended at any moment: a second program saves a changed 40-line day and the OS layer's
// fault hook ends it at its n-th write or sync, for every n until the save completes. After each
// end the next start (journal replay) shows the old day or the new one exactly, every other record
// is byte for byte what it was, and TAG1 lists exactly the records a scan finds, in key order.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "diary/diary_fields.h"
#include "diary/diary_repair.h"
#include "diary/save_journal.h"
#include "diary/tests/diary_fixture.h"
#include "diary/tests/kill_days.h"

#ifndef ZELKO_DIARY_SAVE_CHILD
#error "ZELKO_DIARY_SAVE_CHILD must name the kill test's second program"
#endif

namespace zelko::diary::test {
namespace {

namespace fs = std::filesystem;

class KillTest : public DiaryTest {
protected:
    // The pristine folder: other days (with memos) around the old version of the test day.
    void makePristine() {
        openTables();
        for (int d = 10; d < 20; ++d) {
            const std::string date = "202612" + std::to_string(d);
            if (date == kKillDate) continue;
            add({.date = date, .index = 1, .desc = "Other " + date, .cal = 10});
            add({.date = date, .index = 75, .desc = "Comment", .memo = "Comment of " + date});
        }
        add({.date = kKillDate, .index = 81, .desc = "Meal Note", .memo = "A note that stays"});
        LoadDay(tables(), kKillPerson, kKillDate, 0);
        const DayInputs old = FillKillDay(day(), false);
        SaveJournal journal(diary().DbfFileName());
        ASSERT_TRUE(SaveDay(tables(), journal, old).saved);
        m_day.reset();
        m_diary.reset();
    }

    // Raw records other than the test day's own (non-deleted), as a sorted list.
    std::vector<std::string> othersOf(const std::string& folder) {
        std::vector<std::string> out;
        for (const std::string& r : rawRecords(folder + "/diary.dbf")) {
            if (r[0] == '*') continue;
            const bool testDay = r.substr(4, 8) == kKillDate;
            const int index = std::atoi(r.substr(12, 3).c_str());
            if (!testDay || !IsOwnedIndex(index)) out.push_back(r);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The food line names of the test day as the folder's next start shows them, and its comment.
    std::pair<std::vector<std::string>, std::string> dayOf(const std::string& folder) {
        m_diary = datasets::tables::MakeDiaryTable(folder);
        m_day = datasets::tables::MakeDayTable();
        m_day->open();
        const StartupResult start = StartDiary(folder, diary(), [](std::string_view) { return false; }, "");
        EXPECT_FALSE(start.stop);
        const LoadedDay loaded = LoadDay(tables(), kKillPerson, kKillDate, 0);
        EXPECT_EQ(loaded.failure, "");
        std::vector<std::string> names;
        for (day().GoTop(); !day().dEOF(); day().Skip(1)) names.push_back(Trimmed(day().GetCField("desc")));
        std::sort(names.begin(), names.end());
        return {names, loaded.comment};
    }

    // TAG1 walks exactly the records a scan in record order finds, in key order.
    void expectIndexMatchesScan() {
        auto key = [&] {
            char k[32];
            std::snprintf(k, sizeof k, "%3d%s%2d%3d", diary().GetLongField("person"), diary().GetCField("date").c_str(),
                          diary().GetLongField("index"), diary().GetLongField("subindex"));
            return std::string(k);
        };
        std::vector<std::string> scanned, walked;
        diary().SetOrderTo(0);
        for (diary().GoTop(); !diary().dEOF(); diary().Skip(1)) scanned.push_back(key());
        diary().SetOrderTo(1);
        for (diary().GoTop(); !diary().dEOF(); diary().Skip(1)) walked.push_back(key());
        std::stable_sort(scanned.begin(), scanned.end());
        EXPECT_EQ(walked, scanned);
    }

    static std::vector<std::string> names(bool fresh) {
        std::vector<std::string> n;
        for (int i = 0; i < kKillLines; ++i) n.push_back(KillLineName(fresh, i));
        std::sort(n.begin(), n.end());
        return n;
    }
};

TEST_F(KillTest, ASaveEndedAtAnyWriteOrSyncLeavesTheOldDayOrTheNew) {
    makePristine();
    const std::string pristine = dir();
    const std::vector<std::string> others = othersOf(pristine);
    const fs::path work = m_dir.parent_path() / (m_dir.filename().string() + "-work");
    // Writes are tried at every fifth n here (about 90 ends); ZELKO_DIARY_KILL_STRIDE=1 tries
    // every one (scripts/diary_kill.sh). Syncs are few and always tried at every n.
    const char* strideText = std::getenv("ZELKO_DIARY_KILL_STRIDE");
    const int writeStride = strideText ? std::max(1, std::atoi(strideText)) : 5;
    for (const char* op : {"write", "sync"}) {
        const int stride = std::string(op) == "write" ? writeStride : 1;
        int ended = 0;
        for (int n = 1;; n += stride) {
            fs::remove_all(work);
            fs::create_directories(work);
            for (const auto& entry : fs::directory_iterator(pristine))
                if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
            const std::string rule = std::string(op) + ":" + std::to_string(n) + ":exit=77:diary";
            const std::string command = "ZELKO_FAULT='" + rule + "' '" ZELKO_DIARY_SAVE_CHILD "' '" + work.string() + "'";
            const int rc = std::system(command.c_str());
            const int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
            ASSERT_TRUE(status == 0 || status == 77) << rule << " status " << status;
            const auto [shown, comment] = dayOf(work.string());
            if (status == 0) {
                EXPECT_EQ(shown, names(true)) << "completed save";
                EXPECT_EQ(comment, KillComment(true));
            } else {
                ++ended;
                const bool fresh = shown == names(true);
                EXPECT_TRUE(fresh || shown == names(false)) << rule;
                EXPECT_EQ(comment, KillComment(fresh)) << rule;
            }
            expectIndexMatchesScan();
            m_day.reset();
            m_diary.reset();
            EXPECT_EQ(othersOf(work.string()), others) << rule;
            if (status == 0 || HasFailure()) break;
        }
        EXPECT_GT(ended, 0) << op;
        RecordProperty(std::string("ended_at_") + op, ended);
    }
    fs::remove_all(work);
}

TEST_F(KillTest, TwoProgramsSavingTwoDaysAtOnceLoseNeither) {
    makePristine();
    const std::vector<std::string> others = othersOf(dir());
    const std::string child = "'" ZELKO_DIARY_SAVE_CHILD "' '" + dir() + "' ";
    for (int round = 0; round < 3; ++round) {
        const int rc = std::system((child + "20261215 & " + child + "20261216 & wait").c_str());
        ASSERT_EQ(rc, 0);
        for (const char* date : {"20261215", "20261216"}) {
            m_diary = datasets::tables::MakeDiaryTable(dir());
            m_day = datasets::tables::MakeDayTable();
            m_diary->open();
            m_day->open();
            LoadDay(tables(), kKillPerson, date, 0);
            std::vector<std::string> shown;
            for (day().GoTop(); !day().dEOF(); day().Skip(1)) shown.push_back(Trimmed(day().GetCField("desc")));
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, names(true)) << date;
            expectIndexMatchesScan();
            m_day.reset();
            m_diary.reset();
        }
    }
    // The other days are as they were (the 16th's comment and line were replaced by the save).
    std::vector<std::string> after = othersOf(dir());
    auto notThe16th = [](const std::string& r) { return r.substr(4, 8) != "20261216"; };
    std::vector<std::string> expected;
    std::copy_if(others.begin(), others.end(), std::back_inserter(expected), notThe16th);
    std::vector<std::string> got;
    std::copy_if(after.begin(), after.end(), std::back_inserter(got), notThe16th);
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace zelko::diary::test
