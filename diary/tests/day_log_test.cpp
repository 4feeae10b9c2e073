// Loading and saving a day: renumbering, skipped lines, exercise, personal values and comment
// as the window shows them; saves that keep other kinds and other days byte for byte, reuse
// the day's own records and refuse values too wide for their fields.
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "diary/diary_fields.h"
#include "diary/save_journal.h"
#include "diary/tests/diary_fixture.h"

namespace zelko::diary::test {
namespace {

using ::testing::ElementsAre;

// The day each test loads and saves unless it names another date.
constexpr const char* kDate = "20261212";

// The day table's lines as "index/subindex desc" texts.
std::vector<std::string> Lines(datasets::TTzVFile& day) {
    // Walks the table from its top in its current order, so the expectations also check the order
    // the lines are in.
    std::vector<std::string> out;
    for (day.GoTop(); !day.dEOF(); day.Skip(1))
        out.push_back(std::to_string(day.GetLongField("index")) + "/" + std::to_string(day.GetLongField("subindex")) +
                      " " + Trimmed(day.GetCField("desc")));
    return out;
}

// Stands the day table on the meal's line.
bool FindLine(datasets::TTzVFile& day, int meal, int subindex) {
    // On success the record pointer is left on the matching line for the caller to read or change;
    // on failure the table stands at its end.
    for (day.GoTop(); !day.dEOF(); day.Skip(1))
        if (day.GetLongField("index") == meal && day.GetLongField("subindex") == subindex) return true;
    return false;
}

void SortByKey(DayImage& image) {
    // Orders records by kind and then by their "subindex" number, 0 when a record has none; the
    // stable sort keeps records with equal keys in their previous order.
    auto key = [](const ImageRecord& r) {
        double sub = 0;
        for (const auto& [n, v] : r.numbers)
            if (n == "subindex") sub = v;
        return std::pair(r.index(), sub);
    };
    std::stable_sort(image.records.begin(), image.records.end(),
                     [&](const ImageRecord& a, const ImageRecord& b) { return key(a) < key(b); });
}

DayInputs Inputs(int person = 1) {
    // Only person and date are set; every other input keeps DayInputs' defaults.
    DayInputs in;
    in.person = person;
    in.date = kDate;
    return in;
}

TEST(EntryKinds, KeysTabsAndNames) {
    // The person is right-aligned in three characters ahead of the date, so person 1 becomes "  1"
    // and person 999 fills the width.
    EXPECT_EQ(DayKey(1, "20261212"), "  120261212");
    EXPECT_EQ(DayKey(999, "00000000"), "99900000000");
    EXPECT_EQ(DateText(std::chrono::year{2026} / 3 / 7), "20260307");
    // Tab positions 0 to 5 are the meal kinds 1, 2, 3, 4, 6 and 7; position 6 is exercise (10) and
    // 7 personal (50).
    const std::vector<std::pair<int, int>> tabs = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 10}, {7, 50}};
    for (auto [position, index] : tabs) {
        EXPECT_EQ(TabPosition(index), position);
        if (position < 6) {
            EXPECT_EQ(TabIndex("Meal", position), index);
        }
    }
    // Captions before positions: hidden meal tabs never move the Exercise and Personal tabs' kinds.
    EXPECT_EQ(TabIndex("Exercise", 3), 10);
    EXPECT_EQ(TabIndex("Personal", 4), 50);
    // An unknown caption at a position beyond the tabs gives -1, as does kind 5, which has no tab.
    EXPECT_EQ(TabIndex("x", 8), -1);
    EXPECT_EQ(TabPosition(5), -1);
    // Names match without regard to case, "meal N" and "snack N" map onto the meal kinds, and a
    // name matching none, such as "brunch", falls back to breakfast (1).
    const std::vector<std::pair<const char*, int>> names = {
        {"Lunch", 2},  {"meal 2", 2}, {"DINNER", 3},   {"Snack", 4},    {"snack 1", 4}, {"Meal 4", 4},
        {"Snack 2", 6}, {"meal 5", 6}, {"Meal 6", 7}, {"Exercise", 10}, {"personal", 50}, {"Breakfast", 1},
        {"brunch", 1}};
    for (auto [name, index] : names) EXPECT_EQ(MealIndexOfName(name), index) << name;
    for (int i : {1, 2, 3, 4, 6, 7}) EXPECT_TRUE(IsMealIndex(i));
    for (int i : {0, 5, 8, 10, 50}) EXPECT_FALSE(IsMealIndex(i));
    // A save leaves records of kinds it does not own as they are, as the byte-for-byte test below
    // shows for 5, 80 and 99.
    for (int i : {5, 80, 85, 0, 99}) EXPECT_FALSE(IsOwnedIndex(i));
}

