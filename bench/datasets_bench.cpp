// The dataset components on the path to the first window, side by side with SQLite doing the
// same work:
//   - opening the five catalogue tables as start-up does (tabs, groups, foods and favourites
//     declared CreateIndex = ciAlways, so their index files are rebuilt at every open; the word
//     table opens its index), on a food table of 9,000 rows;
//   - loading a day: Find of the partial diary key (person and date) and reading the day's 20
//     records, in a diary of 100,000 records; the same through the component's range read;
//   - a month walk (one person's month, 30 days of 20 records) and a five-year graph's reads
//     (60 month walks) through the range read, and the month walk as Find + Skip.
// Every table is opened shared, as the program opens them.
// SQLite opens the same tables and REINDEXes the same indexes, and runs the day as a range
// query on an index over (person, date, index, subindex). Run by hand:
//   build/bench/datasets_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datasets/UTzFDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "engine/TzNdx.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::datasets::bench {
namespace {

namespace fs = std::filesystem;

// kFoods sets the number of food rows and the range of item numbers the word rows point to. kWords
// is a little over three times kFoods, so i / kFoods in the word fill runs from 0 to 3 and picks
// one of four text offsets.
constexpr int kFoods = 9000;
constexpr int kWords = 30000;
// kDays times kPerDay gives the diary's record count. Every day holds exactly kPerDay records,
// which the Find + Skip day loops count on.
constexpr int kDays = 5000;
constexpr int kPerDay = 20;  // 100,000 diary records
// Sixty months of 30 days use days 0 to 1,799. All of them fall within person 1's first 2,000
// days, so every graph month is a full month of person 1.
constexpr int kGraphMonths = 60;

// Person 1 keeps the diary for the first 2,000 days (66 months, enough for a five-year graph),
// persons 2 and 3 share the rest, so that a month of one person holds 30 days.
int DayPerson(int day) { return day < 2000 ? 1 : 2 + day % 2; }

// One temporary folder per process, named with the process id. The first call empties and creates
// it, and later calls return the same path. Every table and SQLite file of a run therefore lands
// together, and main removes them all at once.
fs::path Folder() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("zelko-datasets-bench-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Aborts the run on any SQLite result other than OK, DONE or ROW, after printing the connection's
// last error. Any call wrapped in Check therefore never continues past a failure.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void Exec(sqlite3* db, const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db); }

// Writes rows into a new table file through the engine alone (the fastest way to a big file).
void FillTable(TTzDbf& declaration, int rows, const std::function<void(int)>& setRow) {
    EnsureEngineLayers();  // the memo layer creates the diary's memo file
    // The field definitions come from the declaration's own field text and file name, so the file
    // written here is the one the table class later opens.
    auto defs = ParseDbfFields(declaration.DbfFields, declaration.name(), false);
    engine::CreateDbf(declaration.DbfFileName(), *defs);
    // The fill opens the new file exclusive in work area 0, unlike the shared opens being
    // measured. Use with an empty name closes it at the end.
    engine::Select(0);
    engine::Use(declaration.DbfFileName() + " EXCLUSIVE");
    for (int i = 0; i < rows; ++i) {
        // Each row runs ClearRecord, then lets setRow write into the record buffer through SetC,
        // SetI and SetR, and then appends.
        engine::ClearRecord();
        setRow(i);
        engine::Append();
    }
    engine::Use("");
}

// Copies text into the field from its second byte on, taking at most as many bytes as the field's
// first byte holds. Longer text is cut, and bytes past the copied part are left untouched.
void SetC(const char* field, const std::string& text) {
    std::uint8_t* p = engine::FieldAddress(engine::FieldNo(field));
    std::size_t n = std::min<std::size_t>(text.size(), p[0]);
    std::memcpy(p + 1, text.data(), n);
}
// SetI and SetR write the raw 4-byte integer and 8-byte double, in host byte order, at the field's
// address.
void SetI(const char* field, std::int32_t v) { std::memcpy(engine::FieldAddress(engine::FieldNo(field)), &v, 4); }
void SetR(const char* field, double v) { std::memcpy(engine::FieldAddress(engine::FieldNo(field)), &v, 8); }

// The last digit of i picks the first word, the tens digit picks the second, and the number keeps
// every name distinct. Example: i = 27 gives words[7] and words[2], so "milk cheese 27".
std::string FoodName(int i) {
    static const char* words[] = {"apple", "bread", "cheese", "raw", "baked", "chicken", "rice", "milk", "orange", "soup"};
    return std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " " + std::to_string(i);
}

// The catalogue files (and the same tables in SQLite), made once.
void MakeCatalogue() {
    // Every benchmark calls this, but the static flag builds the files only once per process.
    static bool made = false;
    if (made) return;
    made = true;
    engine::SetRaiseExceptions(true);
    const std::string dir = Folder().string();
    // Tab sort orders run backwards, from 20 down to 1, so ordering by sort order and by tab
    // number give different results.
    FillTable(*tables::MakeTabsTable(dir), 20, [](int i) {
        SetI("tab_num", i + 1);
        SetI("sort_order", 20 - i);
        SetC("tab_name", "Tab " + std::to_string(i));
    });
    // 300 groups are spread over the 20 tabs by i % 20 + 1. sort_order, i / 20, numbers the groups
    // within each tab from 0 to 14.
    FillTable(*tables::MakeGroupsTable(dir), 300, [](int i) {
        SetI("tab_num", i % 20 + 1);
        SetI("group_num", i + 1);
        SetI("sort_order", i / 20);
        SetC("group_name", "Group " + std::to_string(i));
    });
    // Foods and favourites share one fill, and the row count is chosen by comparing the factory
    // pointer: kFoods for foods, 200 for favourites. cal and prot repeat with periods of 700 and
    // 40.
    for (auto* make : {&tables::MakeFoodsTable, &tables::MakeFavoritesTable}) {
        const int rows = make == &tables::MakeFoodsTable ? kFoods : 200;
        FillTable(*make(dir), rows, [](int i) {
            SetI("tab_num", i % 20 + 1);
            SetI("item_num", i + 1);
            SetI("group_num", i % 300 + 1);
            SetC("food", FoodName(i));
            SetC("serving", "1 serving");
            SetR("cal", i % 700);
            SetR("prot", i % 40);
        });
    }
    // Each word is a 4-character slice of a food name at offset 0, 2, 4 or 6, picked by i /
    // kFoods, and it points back at that food's item number. Example: i = 9001 takes food 1,
    // "bread apple 1", and offset 2 gives "ead ".
    FillTable(*tables::MakeWordTable(dir), kWords, [](int i) {
        SetC("word", FoodName(i % kFoods).substr((i / kFoods) * 2, 4));
        SetI("item_num", i % kFoods + 1);
    });
    // The word table's index is built once here; the others are rebuilt at every open.
    auto words = tables::MakeWordTable(dir);
    words->open();
    words->close();

    // Builds the SQLite copy of the catalogue in one WAL transaction. The indexes made here are
    // the ones the SQLite open benchmark REINDEXes.
    sqlite3* db = nullptr;
    sqlite3_open((Folder() / "catalogue.sqlite").c_str(), &db);
    Exec(db, "PRAGMA journal_mode=WAL; BEGIN;");
    Exec(db, "CREATE TABLE tabs(tab_num INT, sort_order INT, tab_name TEXT);"
             "CREATE INDEX fd1t ON tabs(sort_order); CREATE INDEX fd2t ON tabs(tab_num); CREATE INDEX fd3t ON tabs(tab_name);"
             "CREATE TABLE groups(tab_num INT, group_num INT, sort_order INT, group_name TEXT);"
             "CREATE INDEX tg1 ON groups(tab_num, sort_order); CREATE INDEX tg2 ON groups(group_num);"
             "CREATE INDEX tg3 ON groups(tab_num, substr(group_name, 1, 30));"
             "CREATE TABLE words(word TEXT, item_num INT); CREATE INDEX tindex1 ON words(word);");
    std::string nutrients;
    // Adds 52 REAL columns, n0 to n51, to both food tables. Only n0 gets a value: i % 700, as in
    // the cal field.
    for (int i = 0; i < 52; ++i) nutrients += ", n" + std::to_string(i) + " REAL";
    for (const char* t : {"foods", "fav"}) {
        const std::string table = t;
        Exec(db, "CREATE TABLE " + table + "(tab_num INT, item_num INT, group_num INT, sort_order INT, food TEXT, serving TEXT" +
                     nutrients + ");" + "CREATE INDEX " + table + "_fd1 ON " + table + "(item_num);" + "CREATE INDEX " +
                     table + "_fd2 ON " + table + "(substr(food, 1, 30));" + "CREATE INDEX " + table + "_fd3 ON " + table +
                     "(group_num, substr(food, 1, 30));");
        sqlite3_stmt* st = nullptr;
        // The insert is prepared once and reset after each step, so only the bindings change from
        // row to row.
        sqlite3_prepare_v2(db, ("INSERT INTO " + table + "(tab_num, item_num, group_num, food, serving, n0) VALUES(?,?,?,?,?,?)").c_str(),
                           -1, &st, nullptr);
        const int rows = table == "foods" ? kFoods : 200;
        for (int i = 0; i < rows; ++i) {
            sqlite3_bind_int(st, 1, i % 20 + 1);
            sqlite3_bind_int(st, 2, i + 1);
            sqlite3_bind_int(st, 3, i % 300 + 1);
            std::string food = FoodName(i);
            sqlite3_bind_text(st, 4, food.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, "1 serving", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 6, i % 700);
            Check(sqlite3_step(st), db);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    // Groups and tabs are inserted with literal SQL, using the same values as the table fill.
    for (int i = 0; i < 300; ++i)
        Exec(db, "INSERT INTO groups VALUES(" + std::to_string(i % 20 + 1) + "," + std::to_string(i + 1) + "," +
                     std::to_string(i / 20) + ",'Group " + std::to_string(i) + "');");
    for (int i = 0; i < 20; ++i)
        Exec(db, "INSERT INTO tabs VALUES(" + std::to_string(i + 1) + "," + std::to_string(20 - i) + ",'Tab " +
                     std::to_string(i) + "');");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO words VALUES(?, ?)", -1, &st, nullptr);
    for (int i = 0; i < kWords; ++i) {
        // Uses the same slice and item number as the word table fill, so both word sets match.
        std::string word = FoodName(i % kFoods).substr((i / kFoods) * 2, 4);
        sqlite3_bind_text(st, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, i % kFoods + 1);
        Check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT;");
    sqlite3_close(db);
}

// Each iteration creates and opens all five catalogue tables in start-up order. The vector drops
// them at the end of the iteration, so their destruction is timed too. Reading RecCount keeps the
// opens from being optimised away.
void BM_OpenCatalogue_Tables(benchmark::State& state) {
    MakeCatalogue();
    const std::string dir = Folder().string();
    for (auto _ : state) {
        std::vector<std::unique_ptr<TTzDbf>> open;
        for (auto* make : {&tables::MakeTabsTable, &tables::MakeGroupsTable, &tables::MakeFoodsTable,
                           &tables::MakeFavoritesTable, &tables::MakeWordTable}) {
            open.push_back(make(dir));
            open.back()->ShowProgress = false;
            open.back()->open();
        }
        benchmark::DoNotOptimize(open.back()->RecCount());
    }
}
BENCHMARK(BM_OpenCatalogue_Tables)->Unit(benchmark::kMillisecond);

// Each iteration opens the SQLite file, rebuilds the indexes of the four tables whose table files
// rebuild theirs at open, and counts the word rows as the touch on the fifth table. The connection
// is closed inside the timed loop.
void BM_OpenCatalogue_SQLite(benchmark::State& state) {
    MakeCatalogue();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open((Folder() / "catalogue.sqlite").c_str(), &db);
        Exec(db, "REINDEX tabs; REINDEX groups; REINDEX foods; REINDEX fav;");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM words", -1, &st, nullptr);
        Check(sqlite3_step(st), db);
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_OpenCatalogue_SQLite)->Unit(benchmark::kMillisecond);

// --- Day load ------------------------------------------------------------------------------------

std::string DayDate(int day) {
    // Consecutive days from 2010-01-01, written "yyyymmdd" (a 30-day month is enough for keys).
    int y = 2010 + day / 360, m = (day / 30) % 12 + 1, d = day % 30 + 1;
    // Every 30 days make a month and every 12 months a year. Day 395 becomes year 2011, month 2,
    // day 6, written "20110206". Later days always give larger text, so the key ranges follow day
    // order.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

// On the first call, builds the 100,000-record diary in its own subfolder, opens it shared with
// order 1 and keeps it for the whole process. Later calls return the same holder, which main
// resets at exit.
std::unique_ptr<TTzDbf>& Diary() {
    static std::unique_ptr<TTzDbf> diary;
    if (diary) return diary;
    engine::SetRaiseExceptions(true);
    const std::string dir = (Folder() / "diary").string();
    fs::create_directories(dir);
    diary = tables::MakeDiaryTable(dir);
    FillTable(*diary, kDays * kPerDay, [](int i) {
        const int day = i / kPerDay, line = i % kPerDay;
        SetI("person", DayPerson(day));
        SetC("date", DayDate(day));
        SetI("index", line < 15 ? 1 + line / 5 : 10);
        SetI("subindex", line % 5 + 1);
        SetC("desc", FoodName(i % kFoods));
        SetR("count", 1);
        SetR("cal", i % 500);
    });
    diary->ShowProgress = false;
    diary->open();  // builds the index file once
    diary->SetOrderTo(1);
    return diary;
}

// Builds the SQLite diary once, with the same rows as the table file. The index over (person,
// date, idx, subindex) is created after all inserts, inside the same transaction.
sqlite3* DiarySql() {
    static sqlite3* db = nullptr;
    if (db) return db;
    sqlite3_open((Folder() / "diary.sqlite").c_str(), &db);
    Exec(db, "PRAGMA journal_mode=WAL; BEGIN;"
             "CREATE TABLE diary(person INT, date TEXT, idx INT, subindex INT, descr TEXT, count REAL, cal REAL);");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO diary VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr);
    for (int i = 0; i < kDays * kPerDay; ++i) {
        const int day = i / kPerDay, line = i % kPerDay;
        sqlite3_bind_int(st, 1, DayPerson(day));
        std::string date = DayDate(day), desc = FoodName(i % kFoods);
        sqlite3_bind_text(st, 2, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, line < 15 ? 1 + line / 5 : 10);
        sqlite3_bind_int(st, 4, line % 5 + 1);
        sqlite3_bind_text(st, 5, desc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, 1);
        sqlite3_bind_double(st, 7, i % 500);
        Check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(db, "CREATE INDEX tag1 ON diary(person, date, idx, subindex); COMMIT;");
    return db;
}

void BM_DayLoad_Tables(benchmark::State& state) {
    auto& diary = Diary();
    // Seed 7 is shared with the SQLite and range day loads, so all three read the same sequence of
    // days.
    std::mt19937 random(7);
    std::int64_t records = 0;
    for (auto _ : state) {
        const int day = int(random() % kDays);
        char key[16];
        // The key prefix is the person, right-aligned in three characters, followed by the date.
        // Person 1 on day 0 gives "  120100101".
        std::snprintf(key, sizeof key, "%3d", DayPerson(day));
        const std::string prefix = key + DayDate(day);
        double total = 0;
        int read = 0;
        if (diary->Find(prefix)) {
            // The loop stops after kPerDay records instead of comparing keys, relying on every day
            // holding exactly that many records.
            while (!diary->dEOF() && read < kPerDay) {
                total += diary->GetRealField("cal") * diary->GetRealField("count");
                benchmark::DoNotOptimize(diary->GetCField("desc"));
                total += diary->GetLongField("index");
                ++read;
                diary->Skip(1);
            }
        }
        records += read;
        benchmark::DoNotOptimize(total);
    }
    // records is the mean per iteration: 20 whenever every Find succeeds. This shows the compared
    // loads read the same amount.
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK(BM_DayLoad_Tables)->Unit(benchmark::kMicrosecond);

void BM_DayLoad_SQLite(benchmark::State& state) {
    sqlite3* db = DiarySql();
    sqlite3_stmt* st = nullptr;
    // The statement is prepared once, outside the timing. Each iteration binds person and date,
    // steps to the end, and resets the statement for the next binding.
    sqlite3_prepare_v2(db,
                       "SELECT idx, descr, count, cal FROM diary WHERE person = ? AND date = ? "
                       "ORDER BY person, date, idx, subindex",
                       -1, &st, nullptr);
    std::mt19937 random(7);
    std::int64_t records = 0;
    for (auto _ : state) {
        const int day = int(random() % kDays);
        const std::string date = DayDate(day);
        sqlite3_bind_int(st, 1, DayPerson(day));
        sqlite3_bind_text(st, 2, date.c_str(), -1, SQLITE_TRANSIENT);
        double total = 0;
        int read = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            total += sqlite3_column_double(st, 3) * sqlite3_column_double(st, 2);
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            total += sqlite3_column_int(st, 0);
            ++read;
        }
        sqlite3_reset(st);
        records += read;
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK(BM_DayLoad_SQLite)->Unit(benchmark::kMicrosecond);

// Builds the key prefix the same way the day load does: the person as "%3d", then the full date or
// a date prefix.
std::string DiaryKey(int person, std::string_view date) {
    char key[16];
    std::snprintf(key, sizeof key, "%3d", person);
    return key + std::string(date);
}

// Field numbers are looked up once per benchmark, so the range callbacks read fields by number
// rather than by name on every row.
struct DiaryFields {
    int index, desc, count, cal;
};
DiaryFields FieldsOf(TTzDbf& diary) {
    return {diary.FieldNo("index"), diary.FieldNo("desc"), diary.FieldNo("count"), diary.FieldNo("cal")};
}

// The day load as the program does it: one range read of the person and date, the same values
// read as the Find + Skip loop above.
double DayByRange(TTzDbf& diary, const DiaryFields& f, int day, int* read) {
    double total = 0;
    // The callback does the same cal × count, index and description reads as the Find + Skip loop.
    // It counts rows through read, so callers can add up across calls.
    diary.ReadRange(DiaryKey(DayPerson(day), DayDate(day)), [&](const TRangeRow& row) {
        total += row.number(f.cal) * row.number(f.count);
        benchmark::DoNotOptimize(row.text(f.desc));
        total += row.number(f.index);
        ++*read;
        return true;
    });
    return total;
}

void BM_DayLoad_Range(benchmark::State& state) {
    auto& diary = Diary();
    const DiaryFields f = FieldsOf(*diary);
    std::mt19937 random(7);
    std::int64_t records = 0;
    for (auto _ : state) {
        int read = 0;
        benchmark::DoNotOptimize(DayByRange(*diary, f, int(random() % kDays), &read));
        records += read;
    }
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK(BM_DayLoad_Range)->Unit(benchmark::kMicrosecond);

// A graph's month: the calories of every record of one person's month ("yyyymm" prefix).
double MonthByRange(TTzDbf& diary, const DiaryFields& f, int month, int* read) {
    double total = 0;
    // The prefix is person 1 plus the "yyyymm" of the month's first day. Month 13 starts on day
    // 390, which gives "  1201102" and matches all 600 records of that month.
    diary.ReadRange(DiaryKey(1, DayDate(month * 30).substr(0, 6)), [&](const TRangeRow& row) {
        total += row.number(f.cal);
        ++*read;
        return true;
    });
    return total;
}

// Reads the same month by Find + Skip. Each record's current key is compared with the prefix, and
// the walk ends at the first key that differs or at end of file, because a month, unlike a day,
// has no fixed count in this loop.
double MonthByFindSkip(TTzDbf& diary, const DiaryFields& f, int month, int* read) {
    const std::string prefix = DiaryKey(1, DayDate(month * 30).substr(0, 6));
    double total = 0;
    if (diary.Find(prefix)) {
        for (; !diary.dEOF(); diary.Skip(1)) {
            if (engine::CurrentKeyText().compare(0, prefix.size(), prefix) != 0) break;
            total += diary.GetRealField("cal");
            ++*read;
        }
    }
    return total;
}

// One template body serves both month readers, with seed 11, the same seed the SQLite month walk
// uses, so all three walk the same months.
template <double (*Walk)(TTzDbf&, const DiaryFields&, int, int*)>
void BM_MonthWalk(benchmark::State& state) {
    auto& diary = Diary();
    const DiaryFields f = FieldsOf(*diary);
    std::mt19937 random(11);
    std::int64_t records = 0;
    for (auto _ : state) {
        int read = 0;
        benchmark::DoNotOptimize(Walk(*diary, f, int(random() % kGraphMonths), &read));
        records += read;
    }
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK_TEMPLATE(BM_MonthWalk, MonthByRange)->Name("BM_MonthWalk_Range")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MonthWalk, MonthByFindSkip)->Name("BM_MonthWalk_FindSkip")->Unit(benchmark::kMicrosecond);

// Each iteration reads all 60 months in order, as a five-year graph does. records should come to
// 60 × 600 = 36,000.
void BM_FiveYearGraph_Range(benchmark::State& state) {
    auto& diary = Diary();
    const DiaryFields f = FieldsOf(*diary);
    std::int64_t records = 0;
    for (auto _ : state) {
        int read = 0;
        double total = 0;
        for (int month = 0; month < kGraphMonths; ++month) total += MonthByRange(*diary, f, month, &read);
        benchmark::DoNotOptimize(total);
        records += read;
    }
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK(BM_FiveYearGraph_Range)->Unit(benchmark::kMillisecond);

// SQLite: the month as a range on (person, date).
int MonthSql(sqlite3_stmt* st, int month, double* total) {
    // Describes the month as a text range from "yyyymm01" to "yyyymm31". The written dates only
    // reach day 30, so the range covers the whole month. Month 13 gives "20110201" to "20110231".
    const std::string first = DayDate(month * 30).substr(0, 6) + "01", last = first.substr(0, 6) + "31";
    // The person is fixed at 1, matching the table month readers.
    sqlite3_bind_int(st, 1, 1);
    sqlite3_bind_text(st, 2, first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, last.c_str(), -1, SQLITE_TRANSIENT);
    int read = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        *total += sqlite3_column_double(st, 0);
        ++read;
    }
    sqlite3_reset(st);
    return read;
}

// Prepared once per benchmark and finalized at its end. The ORDER BY lists the same columns as the
// diary index.
sqlite3_stmt* MonthStatement() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(DiarySql(),
                       "SELECT cal FROM diary WHERE person = ? AND date BETWEEN ? AND ? "
                       "ORDER BY person, date, idx, subindex",
                       -1, &st, nullptr);
    return st;
}

void BM_MonthWalk_SQLite(benchmark::State& state) {
    sqlite3_stmt* st = MonthStatement();
    std::mt19937 random(11);
    std::int64_t records = 0;
    for (auto _ : state) {
        double total = 0;
        records += MonthSql(st, int(random() % kGraphMonths), &total);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK(BM_MonthWalk_SQLite)->Unit(benchmark::kMicrosecond);

void BM_FiveYearGraph_SQLite(benchmark::State& state) {
    sqlite3_stmt* st = MonthStatement();
    std::int64_t records = 0;
    for (auto _ : state) {
        double total = 0;
        for (int month = 0; month < kGraphMonths; ++month) records += MonthSql(st, month, &total);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    state.counters["records"] = benchmark::Counter(double(records) / double(state.iterations()));
}
BENCHMARK(BM_FiveYearGraph_SQLite)->Unit(benchmark::kMillisecond);

// For counting system calls (strace -c): "--syscalls=<day|dayskip|month|monthskip>:<n>" sets the
// diary up, then runs n of that read and nothing else; the difference to n = 0 is theirs.
bool RunForSyscalls(std::string_view arg) {
    constexpr std::string_view flag = "--syscalls=";
    // Any other argument falls through to the benchmark library in main.
    if (arg.substr(0, flag.size()) != flag) return false;
    arg.remove_prefix(flag.size());
    const std::string what(arg.substr(0, arg.find(':')));
    // The count follows the colon, so "day:100" runs 100 day reads.
    const int n = std::stoi(std::string(arg.substr(arg.find(':') + 1)));
    auto& diary = Diary();
    const DiaryFields f = FieldsOf(*diary);
    int read = 0;
    double total = 0;
    for (int i = 0; i < n; ++i) {
        // The day and month come from i rather than a random source, so runs with the same n do
        // the same reads. Example: i = 3 reads day 21 and month 3.
        const int day = i * 7 % kDays, month = i % kGraphMonths;
        if (what == "day") total += DayByRange(*diary, f, day, &read);
        if (what == "month") total += MonthByRange(*diary, f, month, &read);
        if (what == "monthskip") total += MonthByFindSkip(*diary, f, month, &read);
        // dayskip is the Find + Skip day load, capped at kPerDay records.
        if (what == "dayskip" && diary->Find(DiaryKey(DayPerson(day), DayDate(day))))
            for (int k = 0; k < kPerDay && !diary->dEOF(); ++k, ++read, diary->Skip(1))
                total += diary->GetRealField("cal");
    }
    // Printing the record count and the total keeps the reads from being dropped as unused.
    std::printf("%s x %d: %d records (%g)\n", what.c_str(), n, read, total);
    return true;
}

}  // namespace
}  // namespace zelko::datasets::bench

int main(int argc, char** argv) {
    // With a --syscalls argument, only that read runs. Otherwise the benchmark library parses the
    // arguments and runs the registered benchmarks.
    if (argc < 2 || !zelko::datasets::bench::RunForSyscalls(argv[1])) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    // Teardown runs in both cases, in this order: the diary object is dropped, the engine is
    // closed, and then the temporary folder is removed with every table and SQLite file in it.
    benchmark::Shutdown();
    zelko::datasets::bench::Diary().reset();
    zelko::engine::CloseEngine();
    std::filesystem::remove_all(zelko::datasets::bench::Folder());
    return 0;
}
