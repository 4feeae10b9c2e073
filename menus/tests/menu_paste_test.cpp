// Pasting a menu into the diary: the target days' food lines and meal notes become the menu
// day's, every other record of those days and every other day stays; kinds that are no part
// of a menu day are not carried; a paste onto menu days ends on 31 January; python's dbfread
// reads the pasted diary.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "diary/diary_fields.h"
#include "diary/tests/diary_fixture.h"
#include "menus/meal_notes.h"
#include "menus/menu_paste.h"
#include "menus/menu_store.h"

namespace zelko::menus {
namespace {

using diary::test::DiaryTest;
using diary::test::Rec;

// Each test gets a diary with its tables open. Menu records are added under person 999 with
// MenuDate dates. Diary days are added without a person and read back with dump(1), so they belong
// to person 1.
class MenuPasteTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        // Opened after the base SetUp, so that diary() can be filled and read in every test.
        openTables();
    }
    // Menu 1 of seven days: day d has breakfast "Oats d" twice (stored as subindex 3 and 7) and
    // lunch "Soup d"; day 2 a lunch note; day 7 only a dinner note. Kinds no menu day holds
    // (5, 8, 86) and a February date are there too and must never be pasted.
    void addWeekMenu() {
        // The name record is kind 50, subindex 1, on the menu's first day. MenuName reads "Week"
        // from it at the end of the first test.
        add({.person = 999, .date = MenuDate(1, 1), .index = 50, .subindex = 1, .desc = "Week"});
        for (int d = 1; d <= 6; ++d) {
            const std::string date = MenuDate(1, d), n = std::to_string(d);
            // Food lines are stored at subindex 3 and 7, and PastedDay expects them back as 1/1
            // and 1/2. So a paste renumbers each meal's lines from 1 in key order.
            add({.person = 999, .date = date, .index = 1, .subindex = 3, .desc = "Oats " + n, .count = 1.5, .cal = 150});
            add({.person = 999, .date = date, .index = 1, .subindex = 7, .desc = "Milk " + n, .cal = 60});
            // The size text "1 bowl" is carried as it is and shows between cal and sodium in dump.
            add({.person = 999, .date = date, .index = 2, .subindex = 1, .desc = "Soup " + n, .size = "1 bowl"});
        }
        // A kind-81 note reads back as meal 1 through ReadMealNote. Pasted, it lands on the second
        // target day together with that day's food.
        add({.person = 999, .date = MenuDate(1, 2), .index = 81, .desc = "Meal Note", .memo = "Menu lunch note"});
        // Day 7 has no food. Pasting it clears the target day's toast and breakfast note and
        // leaves only the dinner note, which is why PastedDay gives day 7 no food lines.
        add({.person = 999, .date = MenuDate(1, 7), .index = 82, .desc = "Meal Note", .memo = "Light dinner"});
        add({.person = 999, .date = MenuDate(1, 3), .index = 5, .desc = "Hidden kind"});
        add({.person = 999, .date = MenuDate(1, 3), .index = 8, .desc = "Other kind"});
        add({.person = 999, .date = MenuDate(1, 6), .index = 86, .desc = "Meal Note", .memo = "spills over"});
        // MenuOfDate gives 0 for a February date, so this record belongs to no menu day and must
        // not reach any target.
        add({.person = 999, .date = "19010205", .index = 1, .desc = "February"});
    }
    // Days 1-8 of December for person 1, each with a breakfast, a breakfast note, exercise, a
    // comment and personal values.
    void addDays() {
        // Eight days against a seven-day menu, so the last one shows where the paste stops.
        for (int d = 1; d <= 8; ++d) {
            // Zero-pads the day: d = 3 gives "20261203". Months and days above 9 are never built
            // here.
            const std::string date = "202612" + std::string(d < 10 ? "0" : "") + std::to_string(d);
            // Three toast lines per day, all replaced by the menu's food lines.
            for (int s = 1; s <= 3; ++s) add({.date = date, .index = 1, .subindex = s, .desc = "Toast", .cal = 80});
            // This kind-80 note is gone after a paste even on days whose menu day has no breakfast
            // note. A paste clears all of the day's meal notes, not only the ones it brings.
            add({.date = date, .index = 80, .desc = "Meal Note", .memo = "Old breakfast note"});
            add({.date = date, .index = 10, .desc = "Walking", .count = 30, .cal = 120, .size = "240"});
            add({.date = date, .index = 50, .subindex = 0, .desc = "Personal Record", .count = 68.4, .cal = 81, .sodium = 1850});
            add({.date = date, .index = 75, .subindex = 0, .desc = "Comment", .memo = "Day comment"});
        }
    }
    // The person's records in key order: "date index/subindex desc count cal size sodium [memo]".
    std::vector<std::string> dump(int person) {
        std::vector<std::string> out;
        // Key order, so lines come out by date, then index, then subindex. PastedDay and
        // KeptRecords are written in that order.
        diary().SetOrderTo(1);
        for (diary().GoTop(); !diary().dEOF(); diary().Skip(1)) {
            // Records of other people, including the menu's own person 999, are skipped rather
            // than filtered by the index.
            if (diary().GetLongField("person") != person) continue;
            // ShortNumber drops trailing zeros: 1.5 stays "1.5" and 30 becomes "30". An empty size
            // leaves two spaces, as in "150  0".
            std::string line = diary().GetCField("date") + " " + std::to_string(diary().GetLongField("index")) + "/" +
                               std::to_string(diary().GetLongField("subindex")) + " " +
                               diary::Trimmed(diary().GetCField("desc")) + " " +
                               diary::ShortNumber(diary().GetRealField("count"), 2) + " " +
                               diary::ShortNumber(diary().GetRealField("cal"), 1) + " " +
                               diary::Trimmed(diary().GetCField("size")) + " " +
                               diary::ShortNumber(diary().GetRealField("sodium"), 1);
            const std::string memo = diary::ReadComment(diary(), 4000);
            // Only records with memo text get the bracketed part, so food and exercise lines end
            // at sodium.
            if (!memo.empty()) line += " [" + memo + "]";
            out.push_back(line);
        }
        return out;
    }
    // Matches by prefix, so "190202" collects every February day of that year and a full date
    // collects one day.
    static std::vector<std::string> onDate(const std::vector<std::string>& lines, const std::string& date) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.starts_with(date)) out.push_back(line);
        return out;
    }
};