TEST_F(DiaryTest, LoadRenumbersSkipsAndFillsTheDay) {
    openTables();
    add({.index = 1, .subindex = 2, .desc = "Toast", .cal = 80});
    add({.index = 1, .subindex = 5, .desc = "d", .cal = 0});       // never shown
    add({.index = 1, .subindex = 7, .desc = "d", .cal = 12});      // shown: it has calories
    add({.index = 1, .subindex = 9, .desc = "Egg", .cal = 70});
    add({.index = 3, .subindex = 4, .desc = "Soup", .cal = 120});
    add({.index = 5, .subindex = 1, .desc = "Old kind", .cal = 5});  // not a meal
    // For an exercise row the load takes the second column from size, the third from count and the
    // fourth from cal, trimming the text and showing both numbers as whole numbers.
    add({.index = 10, .subindex = 1, .desc = "Walking ", .count = 30.5, .cal = 120.4, .size = "240"});
    // The personal record holds weight in count, waist in cal and metabolism in sodium; here waist
    // and metabolism are 0.
    add({.index = 50, .desc = "Personal Record", .count = 68.4, .cal = 0, .sodium = 0});
    add({.index = 75, .desc = "Comment", .memo = "Good day\r\nSecond line"});
    add({.person = 2, .index = 1, .desc = "Other person"});
    add({.date = "20261213", .index = 1, .desc = "Other day"});

    LoadedDay loaded = LoadDay(tables(), 1, kDate, 1850);
    EXPECT_EQ(loaded.failure, "");
    // Subindexes 2, 7 and 9 are renumbered 1 to 3 and the placeholder at 5 is dropped, while kind
    // 5, the other person and the other day are not loaded at all.
    EXPECT_THAT(Lines(day()), ElementsAre("1/1 Toast", "1/2 d", "1/3 Egg", "3/1 Soup"));
    EXPECT_THAT(loaded.exercise, ElementsAre(ExerciseRow{"Walking", "240", "30", "120"}));
    EXPECT_EQ(loaded.weight, "68.4");  // the decimals the field holds
    EXPECT_EQ(loaded.waist, "");
    // A metabolism of 0 on the record shows the value passed to LoadDay.
    EXPECT_EQ(loaded.metabolism, "1850");
    EXPECT_EQ(loaded.comment, "Good day\r\nSecond line");
    EXPECT_TRUE(loaded.anyRecord);
    EXPECT_FALSE(loaded.indexRebuilt);
    EXPECT_TRUE(loaded.messages.empty());

    // Loading a day with no records empties the day table instead of keeping the previous day's
    // lines.
    LoadedDay empty = LoadDay(tables(), 1, "20261101", 0);
    EXPECT_FALSE(empty.anyRecord);
    EXPECT_TRUE(Lines(day()).empty());
    EXPECT_TRUE(empty.exercise.empty());
}

TEST_F(DiaryTest, PersonalValuesAsShown) {
    openTables();
    struct Case {
        double weight, waist, metabolism;
        const char* wantWeight;
        const char* wantWaist;
        const char* wantMetabolism;
    };
    // Zero and negative personal values show as empty text, and a zero metabolism shows the 2000
    // passed in.
    const std::vector<Case> cases = {
        {150, 0, 0, "150", "", "2000"},  // metabolism from the plan page
        {0, 32.5, 1700, "", "32.5", "1700"},
        {68.25, 81, 0, "68.25", "81", "2000"},
        {0, -3, 0, "", "", "2000"},
    };
    int day = 1;
    for (const Case& c : cases) {
        // Each case gets its own January date (20260101, 20260102, ...), so the personal records
        // do not collide.
        const std::string date = "202601" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        add({.date = date, .index = 50, .desc = "Personal Record", .count = c.weight, .cal = c.waist, .sodium = c.metabolism});
        LoadedDay loaded = LoadDay(tables(), 1, date, 2000);
        EXPECT_EQ(loaded.weight, c.wantWeight) << date;
        EXPECT_EQ(loaded.waist, c.wantWaist) << date;
        EXPECT_EQ(loaded.metabolism, c.wantMetabolism) << date;
        ++day;
    }
}

