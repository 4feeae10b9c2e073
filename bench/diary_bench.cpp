// The diary's day work on a ten-year diary (3,650 days x 30 records: 25 food lines, two exercise
// rows, the personal record, the comment and a meal note, both with memos), side by side with
// SQLite doing the same work on the same columns and key:
//   - day load: LoadDay of a random day into the day table (exercise, personal values, comment
//     read too) / a range select of the day's rows over an index on (person, date, index, subindex);
//   - save of a changed 40-line day: SaveDay with its synced journal and the syncs of table,
//     index and memo / delete and insert of the day's rows in one transaction, WAL,
//     synchronous=FULL;
//   - start-up repair of the whole diary, and the two-step upgrade of the same diary in the
//     oldest layout (each on a fresh copy; the copy is not timed).
// Run by hand (ZELKO_BENCH_DIR, else the system's temporary folder, holds the files):
//   build/bench/diary_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/table_schema.h"
#include "diary/day_log.h"
#include "diary/diary_repair.h"
#include "diary/save_journal.h"
#include "engine/Memo.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::diary::bench {
namespace {

namespace fs = std::filesystem;

// 3,650 days of 30 records each makes 109,500 diary records, built both in the engine file and in
// SQLite.
constexpr int kDays = 3650;
constexpr int kPerDay = 30;
constexpr int kFoodLines = 25;
// A saved day has 40 food lines, more than the 25 each generated day holds, so a save changes the
// day's record count.
constexpr int kSavedLines = 40;

// The folder is made on the first call and kept for the whole process. The process id in its name
// keeps concurrent runs apart. It is emptied on creation, and main removes it at exit.
fs::path Folder() {
    static fs::path dir = [] {
        const char* given = std::getenv("ZELKO_BENCH_DIR");
        fs::path d = fs::path(given ? given : fs::temp_directory_path().string()) /
                     ("zelko-diary-bench-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// SQLITE_DONE and SQLITE_ROW count as success next to SQLITE_OK, so step results can pass through
// too; any other code prints SQLite's message and aborts the whole run.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}
void Exec(sqlite3* db, const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db); }

// Consecutive days from 2016-01-01.
std::string DayDate(int day) {
    // Day 0 is 2016-01-01 and day 31 is 2016-02-01; the sys_days arithmetic carries across month
    // and year ends.
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::year{2016} / 1 / 1} + std::chrono::days{day}};
    return DateText(date);
}

std::string FoodName(int i) {
    static const char* words[] = {"apple", "bread", "cheese", "raw", "baked", "chicken", "rice", "milk", "orange", "soup"};
    // i = 123 gives words[3] and words[2], which is "raw cheese 123". The trailing number keeps
    // every name distinct.
    return std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " " + std::to_string(i);
}

// What record `line` of a day holds: kind, subindex, name.
struct Line {
    int index, subindex;
    std::string desc;
};
Line LineOf(int day, int line) {
    if (line < kFoodLines) return {std::vector<int>{1, 2, 3, 4, 6}[line / 5], line % 5 + 1, FoodName(day * 31 + line)};
    if (line < kFoodLines + 2) return {10, line - kFoodLines + 1, "Walking"};
    if (line == kFoodLines + 2) return {50, 0, "Personal Record"};
    if (line == kFoodLines + 3) return {75, 0, "Comment"};
    return {81, 0, "Meal Note"};
}
std::string MemoOf(int day, int line) {
    if (line == kFoodLines + 3) return "Comment of day " + std::to_string(day) + ": " + std::string(200, 'c');
    if (line == kFoodLines + 4) return "Lunch note " + std::to_string(day);
    return {};
}

// The field's first byte bounds the copied length, so longer text is cut to fit; the bytes after
// the text are left as ClearRecord set them.
void SetC(const char* field, const std::string& text) {
    std::uint8_t* p = engine::FieldAddress(engine::FieldNo(field));
    const std::size_t n = std::min<std::size_t>(text.size(), p[0]);
    std::memcpy(p + 1, text.data(), n);
}
// Writes the four raw bytes of v at the field's address.
void SetI(const char* field, std::int32_t v) { std::memcpy(engine::FieldAddress(engine::FieldNo(field)), &v, 4); }
// Fields with decimals take the eight raw bytes of a double. Others get the value cut to a 32-bit
// integer, so 70.5 would become 70.
void SetR(const char* field, double v) {
    const int n = engine::FieldNo(field);
    if (engine::FieldDec(n) > 0)
        std::memcpy(engine::FieldAddress(n), &v, 8);
    else
        SetI(field, std::int32_t(v));
}

// The ten-year diary in the given layout through the engine alone, made once per layout.
std::string MakeDiary(const std::string& name, std::unique_ptr<datasets::TTzDbf> declaration) {
    const fs::path dir = Folder() / name;
    // An existing diary.dbf is reused, so each layout is generated at most once per process; the
    // repair and upgrade runs copy from it.
    if (fs::exists(dir / "diary.dbf")) return dir.string();
    fs::create_directories(dir);
    datasets::EnsureEngineLayers();
    auto defs = datasets::ParseDbfFields(declaration->DbfFields, declaration->name(), false);
    const std::string file = (dir / "diary.dbf").string();
    engine::CreateDbf(file, *defs);
    // The engine calls work on the selected work area, so area 0 is chosen before the file is
    // opened exclusively.
    engine::Select(0);
    engine::Use(file + " EXCLUSIVE");
    for (int day = 0; day < kDays; ++day) {
        for (int line = 0; line < kPerDay; ++line) {
            const Line l = LineOf(day, line);
            // Clearing first means every field not set below stays blank instead of keeping the
            // previous record's values.
            engine::ClearRecord();
            SetI("person", 1);
            SetC("date", DayDate(day));
            SetI("index", l.index);
            SetI("subindex", l.subindex);
            SetC("desc", l.desc);
            // The personal record (index 50) gets 70.5; every other record gets 1.5.
            SetR("count", l.index == 50 ? 70.5 : 1.5);
            SetR("cal", (day + line) % 500);
            SetR("prot", line % 40);
            if (const std::string memo = MemoOf(day, line); !memo.empty()) engine::SetMemo(engine::FieldNo("comments"), memo);
            engine::Append();
        }
    }
    // Closes the table in work area 0 so the finished file can be copied.
    engine::Use("");
    return dir.string();
}

void CopyFolder(const std::string& from, const std::string& to) {
    // The target is removed first because fs::copy without options does not overwrite existing
    // files.
    fs::remove_all(to);
    fs::copy(from, to);
}

// The day tables on the ten-year diary, opened once.
struct Tables {
    std::unique_ptr<datasets::TTzDbf> diary;
    std::unique_ptr<datasets::TTzVFile> day;
    std::unique_ptr<SaveJournal> journal;
};
// A static holder lets Open build the tables once and CloseTables release them before the repair
// and upgrade runs.
std::unique_ptr<Tables>& OpenTables() {
    static std::unique_ptr<Tables> tables;
    return tables;
}
// The other benchmarks open their own diary component, so the shared one is closed first.
void CloseTables() { OpenTables().reset(); }
Tables& Open() {
    if (OpenTables()) return *OpenTables();
    OpenTables() = std::make_unique<Tables>();
    Tables& t = *OpenTables();
    engine::SetRaiseExceptions(true);
    // Saves go to a copy in "work", so the generated "current" diary stays unchanged for the
    // repair benchmark.
    const std::string source = MakeDiary("current", datasets::tables::MakeDiaryTable(""));
    const std::string dir = (Folder() / "work").string();
    CopyFolder(source, dir);
    t.diary = datasets::tables::MakeDiaryTable(dir);
    t.diary->ShowProgress = false;
    t.diary->open();
    t.day = datasets::tables::MakeDayTable();
    t.day->open();
    t.journal = std::make_unique<SaveJournal>(t.diary->DbfFileName());
    return t;
}

// The columns idx and descr stand for the engine's index and desc, names SQLite treats as
// keywords.
constexpr const char* kColumns =
    "person INT, date TEXT, idx INT, subindex INT, descr TEXT, count REAL, size TEXT, cal REAL, gl_index REAL, "
    "prot REAL, fat REAL, carb REAL, comments TEXT, fiber REAL, sugar REAL";

std::string NutrientTailColumns() {
    std::string out;
    for (const std::string& n : datasets::tables::NutrientTail()) out += ", " + n + " REAL";
    // Five fixed columns come first, then one REAL column per NutrientTail name.
    return ", sodium REAL, chol REAL, satfat REAL, monfat REAL, polyfat REAL" + out;
}

// The database is built on the first call and kept in a static handle. All rows go in inside one
// transaction, and the index is made after the rows and before the commit.
sqlite3* DiarySql() {
    static sqlite3* db = nullptr;
    if (db) return db;
    const std::string file = (Folder() / "diary.sqlite").string();
    sqlite3_open(file.c_str(), &db);
    Exec(db, std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN; CREATE TABLE diary(") + kColumns +
                 NutrientTailColumns() + ");");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO diary(person, date, idx, subindex, descr, count, cal, prot, comments) VALUES(?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (int day = 0; day < kDays; ++day) {
        for (int line = 0; line < kPerDay; ++line) {
            const Line l = LineOf(day, line);
            const std::string date = DayDate(day), memo = MemoOf(day, line);
            sqlite3_bind_int(st, 1, 1);
            sqlite3_bind_text(st, 2, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, l.index);
            sqlite3_bind_int(st, 4, l.subindex);
            sqlite3_bind_text(st, 5, l.desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 6, 1.5);
            sqlite3_bind_double(st, 7, (day + line) % 500);
            sqlite3_bind_double(st, 8, line % 40);
            if (memo.empty())
                sqlite3_bind_null(st, 9);
            else
                sqlite3_bind_text(st, 9, memo.c_str(), -1, SQLITE_TRANSIENT);
            // Each row is stepped and then reset so one prepared statement serves all 109,500
            // inserts.
            Check(sqlite3_step(st), db);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    Exec(db, "CREATE INDEX tag1 ON diary(person, date, idx, subindex); COMMIT;");
    return db;
}

void BM_DayLoad_Diary(benchmark::State& state) {
    Tables& t = Open();
    // Both load benchmarks seed with 7, so they visit the same sequence of random days.
    std::mt19937 random(7);
    std::int64_t lines = 0;
    for (auto _ : state) {
        const LoadedDay loaded = LoadDay({*t.diary, *t.day}, 1, DayDate(int(random() % kDays)), 1800);
        // The counter reports the day table's average record count per load.
        lines += t.day->RecCount();
        benchmark::DoNotOptimize(loaded.comment.size());
    }
    state.counters["food lines"] = benchmark::Counter(double(lines) / double(state.iterations()));
}
BENCHMARK(BM_DayLoad_Diary)->Unit(benchmark::kMicrosecond);

void BM_DayLoad_SQLite(benchmark::State& state) {
    sqlite3* db = DiarySql();
    sqlite3_stmt* st = nullptr;
    // The ORDER BY matches the tag1 index, so the rows come back in the order the day table uses.
    sqlite3_prepare_v2(db, "SELECT * FROM diary WHERE person = ? AND date = ? ORDER BY person, date, idx, subindex", -1,
                       &st, nullptr);
    std::mt19937 random(7);
    std::int64_t rows = 0;
    for (auto _ : state) {
        const std::string date = DayDate(int(random() % kDays));
        sqlite3_bind_int(st, 1, 1);
        sqlite3_bind_text(st, 2, date.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Every column is read as text, so each row is fully fetched, like a full day load.
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
}
BENCHMARK(BM_DayLoad_SQLite)->Unit(benchmark::kMicrosecond);

// A day of 40 food lines and its exercise, personal values and comment; `round` changes values.
void FillDay(datasets::TTzVFile& day, const std::string& date, int round) {
    // Zap empties the day table first, so each fill leaves exactly 40 lines.
    day.Zap();
    for (int i = 0; i < kSavedLines; ++i) {
        day.ClearRecord();
        day.SetLongField("person", 1);
        day.SetCField("date", date);
        day.SetLongField("index", std::vector<int>{1, 2, 3, 4, 6, 7}[std::size_t(i % 6)]);
        day.SetLongField("subindex", i / 6 + 1);
        day.SetCField("desc", FoodName(i + round));
        day.SetRealField("count", 1 + (round % 3));
        day.SetRealField("cal", 100 + (i + round) % 300);
        day.SetRealField("prot", i % 40);
        day.AppendRec();
    }
}

// Day 1234 is rewritten on every iteration. Filling the table and building the inputs happen with
// timing paused, so only SaveDay is measured.
void BM_SaveDay40_Diary(benchmark::State& state) {
    Tables& t = Open();
    const std::string date = DayDate(1234);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillDay(*t.day, date, ++round);
        DayInputs in;
        in.person = 1;
        in.date = date;
        // The third exercise value runs from 30 to 39 with round, so the exercise row also changes
        // on each save.
        in.exercise = {{"Walking", "240", std::to_string(30 + round % 10), "120"}};
        in.weight = "70.5";
        // The comment changes on every fourth save (a changed memo is one more synced write).
        in.comment = "Comment " + std::to_string(round / 4) + std::string(200, 'c');
        state.ResumeTiming();
        const SaveResult saved = SaveDay({*t.diary, *t.day}, *t.journal, in);
        if (!saved.saved) state.SkipWithError(saved.message.c_str());
    }
}
BENCHMARK(BM_SaveDay40_Diary)->Unit(benchmark::kMillisecond);

void BM_SaveDay40_SQLite(benchmark::State& state) {
    sqlite3* db = DiarySql();
    Exec(db, "PRAGMA synchronous=FULL;");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* ins = nullptr;
    // The deleted indexes are the ones the loop inserts again, so the day's index-81 meal note
    // survives every save.
    sqlite3_prepare_v2(db, "DELETE FROM diary WHERE person = ? AND date = ? AND idx IN (1,2,3,4,6,7,10,50,75)", -1, &del,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO diary(person, date, idx, subindex, descr, count, cal, prot, comments) VALUES(?,?,?,?,?,?,?,?,?)",
                       -1, &ins, nullptr);
    const std::string date = DayDate(1234);
    int round = 0;
    // Each commit holds one delete and 43 inserts: 40 food lines, the walk, the comment and the
    // personal record.
    for (auto _ : state) {
        ++round;
        Exec(db, "BEGIN");
        sqlite3_bind_int(del, 1, 1);
        sqlite3_bind_text(del, 2, date.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(del), db);
        sqlite3_reset(del);
        auto insert = [&](int index, int subindex, const std::string& desc, double count, double cal, const std::string& memo) {
            sqlite3_bind_int(ins, 1, 1);
            sqlite3_bind_text(ins, 2, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 3, index);
            sqlite3_bind_int(ins, 4, subindex);
            sqlite3_bind_text(ins, 5, desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 6, count);
            sqlite3_bind_double(ins, 7, cal);
            sqlite3_bind_double(ins, 8, 0);
            if (memo.empty())
                sqlite3_bind_null(ins, 9);
            else
                sqlite3_bind_text(ins, 9, memo.c_str(), -1, SQLITE_TRANSIENT);
            Check(sqlite3_step(ins), db);
            sqlite3_reset(ins);
        };
        for (int i = 0; i < kSavedLines; ++i)
            insert(std::vector<int>{1, 2, 3, 4, 6, 7}[std::size_t(i % 6)], i / 6 + 1, FoodName(i + round), 1 + round % 3,
                   100 + (i + round) % 300, "");
        insert(10, 1, "Walking", 30 + round % 10, 120, "");
        insert(75, 0, "Comment", 0, 0, "Comment " + std::to_string(round / 4) + std::string(200, 'c'));
        insert(50, 0, "Personal Record", 70.5, 0, "");
        // With WAL and synchronous=FULL, every commit syncs the write-ahead log before it returns.
        Exec(db, "COMMIT");
    }
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
}
BENCHMARK(BM_SaveDay40_SQLite)->Unit(benchmark::kMillisecond);

void BM_RepairDiary(benchmark::State& state) {
    // The shared work diary is closed first so its open files do not share the run with the
    // repaired diary.
    CloseTables();
    engine::SetRaiseExceptions(true);
    const std::string source = MakeDiary("current", datasets::tables::MakeDiaryTable(""));
    const std::string dir = (Folder() / "repair").string();
    for (auto _ : state) {
        state.PauseTiming();
        CopyFolder(source, dir);
        state.ResumeTiming();
        const RepairResult repaired = RepairDiary(dir, "support");
        if (!repaired.repaired) state.SkipWithError(repaired.message.c_str());
        // The diary opens again after a repair, building its index.
        auto diary = datasets::tables::MakeDiaryTable(dir);
        diary->ShowProgress = false;
        diary->open();
    }
}
BENCHMARK(BM_RepairDiary)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_UpgradeOldestLayout(benchmark::State& state) {
    CloseTables();
    engine::SetRaiseExceptions(true);
    // The oldest layout comes from MakeDiaryRepairTable and is generated in its own folder.
    const std::string source = MakeDiary("oldest", datasets::tables::MakeDiaryRepairTable(""));
    const std::string dir = (Folder() / "upgrade").string();
    for (auto _ : state) {
        state.PauseTiming();
        CopyFolder(source, dir);
        state.ResumeTiming();
        auto diary = datasets::tables::MakeDiaryTable(dir);
        diary->ShowProgress = false;
        const UpgradeResult upgraded = [&] {
            diary->open();
            return UpgradeDiary(dir, *diary);
        }();
        // A finished upgrade of the oldest layout takes exactly two steps, so any other count is
        // reported as an error with its failure text.
        if (upgraded.steps != 2) state.SkipWithError(upgraded.failure.c_str());
    }
}
BENCHMARK(BM_UpgradeOldestLayout)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zelko::diary::bench

int main(int argc, char** argv) {
    // The engine layers are set up before any benchmark runs. Afterwards, the whole per-process
    // folder is removed, including the SQLite file and all copies.
    zelko::datasets::EnsureEngineLayers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(zelko::diary::bench::Folder());
    return 0;
}