// What a day of December keeps whatever is pasted onto it.
std::vector<std::string> KeptRecords(const std::string& date) {
    // These three lines must appear unchanged on every target day: exercise, personal values and
    // the day comment are never touched by a paste.
    return {date + " 10/1 Walking 30 120 240 0", date + " 50/0 Personal Record 68.4 81  1850",
            date + " 75/0 Comment 1 0  0 [Day comment]"};
}

// The expected lines of December day d after pasting menu day d. Food comes first (indexes 1 and
// 2), then the kept records, then notes of kind 81 or 82, matching dump's key order.
std::vector<std::string> PastedDay(int d, const std::string& date) {
    const std::string n = std::to_string(d);
    std::vector<std::string> lines;
    // Only menu days 1 to 6 hold food; day 7 holds only its dinner note.
    if (d <= 6)
        lines = {date + " 1/1 Oats " + n + " 1.5 150  0", date + " 1/2 Milk " + n + " 1 60  0",
                 date + " 2/1 Soup " + n + " 1 0 1 bowl 0"};
    lines.push_back(date + " 10/1 Walking 30 120 240 0");
    lines.push_back(date + " 50/0 Personal Record 68.4 81  1850");
    lines.push_back(date + " 75/0 Comment 1 0  0 [Day comment]");
    if (d == 2) lines.push_back(date + " 81/0 Meal Note 0 0  0 [Menu lunch note]");
    if (d == 7) lines.push_back(date + " 82/0 Meal Note 0 0  0 [Light dinner]");
    return lines;
}