TEST_F(DiaryTest, SaveKeepsMealNotesForeignKindsAndOtherDaysByteForByte) {
    openTables();
    add({.index = 1, .subindex = 1, .desc = "Toast", .cal = 80});
    add({.index = 80, .desc = "Meal Note", .memo = "Breakfast note"});
    add({.index = 83, .desc = "Meal Note", .memo = "Snack note"});
    add({.index = 5, .desc = "Kind five", .cal = 3});
    add({.index = 99, .desc = "Someone else's", .cal = 1});
    add({.date = "20261211", .index = 75, .desc = "Comment", .memo = "Yesterday"});
    add({.person = 7, .index = 10, .desc = "Rowing", .count = 20, .cal = 200});
    // The table is closed so its bytes are on disk before rawRecords reads them, then reopened for
    // the save.
    diary().close();
    const auto before = rawRecords(path("diary.dbf"));
    diary().open();

    LoadDay(tables(), 1, kDate, 0);
    DayInputs in = Inputs();
    in.comment = "A new comment";
    // The all-empty exercise row is not saved; only Cycling comes back.
    in.exercise = {{"Cycling", "400", "30", "200"}, {"", "", "", ""}};
    in.weight = "70.5";
    SaveJournal journal(diary().DbfFileName());
    SaveResult saved = SaveDay(tables(), journal, in);
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(readBytes(journal.path()).at(0), 0);  // marked finished: nothing to replay

    diary().close();
    const auto after = rawRecords(path("diary.dbf"));
    ASSERT_GE(after.size(), before.size());
    // Each earlier record past the first must come back unchanged; the save may only add records
    // after them.
    for (std::size_t i = 1; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << "record " << i + 1;
    diary().open();

    // The meal notes' memos are still theirs.
    diary().SetOrderTo(1);
    // Under order 1 a record is found by the day key followed by its kind, so 80 and 83 reach the
    // two meal notes.
    ASSERT_TRUE(diary().Find(DayKey(1, kDate) + "80"));
    EXPECT_EQ(ReadComment(diary(), 4000), "Breakfast note");
    ASSERT_TRUE(diary().Find(DayKey(1, kDate) + "83"));
    EXPECT_EQ(ReadComment(diary(), 4000), "Snack note");

    LoadedDay loaded = LoadDay(tables(), 1, kDate, 0);
    EXPECT_THAT(Lines(day()), ElementsAre("1/1 Toast"));
    EXPECT_EQ(loaded.comment, "A new comment");
    EXPECT_THAT(loaded.exercise, ElementsAre(ExerciseRow{"Cycling", "400", "30", "200"}));
    EXPECT_EQ(loaded.weight, "70.5");
}

TEST_F(DiaryTest, SaveReusesTheDaysRecordsAndLeavesLeftoversDeleted) {
    openTables();
    // Six breakfast lines, of which VSave below keeps four, leave two of the day's records over.
    for (int i = 1; i <= 6; ++i) add({.index = 1, .subindex = i, .desc = "Food " + std::to_string(i), .cal = 10});
    add({.date = "20261213", .index = 1, .desc = "Tomorrow", .cal = 1});
    LoadDay(tables(), 1, kDate, 0);
    VSave(day(), 1, {1, 2, 3, 4});
    SaveJournal journal(diary().DbfFileName());
    ASSERT_TRUE(SaveDay(tables(), journal, Inputs()).saved);
    diary().close();
    const auto records = rawRecords(path("diary.dbf"));
    // Seven records: the six lines and tomorrow's, so the save rewrote the kept lines in place and
    // appended nothing.
    ASSERT_EQ(records.size(), 7u);  // nothing appended, nothing packed
    int deleted = 0;
    // A first byte of '*' marks a dBase record deleted, and exactly the two leftovers carry the
    // mark.
    for (const std::string& r : records) deleted += r[0] == '*';
    EXPECT_EQ(deleted, 2);
    diary().open();
    LoadDay(tables(), 1, kDate, 0);
    EXPECT_THAT(Lines(day()), ElementsAre("1/1 Food 1", "1/2 Food 2", "1/3 Food 3", "1/4 Food 4"));
    // File/Save packs them away.
    EXPECT_EQ(PackDiary(diary()), "");
    diary().close();
    // Packing removes the two deleted records, leaving five.
    EXPECT_EQ(rawRecords(path("diary.dbf")).size(), 5u);
    diary().open();
    LoadDay(tables(), 1, kDate, 0);
    EXPECT_EQ(Lines(day()).size(), 4u);
}

TEST_F(DiaryTest, LinesKeepTheirPlaceWhateverOrderTheyWereAdded) {
    openTables();
    LoadDay(tables(), 1, kDate, 0);
    // Lunch first, then breakfast, then lunch again: each kind is numbered over the whole day.
    for (auto [meal, name] : std::vector<std::pair<int, const char*>>{{2, "Soup"}, {1, "Toast"}, {2, "Bread"}, {1, "Tea"}}) {
        // Subindex 0 asks for a new line; the returned subindex is the line's number within its
        // kind.
        CellUpdate u = f_UpdateVFile(day(), meal, 0, name, "desc", 1, 1, kDate);
        ASSERT_GT(u.subindex, 0);
    }
    SaveJournal journal(diary().DbfFileName());
    ASSERT_TRUE(SaveDay(tables(), journal, Inputs()).saved);
    LoadDay(tables(), 1, kDate, 0);
    // After the save and reload the lines come back grouped by kind, each kind numbered from 1 in
    // the order its own lines were added.
    EXPECT_THAT(Lines(day()), ElementsAre("1/1 Toast", "1/2 Tea", "2/1 Soup", "2/2 Bread"));
    // Saving the loaded day again changes nothing.
    diary().close();
    const auto first = readBytes(path("diary.dbf"));
    diary().open();
    LoadDay(tables(), 1, kDate, 0);
    // Re-saving an unchanged day with the same journal leaves the diary byte for byte the same.
    ASSERT_TRUE(SaveDay(tables(), journal, Inputs()).saved);
    diary().close();
    EXPECT_EQ(readBytes(path("diary.dbf")), first);
}

TEST_F(DiaryTest, CommentIsCutTo4000AndMemosAreReplacedInPlace) {
    openTables();
    LoadDay(tables(), 1, kDate, 0);
    DayInputs in = Inputs();
    // 4500 characters go in; the reload shows 4000.
    in.comment = std::string(4500, 'c');
    SaveJournal journal(diary().DbfFileName());
    ASSERT_TRUE(SaveDay(tables(), journal, in).saved);
    EXPECT_EQ(LoadDay(tables(), 1, kDate, 0).comment, std::string(4000, 'c'));
    // The memo file's extension may be written in either case, so both spellings are tried.
    const std::string memoFile = std::filesystem::exists(path("diary.dbt")) ? path("diary.dbt") : path("diary.DBT");
    const auto memoSize = std::filesystem::file_size(memoFile);
    // Five more saves of comments over 3000 characters each; the check below allows at most 8192
    // bytes of growth above the size after the first save.
    for (int i = 0; i < 5; ++i) {
        in.comment = "Comment " + std::to_string(i) + std::string(3000, 'x');
        ASSERT_TRUE(SaveDay(tables(), journal, in).saved);
    }
    EXPECT_EQ(LoadDay(tables(), 1, kDate, 0).comment.substr(0, 9), "Comment 4");
    // Each save rewrote the one memo; the memo file did not grow by a memo per save.
    EXPECT_LE(std::filesystem::file_size(memoFile), memoSize + 8192);
    // An emptied comment leaves no comment record behind.
    in.comment.clear();
    ASSERT_TRUE(SaveDay(tables(), journal, in).saved);
    EXPECT_EQ(LoadDay(tables(), 1, kDate, 0).comment, "");
}

TEST_F(DiaryTest, ValuesTooWideForTheirFieldsAreRefusedAndNothingIsWritten) {
    openTables();
    add({.index = 1, .desc = "Toast", .cal = 80});
    LoadDay(tables(), 1, kDate, 0);
    diary().close();
    const auto before = readBytes(path("diary.dbf"));
    diary().open();

    struct Case {
        const char* field;
        const char* text;
        double servings;
        const char* refusal;  // empty: accepted
    };
    // Limits apply per serving: 12000 calories at 2 servings is 6000 each and passes, at 1 serving
    // it is refused; refusals name calories by caption but protein by its field name "prot".
    const std::vector<Case> cases = {
        {"count", "1000", 1, "Servings cannot be more than 999.99."},
        {"count", "999.99", 1, ""},
        {"cal", "12000", 1, "Calories cannot be more than 9999.9."},
        {"cal", "12000", 2, ""},  // 6000 per serving
        {"prot", "1000", 1, "prot cannot be more than 999.9."},
        {"sodium", "99999", 1, ""},
    };
    for (const Case& c : cases) {
        CellUpdate u = f_UpdateVFile(day(), 1, 1, c.text, c.field, c.servings, 1, kDate);
        EXPECT_EQ(u.refusal, c.refusal) << c.field << " " << c.text;
    }
    // Only accepted values were written: the refused cal and prot left the line as the accepted
    // cases set it.
    EXPECT_DOUBLE_EQ(f_GetVFileValue(day(), 1, 1, "count"), 999.99);
    EXPECT_DOUBLE_EQ(f_GetVFileValue(day(), 1, 1, "cal"), 6000);
    // Asking for a line that does not exist gives 0.
    EXPECT_DOUBLE_EQ(f_GetVFileValue(day(), 1, 7, "cal"), 0);  // no such line

    // A value that slipped into the day table (a paste, another window) refuses the whole save.
    diary().close();
    diary().open();
    ASSERT_TRUE(FindLine(day(), 1, 1));
    // Writing straight to the day table goes past f_UpdateVFile's checks, so only the save's own
    // check can catch the value.
    day().SetRealField("cal", 123456);
    day().ReplaceRec();
    SaveJournal journal(diary().DbfFileName());
    DayInputs in = Inputs();
    SaveResult refused = SaveDay(tables(), journal, in);
    EXPECT_FALSE(refused.saved);
    // The refusal names the offending line by its description and states that nothing was saved.
    EXPECT_EQ(refused.message, "Toast: Calories cannot be more than 9999.9.\nThe day was not saved.");
    in.exercise = {{"Marathon", "600", "2000", "20000"}};
    // With the food lines gone the exercise row is checked: its third column is held as servings,
    // so 2000 exceeds 999.99.
    day().Zap();
    EXPECT_EQ(SaveDay(tables(), journal, in).message, "Marathon: Servings cannot be more than 999.99.\nThe day was not saved.");
    diary().close();
    // Neither refused save wrote to the diary file.
    EXPECT_EQ(readBytes(path("diary.dbf")), before);
}

TEST_F(DiaryTest, NewLinesUpdatesAndVSave) {
    openTables();
    LoadDay(tables(), 1, kDate, 0);
    CellUpdate a = f_UpdateVFile(day(), 3, 0, "Rice", "desc", 0, 1, kDate);
    EXPECT_EQ(a.subindex, 1);
    // A new line starts with one serving.
    EXPECT_DOUBLE_EQ(f_GetVFileValue(day(), 3, 1, "count"), 1);  // a new line has one serving
    f_UpdateVFile(day(), 3, 1, "2", "count", 0, 1, kDate);
    // Calories are entered for all servings and stored per serving: 300 at 2 servings is 150.
    f_UpdateVFile(day(), 3, 1, "300", "cal", 2, 1, kDate);  // stored per serving
    EXPECT_DOUBLE_EQ(f_GetVFileValue(day(), 3, 1, "cal"), 150);
    // A mixed fraction is read as its value, 1.5.
    f_UpdateVFile(day(), 3, 1, "1 1/2", "fat", 1, 1, kDate);
    EXPECT_DOUBLE_EQ(f_GetVFileValue(day(), 3, 1, "fat"), 1.5);
    // The size text holds a tab and a zero byte, which the check at the end expects stored as
    // spaces.
    f_UpdateVFile(day(), 3, 1, std::string("a\tb\0c", 5), "size", 1, 1, kDate);
    CellUpdate b = f_UpdateVFile(day(), 3, 0, "Beans", "desc", 1, 1, kDate);
    CellUpdate c = f_UpdateVFile(day(), 3, 0, "Corn", "desc", 1, 1, kDate);
    EXPECT_EQ(b.subindex, 2);
    EXPECT_EQ(c.subindex, 3);
    // A field the day table does not store is refused with subindex 0.
    EXPECT_EQ(f_UpdateVFile(day(), 3, 0, "x", "fatcal", 1, 1, kDate).subindex, 0);  // not a stored field
    VSave(day(), 3, {1, 3});
    EXPECT_THAT(Lines(day()), ElementsAre("3/1 Rice", "3/3 Corn"));
    // LargestSubindex reports the highest number still present in the kind.
    EXPECT_EQ(LargestSubindex(day(), 3), 3);
    ASSERT_TRUE(FindLine(day(), 3, 1));
    EXPECT_EQ(Trimmed(day().GetCField("size")), "a b c");  // control bytes never reach the diary
}

TEST_F(DiaryTest, AMealHoldsAtMost99Lines) {
    openTables();
    LoadDay(tables(), 1, kDate, 0);
    // Ninety-nine lines fill a meal; the next one is refused with subindex 0 and a message.
    for (int i = 1; i <= 99; ++i) ASSERT_EQ(f_UpdateVFile(day(), 2, 0, "F", "desc", 1, 1, kDate).subindex, i);
    CellUpdate full = f_UpdateVFile(day(), 2, 0, "F", "desc", 1, 1, kDate);
    EXPECT_EQ(full.subindex, 0);
    EXPECT_EQ(full.refusal, "A meal can hold at most 99 foods.");
}

TEST_F(DiaryTest, ALockHeldElsewhereKeepsTheDayUnsaved) {
    openTables();
    LoadDay(tables(), 1, kDate, 0);
    f_UpdateVFile(day(), 1, 0, "Toast", "desc", 1, 1, kDate);
    // A second program's diary (its own component name, so its own alias).
    auto other = std::make_unique<datasets::TTzDbf>("dbOtherDiary");
    other->setDbfFileName(path("diary.dbf"));
    other->DbfFields = datasets::tables::DiaryFields();
    other->open();
    // The other handle holds a whole-file lock while this program tries to save.
    ASSERT_TRUE(other->FLock());
    SaveJournal journal(diary().DbfFileName());
    SaveResult result = SaveDay(tables(), journal, Inputs());
    EXPECT_FALSE(result.saved);
    // The save gives up with a lock message instead of waiting; once the lock is released the same
    // journal saves.
    EXPECT_NE(result.message.find("could not be locked"), std::string::npos);
    other->UnLock();
    other->close();
    EXPECT_TRUE(SaveDay(tables(), journal, Inputs()).saved);
}

TEST_F(DiaryTest, LoadingDaysWritesNothing) {
    openTables();
    add({.index = 1, .desc = "Toast", .cal = 80});
    add({.index = 75, .desc = "Comment", .memo = "memo"});
    add({.date = "20261213", .index = 10, .desc = "Walk", .count = 10, .cal = 40});
    diary().close();
    diary().open();
    std::map<std::string, std::vector<std::uint8_t>> before;
    // Snapshots every file in the test directory before and after four loads, including a repeated
    // date and a day with no records.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) before[entry.path().string()] = readBytes(entry.path());
    for (const char* date : {"20261212", "20261213", "20261212", "20200101"}) LoadDay(tables(), 1, date, 0);
    std::map<std::string, std::vector<std::uint8_t>> after;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) after[entry.path().string()] = readBytes(entry.path());
    EXPECT_EQ(after, before);
}

