// The diary among other dBase programs: a day this program saved (food, exercise, personal
// values, its comment and a meal note in the memo file) reads the same in Python's dbfread and
// Perl's XBase, and an old-layout diary with memos written by XBase is upgraded and loaded here.
#include <gmock/gmock.h>

#include <cstdio>
#include <sys/wait.h>

#include "diary/diary_fields.h"
#include "diary/diary_repair.h"
#include "diary/save_journal.h"
#include "diary/tests/diary_fixture.h"
#include "engine/codepage.h"

#ifndef ZELKO_DIARY_INTEROP_DIR
#error "ZELKO_DIARY_INTEROP_DIR must name the folder of the interop scripts"
#endif

namespace zelko::diary::test {
namespace {

// Folder of the Python and Perl scripts that read and write diaries, fixed at build time by the
// macro.
const std::string kScripts = ZELKO_DIARY_INTEROP_DIR;

// Runs the command through the shell and returns only its standard output, unless the command
// redirects stderr itself. Status is -1 when popen fails or the child did not exit normally;
// otherwise it is the exit code.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int rc = ::pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Splits on LF only; any text after the last LF is dropped. For example, "a\nb" gives {"a"}, so
// script output must end its last line with a newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Two lowercase hex digits per byte, so text with tabs, CR LF or high bytes compares cleanly
// inside tab-separated script output. For example, "\xE9" gives "e9".
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The text as the diary's OEM file holds it.
std::string Oem(std::string text) {
    // Converts the bytes of the copy in place and returns that copy; the caller's string is
    // unchanged.
    engine::AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

// A zero exit status means the interpreter and module are present; all output is discarded.
bool Available(const std::string& command) {
    int status = 0;
    RunCommand(command + " >/dev/null 2>&1", &status);
    return status == 0;
}

class DiaryInteropTest : public DiaryTest {};

TEST_F(DiaryInteropTest, ASavedDayReadsTheSameInDbfreadAndXBase) {
    const bool dbfread = Available("/usr/bin/python3 -c 'import dbfread'");
    const bool xbase = Available("perl -MXBase -e1");
    // The test is skipped only when both readers are missing; each reader that is present is
    // checked on its own.
    if (!dbfread && !xbase) GTEST_SKIP() << "neither python3-dbfread nor libdbd-xbase-perl is installed";
    openTables();
    // The meal note is stored with its memo before the day is loaded, so the save must keep it.
    add({.index = 81, .desc = "Meal Note", .memo = "Lunch was late"});
    LoadDay(tables(), 1, "20261212", 0);
    f_UpdateVFile(day(), 1, 0, "Caf\xE9 au lait", "desc", 1, 1, "20261212");
    f_UpdateVFile(day(), 1, 1, "1.25", "count", 1, 1, "20261212");
    // Cal is given as 150 for count 1.25; the expected row holds 120.0, which is 150 / 1.25.
    f_UpdateVFile(day(), 1, 1, "150", "cal", 1.25, 1, "20261212");
    f_UpdateVFile(day(), 3, 0, "Soup", "desc", 1, 1, "20261212");
    DayInputs in;
    in.person = 1;
    in.date = "20261212";
    in.exercise = {{"Walking", "240", "30", "120"}};
    in.comment = "Felt fine.\r\nSlept well \xFC.";
    in.weight = "68.4";
    in.metabolism = "1850";
    SaveJournal journal(diary().DbfFileName());
    ASSERT_TRUE(SaveDay(tables(), journal, in).saved);
    diary().close();

    // Each row is person, date, index, subindex, hex desc, then three numbers and the hex memo.
    // The accented desc and the comment memo are expected in OEM form; plain ASCII text is
    // unchanged.
    const std::vector<std::string> expected = {
        "1\t20261212\t81\t1\t" + Hex("Meal Note") + "\t1.00\t0.0\t0.0\t" + Hex("Lunch was late"),
        "1\t20261212\t1\t1\t" + Hex(Oem("Caf\xE9 au lait")) + "\t1.25\t120.0\t0.0\t",
        "1\t20261212\t3\t1\t" + Hex("Soup") + "\t1.00\t0.0\t0.0\t",
        "1\t20261212\t10\t1\t" + Hex("Walking") + "\t30.00\t120.0\t0.0\t",
        "1\t20261212\t50\t0\t" + Hex("Personal Record") + "\t68.40\t0.0\t1850.0\t",
        "1\t20261212\t75\t0\t" + Hex("Comment") + "\t0.00\t0.0\t0.0\t" + Hex(Oem(in.comment)),
    };
    int status = 0;
    if (dbfread) {
        // Both paths are single-quoted for the shell, and stderr is merged so that a script
        // failure is visible in the assertion output.
        const std::string out = RunCommand("/usr/bin/python3 '" + kScripts + "/read_day_dbfread.py' '" + path("diary.dbf") + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(Lines(out), expected);
    }
    if (xbase) {
        const std::string out = RunCommand("perl '" + kScripts + "/read_day_xbase.pl' '" + path("diary.dbf") + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(Lines(out), expected);
    }
}

TEST_F(DiaryInteropTest, AnOldLayoutDiaryWrittenByXBaseIsUpgradedAndLoaded) {
    if (!Available("perl -MXBase -e1")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
    // Fields are separated by '|', with desc and memo in hex. Person 2's record must not show up
    // when person 1's day is loaded.
    const std::vector<std::string> records = {
        "1|20261212|1|4|" + Hex("Toast") + "|1.5|80.5|",
        "1|20261212|2|9|" + Hex("Soup") + "|2.0|210.0|",
        "1|20261212|75|0|" + Hex("Comment") + "|0|0|" + Hex("Written elsewhere\r\nwith two lines"),
        "1|20261212|82|0|" + Hex("Meal Note") + "|0|0|" + Hex("Dinner note"),
        "2|20261212|1|1|" + Hex("Other") + "|1|1|",
    };
    std::string command = "perl '" + kScripts + "/write_old_diary_xbase.pl' '" + path("diary.dbf") + "'";
    for (const std::string& r : records) command += " '" + r + "'";
    int status = 0;
    const std::string out = RunCommand(command + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;

    m_diary = datasets::tables::MakeDiaryTable(dir());
    m_day = datasets::tables::MakeDayTable();
    m_day->open();
    // The asker says no, yet start-up neither stops nor reports anything, so upgrading this diary
    // raises no repair question.
    const StartupResult start = StartDiary(dir(), diary(), [](std::string_view) { return false; }, "support");
    ASSERT_FALSE(start.stop);
    EXPECT_TRUE(start.messages.empty());
    EXPECT_EQ(diary().FieldLen(diary().FieldNo("cal")), 6);
    LoadedDay loaded = LoadDay(tables(), 1, "20261212", 0);
    EXPECT_EQ(loaded.comment, "Written elsewhere\r\nwith two lines");
    std::vector<std::string> foods;
    for (day().GoTop(); !day().dEOF(); day().Skip(1))
        foods.push_back(Trimmed(day().GetCField("desc")) + " " + ShortNumber(day().GetRealField("count"), 2) + " " +
                        ShortNumber(day().GetRealField("cal"), 1));
    // ShortNumber drops trailing zeros (2.0 becomes "2", 210.0 becomes "210"). The comment and the
    // meal note are not food lines, so they are absent here.
    EXPECT_THAT(foods, ::testing::ElementsAre("Toast 1.5 80.5", "Soup 2 210"));
    diary().SetOrderTo(1);
    // The meal note at index 82 is reached through order 1 and still carries its memo.
    ASSERT_TRUE(diary().Find(DayKey(1, "20261212") + "82"));
    EXPECT_EQ(ReadComment(diary(), 100), "Dinner note");
    diary().close();
    // XBase reads the upgraded diary with its memos.
    const std::string after = RunCommand("perl '" + kScripts + "/read_day_xbase.pl' '" + path("diary.dbf") + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << after;
    // All five records remain readable by XBase after the upgrade, and the comment is the third
    // line of its output.
    EXPECT_EQ(Lines(after).size(), 5u);
    EXPECT_EQ(Lines(after)[2], "1\t20261212\t75\t0\t" + Hex("Comment") + "\t0.00\t0.0\t0.0\t" +
                                   Hex("Written elsewhere\r\nwith two lines"));
}

}  // namespace
}  // namespace zelko::diary::test
