// The CSV export: cells and numbers, the whole file from rows, and the command over a real data
// folder (a diary written through the engine, profile files as the program writes them).
#include <gtest/gtest.h>

#include <fstream>

#include "datasets/UCommon.h"
#include "datasets/tables/diary_tables.h"
#include "engine/workarea.h"
#include "reports/csv_export.h"
#include "reports/csv_export_command.h"
#include "tests/support/profiles.h"
#include "tests/support/temp_folder.h"

namespace zelko::reports {
namespace {

// Cells with a comma, quote or CR/LF are quoted, with inner quotes doubled. A leading =, +, - or @
// gets an apostrophe, which for "=a,b" comes before the quoting. CsvNumber gives "0" for infinity
// and for values as small as -0.00001.
TEST(CsvCells, QuotingFormulaGuardAndNumbers) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"Apple", "Apple"}, Case{"a,b", "\"a,b\""}, Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
                          Case{"two\r\nlines", "\"two\r\nlines\""}, Case{"=1+2", "'=1+2"}, Case{"+x", "'+x"},
                          Case{"-x", "'-x"}, Case{"@SUM(A1)", "'@SUM(A1)"}, Case{"=a,b", "\"'=a,b\""}, Case{"", ""}})
        EXPECT_EQ(CsvText(c.in), c.out) << c.in;
    EXPECT_EQ(CsvNumber(2), "2");
    EXPECT_EQ(CsvNumber(0.5), "0.5");
    EXPECT_EQ(CsvNumber(1234567.25), "1234567.25");
    EXPECT_EQ(CsvNumber(-0.00001), "0");
    EXPECT_EQ(CsvNumber(1.0 / 0.0), "0");
}

TEST(CsvFile, RowsOfEveryKindInOrder) {
    DiaryRow food;
    food.date = "20261205";
    food.index = 6;
    food.desc = "Caf\xE9 latte";
    food.count = 2;
    food.size = "1 cup";
    food.nutrients[0] = 120;  // cal
    food.nutrients[4] = 50;   // gl_index
    DiaryRow hidden = food;
    hidden.desc = "d";
    hidden.nutrients[0] = 0;
    DiaryRow walk;
    walk.date = "20261205";
    walk.index = 10;
    walk.desc = "Walking";
    walk.size = "240";
    walk.count = 30;
    walk.nutrients[0] = 120;
    DiaryRow personal;
    personal.date = "20261205";
    personal.index = 50;
    personal.count = 150.5;
    DiaryRow comment;
    comment.date = "20261205";
    comment.index = 75;
    comment.comment = "=cmd|' /C calc'!A0";
    const std::string csv = DailyLogCsv({food, hidden, walk, personal, comment}, ShortNameHeads(), "five");
    // The file starts with the UTF-8 byte order mark, then the header.
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF" "Date,Meal,Item,Servings,Serving size,cal,fat,"));
    std::vector<std::string> lines;
    // Starts at 3 to skip the byte order mark. Only lines ended by CRLF are collected.
    for (std::size_t at = 3, next; (next = csv.find("\r\n", at)) != std::string::npos; at = next + 2)
        lines.push_back(csv.substr(at, next - at));
    // The header plus four rows: the copy named hidden does not appear.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].ends_with("Weight,Waist,Metabolism"));
    // Kind 6 shows as "Snack 2". The Latin-1 é is written as UTF-8, and cal is 120 × 2 servings =
    // 240.
    EXPECT_TRUE(lines[1].starts_with("2026-12-05,Snack 2,Caf\xC3\xA9 latte,2,1 cup,240,0,0,0,50,")) << lines[1];
    // An exercise row keeps its cal of 120 unmultiplied and puts its size in the serving size
    // column.
    EXPECT_TRUE(lines[2].starts_with("2026-12-05,Exercise,Walking,30,240,120,,")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",150.5,,")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("2026-12-05,Comment,'=cmd|' /C calc'!A0,")) << lines[4];
    // Every line, header included, has 5 + 52 + 3 cells and so one comma fewer.
    for (const auto& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 5 + 52 + 3 - 1) << line;
}