TEST_F(MenuPasteTest, AllDaysReplaceFoodAndNotesOnlyAndStopAtTheMenusLastDay) {
    addWeekMenu();
    addDays();
    const std::vector<std::string> before = dump(1);
    // Arguments: menu 1, menu day 0 for the whole menu, target person 1, first target date. Day 7
    // is the menu's last day with records, so seven days are pasted and December 8 stays as
    // before.
    const PasteResult pasted = PasteMenu(diary(), 1, 0, 1, "20261201");
    EXPECT_EQ(pasted.failure, "");
    EXPECT_EQ(pasted.daysPasted, 7);
    const std::vector<std::string> after = dump(1);
    for (int d = 1; d <= 7; ++d) {
        // Builds "2026120d", valid only for single-digit days.
        const std::string date = "2026120" + std::to_string(d);
        EXPECT_EQ(onDate(after, date), PastedDay(d, date)) << date;
    }
    EXPECT_EQ(onDate(after, "20261208"), onDate(before, "20261208"));

    // Pasting again gives the same days, on the same number of records.
    const std::uint32_t records = diary().RecCount();
    ASSERT_EQ(PasteMenu(diary(), 1, 0, 1, "20261201").failure, "");
    EXPECT_EQ(dump(1), after);
    EXPECT_EQ(diary().RecCount(), records);
    // The menu itself is unchanged.
    EXPECT_EQ(MenuName(diary(), 1), "Week");
    EXPECT_EQ(ReadMealNote(diary(), 999, MenuDate(1, 2), 1).text, "Menu lunch note");
}

TEST_F(MenuPasteTest, OneDayRenumbersItsLinesAndLeavesTheNeighbours) {
    addWeekMenu();
    addDays();
    const std::vector<std::string> before = dump(1);
    // Menu day 2 alone, pasted onto December 3. Its lines take the third's key positions, and its
    // lunch note replaces the third's breakfast note.
    const PasteResult pasted = PasteMenu(diary(), 1, 2, 1, "20261203");
    EXPECT_EQ(pasted.daysPasted, 1);
    const std::vector<std::string> after = dump(1);
    EXPECT_EQ(onDate(after, "20261203"), (std::vector<std::string>{
                                              "20261203 1/1 Oats 2 1.5 150  0", "20261203 1/2 Milk 2 1 60  0",
                                              "20261203 2/1 Soup 2 1 0 1 bowl 0", KeptRecords("20261203")[0],
                                              KeptRecords("20261203")[1], KeptRecords("20261203")[2],
                                              "20261203 81/0 Meal Note 0 0  0 [Menu lunch note]"}));
    // The days on either side keep exactly what they had.
    for (const char* date : {"20261202", "20261204"}) EXPECT_EQ(onDate(after, date), onDate(before, date));
}

TEST_F(MenuPasteTest, OntoMenuDaysStopsAtTheThirtyFirst) {
    addWeekMenu();
    // Menu 2 gets a name record so its January days exist as a target.
    add({.person = 999, .date = MenuDate(2, 1), .index = 50, .subindex = 1, .desc = "Target"});
    // Starts on the 28th of menu 2's month: days 28, 29, 30 and 31 take menu days 1 to 4, and the
    // remaining three are dropped.
    const PasteResult pasted = PasteMenu(diary(), 1, 0, 999, MenuDate(2, 28));
    EXPECT_EQ(pasted.daysPasted, 4);
    const std::vector<std::string> menuDays = dump(999);
    // The 31st receives menu day 4: Oats 4, Milk 4 and Soup 4, with no note.
    EXPECT_EQ(onDate(menuDays, "19020131").size(), 3u);
    // Nothing spills past the 31st into February of menu 2's year.
    EXPECT_TRUE(onDate(menuDays, "190202").empty());
}