TEST_F(DiaryTest, ClosedTablesAreReportedNotUsed) {
    openTables();
    diary().close();
    // A closed diary gives the same message whether loading or saving.
    EXPECT_EQ(LoadDay(tables(), 1, kDate, 0).failure, "The diary is not open.");
    SaveJournal journal(path("diary.dbf"));
    const SaveResult result = SaveDay(tables(), journal, Inputs());
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, "The diary is not open.");
    // The closed diary is reported as a failure but does not request termination.
    EXPECT_FALSE(datasets::TerminateRequested());
}

TEST_F(DiaryTest, AnIndexPointingOutsideTheTableIsRebuilt) {
    openTables();
    add({.index = 1, .desc = "Keep", .cal = 1});
    add({.index = 1, .subindex = 2, .desc = "Lost", .cal = 1});
    diary().close();
    // Cut the last record off the table; the index still points at it.
    auto bytes = readBytes(path("diary.dbf"));
    // The dBase header keeps its own length at bytes 8-9 and the record length at 10-11, low byte
    // first; the file is cut to the header plus one record.
    const int header = bytes[8] | (bytes[9] << 8), length = bytes[10] | (bytes[11] << 8);
    bytes.resize(std::size_t(header + length));
    // Bytes 4-7 hold the record count, set to 1 to match.
    bytes[4] = 1, bytes[5] = bytes[6] = bytes[7] = 0;
    writeBytes(path("diary.dbf"), bytes);
    diary().open();
    LoadedDay loaded = LoadDay(tables(), 1, kDate, 0);
    EXPECT_EQ(loaded.failure, "");
    // The load notices the index points past the table's end, rebuilds it and shows only the
    // surviving line.
    EXPECT_TRUE(loaded.indexRebuilt);
    EXPECT_THAT(Lines(day()), ElementsAre("1/1 Keep"));
}