class CsvCommand : public ::testing::Test {
  protected:
    // Writes two profiles, with Bob password-protected, and a diary of five records: one per side
    // outside 1–2 December and one for person 2. The engine is reset afterwards so the command
    // opens everything on its own.
    void SetUp() override {
        engine::ResetEngine();
        datasets::EnsureEngineLayers();
        testing::ProfileSetup ann;
        ann.name = "Ann";
        m_folder.write("user001._zk", testing::ProfileFileText(ann));
        testing::ProfileSetup bob;
        bob.name = "Bob";
        bob.password = "secret";
        m_folder.write("user002._zk", testing::ProfileFileText(bob));
        auto diary = datasets::tables::MakeDiaryTable(m_folder.path());
        diary->open();
        for (const auto& [person, date, desc] : std::vector<std::tuple<int, const char*, const char*>>{
                 {1, "20261130", "Before"}, {1, "20261201", "Toast"}, {2, "20261201", "Bob's"},
                 {1, "20261202", "Jam"}, {1, "20261203", "After"}}) {
            diary->ClearRecord();
            diary->SetLongField("person", person);
            diary->SetCField("date", date);
            diary->SetLongField("index", 1);
            diary->SetLongField("subindex", 1);
            diary->SetCField("desc", desc);
            diary->SetRealField("count", 1);
            diary->SetRealField("cal", 80);
            ASSERT_TRUE(diary->ALock());
            diary->AppendRec();
            diary->UnLock();
        }
        diary->close();
        engine::ResetEngine();
    }
    void TearDown() override { engine::ResetEngine(); }

    // With the default file "-", output is returned in standardOutput rather than written to a
    // file.
    CsvExportArgs args(const char* from, const char* to, std::string file = "-") {
        CsvExportArgs a;
        a.from = from;
        a.to = to;
        a.file = std::move(file);
        a.dataFolder = m_folder.path();
        return a;
    }

    testing::TempFolder m_folder;
};

// Without a user, person 1 is exported. The range includes both end days, so the 1st and 2nd are
// in, while 30 November, the 3rd and Bob's record are out.
TEST_F(CsvCommand, ExportsTheRangeOfTheStartUser) {
    const CsvExportOutcome out = RunCsvExport(args("2026-12-01", "2026-12-02"));
    ASSERT_EQ(out.status, 0) << out.message;
    EXPECT_NE(out.standardOutput.find("Toast"), std::string::npos);
    EXPECT_NE(out.standardOutput.find("Jam"), std::string::npos);
    EXPECT_EQ(out.standardOutput.find("Before"), std::string::npos);
    EXPECT_EQ(out.standardOutput.find("After"), std::string::npos);
    EXPECT_EQ(out.standardOutput.find("Bob's"), std::string::npos);

    const CsvExportOutcome file = RunCsvExport(args("2026-12-01", "2026-12-31", m_folder.file("out.csv")));
    ASSERT_EQ(file.status, 0) << file.message;
    EXPECT_NE(m_folder.read("out.csv").find("After"), std::string::npos);
}

// Person 2 is exported only with the password from readPassword. A wrong one exits with status 2.
TEST_F(CsvCommand, ProtectedUserNeedsThePassword) {
    auto a = args("2026-12-01", "2026-12-01");
    a.user = "2";
    a.readPassword = [] { return std::optional<std::string>("secret"); };
    const CsvExportOutcome ok = RunCsvExport(a);
    ASSERT_EQ(ok.status, 0) << ok.message;
    EXPECT_NE(ok.standardOutput.find("Bob's"), std::string::npos);
    a.readPassword = [] { return std::optional<std::string>("guess"); };
    EXPECT_EQ(RunCsvExport(a).status, 2);
}

TEST_F(CsvCommand, BadArgumentsExitTwoAndWriteNothing) {
    struct Case {
        const char* from;
        const char* to;
        const char* user;
    };
    // The cases are month 13, a date without dashes, 30 February, a start after the end, and an
    // unknown user. Each must exit 2 with a one-line message and no file.
    for (const Case& c : {Case{"2026-13-01", "2026-12-01", nullptr}, Case{"20261201", "2026-12-01", nullptr},
                          Case{"2026-02-30", "2026-03-01", nullptr}, Case{"2026-12-02", "2026-12-01", nullptr},
                          Case{"2026-12-01", "2026-12-02", "nobody"}}) {
        auto a = args(c.from, c.to, m_folder.file("bad.csv"));
        if (c.user) a.user = c.user;
        const CsvExportOutcome out = RunCsvExport(a);
        EXPECT_EQ(out.status, 2) << c.from << " " << c.to;
        EXPECT_FALSE(out.message.empty());
        EXPECT_EQ(out.message.find('\n'), std::string::npos);
        EXPECT_FALSE(m_folder.exists("bad.csv"));
    }
}

}  // namespace
}  // namespace zelko::reports