TEST_F(MenuPasteTest, AnEmptyMenuOrABadDayPastesNothing) {
    // A menu holding only its name record has no days to paste.
    add({.person = 999, .date = MenuDate(1, 1), .index = 50, .subindex = 1, .desc = "Empty"});
    addDays();
    const std::vector<std::string> before = dump(1);
    EXPECT_EQ(PasteMenu(diary(), 1, 0, 1, "20261201").daysPasted, 0);
    EXPECT_EQ(dump(1), before);
    // Menu 1 exists here, so each failure comes from the other value. The cases are menu 0, menu
    // 91 above the 90 allowed, day 32, month 13, and a seven-character date.
    for (auto [menu, day, date] : {std::tuple{0, 1, "20261201"}, {91, 1, "20261201"}, {1, 32, "20261201"},
                                   {1, 1, "20261301"}, {1, 1, "2026121"}})
        EXPECT_NE(PasteMenu(diary(), menu, day, 1, date).failure, "") << menu << " " << day << " " << date;
    EXPECT_EQ(dump(1), before);
}

// Returns the command's standard output and sets *status to its exit code, or to -1 when it did
// not exit normally. *status is set only if popen succeeds.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Reads in 4 KiB pieces until fread returns 0 at end of output.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int rc = ::pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Two lowercase hex digits per byte, high nibble first. Byte 0xE9 gives "e9", and the string
// doubles in length.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Taken as unsigned char so that bytes from 0x80 up index the digit table with 8 to 15, not a
    // negative value.
    for (unsigned char c : bytes) (out += digits[c >> 4]) += digits[c & 15];
    return out;
}

TEST_F(MenuPasteTest, DbfreadReadsThePastedDiary) {
    int status = 0;
    // Skips instead of failing when the python module cannot be imported.
    RunCommand("/usr/bin/python3 -c 'import dbfread' 2>/dev/null", &status);
    if (status != 0) GTEST_SKIP() << "python3-dbfread is not installed";
    addWeekMenu();
    addDays();
    ASSERT_EQ(PasteMenu(diary(), 1, 0, 1, "20261201").failure, "");
    // Closed first so that everything PasteMenu wrote is in the file the script opens.
    diary().close();
    // stderr is merged into the output, so a failing script's message is printed by the status
    // assertion.
    const std::string out = RunCommand("/usr/bin/python3 '" + std::string(ZELKO_DIARY_INTEROP_DIR) +
                                           "/read_day_dbfread.py' '" + path("diary.dbf") + "' 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << out;
    std::vector<std::string> day2;
    std::size_t start = 0;
    // Splits the output at newlines. A last line without a newline is never examined.
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        if (out.compare(start, 11, "1\t20261202\t") == 0) day2.push_back(out.substr(start, end - start));
    // Plain string sort, so index "10" sorts before "2". The expected list follows that order,
    // with the kind-81 note last.
    std::sort(day2.begin(), day2.end());
    // dbfread 2.0 reads 8 bytes past a dBase IV memo's text; a memo rewritten in its old block
    // shows the old text's tail there, so only the memo's own length is compared.
    ASSERT_EQ(day2.size(), 7u);
    // Fifteen characters give thirty hex digits: the length of the memo field that is compared.
    const std::string note = Hex("Menu lunch note");
    // Ensures the line is at least that long, so that the resize below cuts rather than pads.
    ASSERT_TRUE(day2[6].size() >= day2[6].rfind('\t') + 1 + note.size());
    day2[6].resize(day2[6].rfind('\t') + 1 + note.size());
    EXPECT_EQ(day2, (std::vector<std::string>{
                        "1\t20261202\t1\t1\t" + Hex("Oats 2") + "\t1.50\t150.0\t0.0\t",
                        "1\t20261202\t1\t2\t" + Hex("Milk 2") + "\t1.00\t60.0\t0.0\t",
                        "1\t20261202\t10\t1\t" + Hex("Walking") + "\t30.00\t120.0\t0.0\t",
                        "1\t20261202\t2\t1\t" + Hex("Soup 2") + "\t1.00\t0.0\t0.0\t",
                        "1\t20261202\t50\t0\t" + Hex("Personal Record") + "\t68.40\t81.0\t1850.0\t",
                        "1\t20261202\t75\t0\t" + Hex("Comment") + "\t1.00\t0.0\t0.0\t" + Hex("Day comment"),
                        "1\t20261202\t81\t0\t" + Hex("Meal Note") + "\t0.00\t0.0\t0.0\t" + Hex("Menu lunch note"),
                    }));
}

}  // namespace
}  // namespace zelko::menus