// Random days with every field filled reload exactly as saved; other people's days stay.
TEST_F(DiaryTest, SeededRandomDaysReloadEqual) {
    openTables();
    // A fixed seed makes each run produce the same days.
    std::mt19937 random(12);
    add({.person = 2, .index = 1, .desc = "Neighbour", .cal = 10});
    const std::vector<FieldInfo> fields = FieldsOf(day());
    SaveJournal journal(diary().DbfFileName());
    for (int round = 0; round < 12; ++round) {
        // Round r saves the 15th of month r + 1, padded to two digits, giving twelve distinct days
        // from 20260115 to 20261215.
        const std::string date = "2026" + std::string(round < 9 ? "0" : "") + std::to_string(round % 12 + 1) + "15";
        LoadDay(tables(), 1, date, 0);
        // Up to 39 lines per day, each in a random meal kind.
        const int lines = int(random() % 40);
        for (int i = 0; i < lines; ++i) {
            const int meal = std::vector<int>{1, 2, 3, 4, 6, 7}[random() % 6];
            const int sub = f_UpdateVFile(day(), meal, 0, "Food " + std::to_string(random() % 1000), "desc", 1, 1, date).subindex;
            ASSERT_TRUE(FindLine(day(), meal, sub));
            for (const FieldInfo& f : fields) {
                // Key fields and the comments field keep what the new line set; every other
                // numeric field gets a random value.
                if (f.type != 'N' || f.name == "person" || f.name == "index" || f.name == "subindex" ||
                    f.name == "comments")
                    continue;
                // Values stay at most 999.98 for two decimals and 999.8 otherwise, below the
                // limits the save refuses.
                const double max = f.decimals == 2 ? 99999 : 9999;
                SetNumber(day(), f, double(random() % int(max)) / (f.decimals == 2 ? 100 : 10));
            }
            day().SetCField("size", std::to_string(random() % 5) + " cup(s)");
            day().ReplaceRec();
        }
        DayInputs in = Inputs();
        in.date = date;
        in.exercise = {{"Run " + std::to_string(round), "600", std::to_string(random() % 120), "150"}};
        in.comment = round % 2 ? "Comment " + std::to_string(random()) : "";
        in.weight = std::to_string(50 + random() % 50) + ".25";
        in.waist = "32.5";
        in.metabolism = "1900";
        // The image is built before saving so it can be compared with one built from the reloaded
        // day.
        ImageOrRefusal image = BuildDayImage(day(), in);
        ASSERT_TRUE(image.image) << image.refusal;
        ASSERT_TRUE(SaveDay(tables(), journal, in).saved);

        LoadedDay loaded = LoadDay(tables(), 1, date, 0);
        // The reloaded inputs take the texts as LoadDay shows them, so the comparison also checks
        // that those texts come back as they were saved.
        DayInputs back = in;
        back.exercise = loaded.exercise;
        back.comment = loaded.comment;
        back.weight = loaded.weight;
        back.waist = loaded.waist;
        back.metabolism = loaded.metabolism;
        ImageOrRefusal reloaded = BuildDayImage(day(), back);
        ASSERT_TRUE(reloaded.image);
        // The reloaded day comes in key order, the saved one in the order the lines were added.
        SortByKey(*reloaded.image);
        SortByKey(*image.image);
        ASSERT_EQ(reloaded.image->records.size(), image.image->records.size()) << date;
        for (std::size_t i = 0; i < image.image->records.size(); ++i) {
            EXPECT_EQ(reloaded.image->records[i].texts, image.image->records[i].texts) << date << " " << i;
            EXPECT_EQ(reloaded.image->records[i].numbers, image.image->records[i].numbers) << date << " " << i;
            EXPECT_EQ(reloaded.image->records[i].memo, image.image->records[i].memo) << date << " " << i;
        }
    }
    // Person 2's record, added before the rounds, survived all twelve saves.
    EXPECT_EQ(LoadDay(tables(), 2, kDate, 0).anyRecord, true);
}

}  // namespace
}  // namespace zelko::diary::test
