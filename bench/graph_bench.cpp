// The graphs' and the calendar's reads on a five-year diary of two users (1,830 days x 27
// records each, about 99,000 records, the users' days side by side in the file), beside SQLite
// doing the same reads on an index over (person, date):
//   - a five-year detail graph: the day values of 1,830 days summed month by month (one search
//     per month, then a walk) and the picture drawn / a range select of the person's rows in
//     date order, summed per day, and the same picture drawn;
//   - a calendar month: FillMonth / a range select of the month's rows summed per day.
// Run by hand (ZELKO_BENCH_DIR, else the system's temporary folder, holds the files):
//   build/bench/graph_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/table_schema.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "reports/calendar_month.h"
#include "reports/graph_days.h"
#include "reports/graph_picture.h"

namespace zelko::reports::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// 1,830 days × 27 records × 2 people = 98,820 records, built in the same order for both engines.
constexpr int kDays = 1830;
constexpr int kPerDay = 27;  // 24 food lines, two exercise rows, the personal record
constexpr int kPeople = 2;
const Date kFirst{year(2021), January, day(1)};

// Any folder left by an earlier process with the same id is removed first. Nothing here removes
// the folder at exit.
fs::path Folder() {
    static fs::path dir = [] {
        const char* given = std::getenv("ZELKO_BENCH_DIR");
        fs::path d = fs::path(given ? given : fs::temp_directory_path().string()) /
                     ("zelko-graph-bench-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Dates are written as YYYYMMDD. For example, d = 0 gives "20210101" and d = 31 gives "20210201".
// Text in this form sorts in date order, which both the SQL BETWEEN and the engine key depend on.
std::string DayText(int d) {
    const Date date = AddDays(kFirst, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

int IndexOf(int line) {
    if (line < 24) return std::vector<int>{1, 2, 3, 4, 6, 7}[std::size_t(line / 4)];
    return line < 26 ? 10 : 50;
}

void SetC(const char* field, const std::string& text) {
    std::uint8_t* p = engine::FieldAddress(engine::FieldNo(field));
    // The slot's first byte limits how many characters are copied, and this function leaves that
    // byte unchanged.
    std::memcpy(p + 1, text.data(), std::min<std::size_t>(text.size(), p[0]));
}
void SetI(const char* field, std::int32_t v) { std::memcpy(engine::FieldAddress(engine::FieldNo(field)), &v, 4); }
// Fields with decimals take the raw 8-byte double. Other fields take a truncated 4-byte integer,
// so 1.5 would be stored as 1.
void SetR(const char* field, double v) {
    const int n = engine::FieldNo(field);
    if (engine::FieldDec(n) > 0) {
        std::memcpy(engine::FieldAddress(n), &v, 8);
    } else {
        SetI(field, std::int32_t(v));
    }
}

// The result is deterministic and lies in 0..399. For example, d = 1 and line = 2 give (7 + 26) %
// 400 = 33.
double CalOf(int d, int line) { return double((d * 7 + line * 13) % 400); }

datasets::TTzDbf& Diary() {
    static std::unique_ptr<datasets::TTzDbf> diary = [] {
        engine::SetRaiseExceptions(true);
        datasets::EnsureEngineLayers();
        const std::string dir = (Folder() / "zelko").string();
        fs::create_directories(dir);
        auto declaration = datasets::tables::MakeDiaryTable(dir);
        auto defs = datasets::ParseDbfFields(declaration->DbfFields, declaration->name(), false);
        const std::string file = (fs::path(dir) / "diary.dbf").string();
        engine::CreateDbf(file, *defs);
        engine::Select(0);
        // The file is filled while opened exclusive. It is then closed and reopened through the
        // dataset class, which builds the index.
        engine::Use(file + " EXCLUSIVE");
        // Days form the outer loop and people the inner one, so both people's rows for each day
        // sit next to each other in the file.
        for (int d = 0; d < kDays; ++d) {
            for (int person = 1; person <= kPeople; ++person) {
                for (int line = 0; line < kPerDay; ++line) {
                    engine::ClearRecord();
                    SetI("person", person);
                    SetC("date", DayText(d));
                    SetI("index", IndexOf(line));
                    SetI("subindex", line + 1);
                    SetC("desc", "food");
                    SetR("count", IndexOf(line) == 50 ? 170 : 1.5);
                    SetR("cal", CalOf(d, line));
                    engine::Append();
                }
            }
        }
        engine::Use("");
        auto opened = datasets::tables::MakeDiaryTable(dir);
        opened->ShowProgress = false;
        opened->open();  // builds the index
        return opened;
    }();
    return *diary;
}

// Any SQLite failure here aborts the program, because a partly built database would make the
// comparison meaningless.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// The rows go in the same order as the engine file's rows. One transaction covers the inserts and
// the index, and the connection stays open until the program ends.
sqlite3* Sql() {
    static sqlite3* db = [] {
        sqlite3* s = nullptr;
        sqlite3_open((Folder() / "diary.sqlite").string().c_str(), &s);
        Check(sqlite3_exec(s, "BEGIN; CREATE TABLE diary(person INT, date TEXT, idx INT, subindex INT, descr TEXT, "
                              "count REAL, cal REAL);", nullptr, nullptr, nullptr), s);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, "INSERT INTO diary VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int d = 0; d < kDays; ++d) {
            for (int person = 1; person <= kPeople; ++person) {
                for (int line = 0; line < kPerDay; ++line) {
                    const std::string date = DayText(d);
                    sqlite3_bind_int(st, 1, person);
                    sqlite3_bind_text(st, 2, date.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(st, 3, IndexOf(line));
                    sqlite3_bind_int(st, 4, line + 1);
                    sqlite3_bind_text(st, 5, "food", -1, SQLITE_STATIC);
                    sqlite3_bind_double(st, 6, IndexOf(line) == 50 ? 170 : 1.5);
                    sqlite3_bind_double(st, 7, CalOf(d, line));
                    Check(sqlite3_step(st), s);
                    sqlite3_reset(st);
                }
            }
        }
        sqlite3_finalize(st);
        Check(sqlite3_exec(s, "CREATE INDEX tag1 ON diary(person, date); COMMIT;", nullptr, nullptr, nullptr), s);
        return s;
    }();
    return db;
}

// The food calories of each day from first to last, read from SQLite in date order.
std::vector<double> SqlDays(const std::string& first, const std::string& last, int days) {
    // The prepared statement is made once and rebound on each call. It always reads person 1.
    static sqlite3_stmt* st = [] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Sql(), "SELECT date, idx, count, cal FROM diary WHERE person = 1 AND date BETWEEN ? AND ? "
                                  "ORDER BY date", -1, &s, nullptr);
        return s;
    }();
    // Each day's total goes in the slot at its offset from first. Days with no rows stay at 0.
    std::vector<double> values(std::size_t(days), 0.0);
    sqlite3_bind_text(st, 1, first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, last.c_str(), -1, SQLITE_TRANSIENT);
    const Date start{year(std::stoi(first.substr(0, 4))), month(unsigned(std::stoi(first.substr(4, 2)))),
                     day(unsigned(std::stoi(first.substr(6, 2))))};
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string date(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const int index = sqlite3_column_int(st, 1);
        // Only index values 1–4, 6 and 7 are kept, which per IndexOf are the 24 food lines. The
        // exercise and personal rows are skipped.
        if (index >= 10 || index == 5) continue;
        const Date on{year(std::stoi(date.substr(0, 4))), month(unsigned(std::stoi(date.substr(4, 2)))),
                      day(unsigned(std::stoi(date.substr(6, 2))))};
        values[std::size_t(DaysBetween(start, on))] += sqlite3_column_double(st, 3) * sqlite3_column_double(st, 2);
    }
    sqlite3_reset(st);
    return values;
}

DetailGraph GraphOf(std::vector<double> values) {
    DetailGraph g;
    // The graph always covers the full five years, so both benchmarks draw the same picture from
    // the same values.
    g.range = {kFirst, AddDays(kFirst, kDays - 1)};
    g.primary.name = "Calories";
    g.primary.colour = ColourNamed("Blue");
    g.primary.values = std::move(values);
    return g;
}

void BM_FiveYearGraph_Zelko(benchmark::State& state) {
    datasets::TTzDbf& diary = Diary();
    const DayRange range{kFirst, AddDays(kFirst, kDays - 1)};
    for (auto _ : state) {
        // Only the first returned series, the one for "cal", is drawn. Summing and drawing are
        // timed together, just as SQL fetching and drawing are in the SQLite version.
        auto sums = SumDays(diary, 1, range, {"cal"}, 1500);
        benchmark::DoNotOptimize(DrawDetailGraph(GraphOf(std::move(sums[0]))));
    }
    state.counters["days"] = kDays;
}
BENCHMARK(BM_FiveYearGraph_Zelko)->Unit(benchmark::kMillisecond);

void BM_FiveYearGraph_Sqlite(benchmark::State& state) {
    Sql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawDetailGraph(GraphOf(SqlDays(DayText(0), DayText(kDays - 1), kDays))));
    }
    state.counters["days"] = kDays;
}
BENCHMARK(BM_FiveYearGraph_Sqlite)->Unit(benchmark::kMillisecond);

void BM_CalendarMonth_Zelko(benchmark::State& state) {
    datasets::TTzDbf& diary = Diary();
    int m = 0;
    for (auto _ : state) {
        // The month cycles through 2022 one iteration after another. For example, m = 13 gives 13
        // % 12 + 1 = 2, which is February.
        benchmark::DoNotOptimize(FillMonth(diary, 1, 1500, year(2022) / month(unsigned(m++ % 12 + 1))));
    }
}
BENCHMARK(BM_CalendarMonth_Zelko)->Unit(benchmark::kMicrosecond);

void BM_CalendarMonth_Sqlite(benchmark::State& state) {
    Sql();
    int m = 0;
    for (auto _ : state) {
        char first[16], last[16];
        const unsigned mm = unsigned(m++ % 12 + 1);
        std::snprintf(first, sizeof first, "2022%02u01", mm);
        // Using the 31st for every month is safe for the text comparison. In shorter months, the
        // slots past the last real day simply stay 0.
        std::snprintf(last, sizeof last, "2022%02u31", mm);
        benchmark::DoNotOptimize(SqlDays(first, last, 31));
    }
}
BENCHMARK(BM_CalendarMonth_Sqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelko::reports::bench

BENCHMARK_MAIN();
