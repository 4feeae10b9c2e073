// The food selector's search and browse lists on the shipped catalogue plus 200 user foods,
// side by side with SQLite doing the same work on the same rows:
//   - a word search (the user's foods, the shipped foods through the word table, the recipe
//     foods; every value of every row found), for "beef", "and with", "raw beef",
//     "chicken breast", "cheese" and "milk 2%": warm, and the first search of a new selector on
//     the open tables (which reads the shipped foods and the word table once);
//   - the foods of the largest group (about 380 foods) in name order.
// SQLite: the same rows in one table with every value, an FTS5 index on the names queried with
// prefix terms ("raw* beef*"), and the same search as LIKE '%raw%' AND LIKE '%beef%'; the group
// as an indexed range query. Needs the build's catalogue (target catalogue_data). Run by hand:
//   build/bench/selector_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/food_numbers.h"
#include "catalogue/food_search.h"
#include "catalogue/nutrient_names.h"
#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "engine/errors.h"
#include "engine/workarea.h"

#ifndef ZELKO_CATALOGUE_DIR
#error "ZELKO_CATALOGUE_DIR must name the build's catalogue folder"
#endif

namespace zelko::catalogue::bench {
namespace {

namespace fs = std::filesystem;

const char* const kQueries[] = {"beef", "and with", "raw beef", "chicken breast", "cheese", "milk 2%"};
// The same searches as FTS5 prefix queries and LIKE conditions ("2%" is no word).
const char* const kFtsQueries[] = {"beef*",   "and* with*", "raw* beef*", "chicken* breast*",
                                   "cheese*", "milk*"};
const std::vector<std::vector<std::string>> kLikeWords = {
    {"beef"}, {"and", "with"}, {"raw", "beef"}, {"chicken", "breast"}, {"cheese"}, {"milk"}};

struct Catalogue {
    fs::path dir;
    std::unique_ptr<datasets::TTzDbf> foods, favorites, words;
    int largestGroup = 0;
    sqlite3* db = nullptr;
};

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void Exec(sqlite3* db, const std::string& sql) {
    Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
}

void OpenTables(Catalogue& c) {
    c.foods = datasets::tables::MakeFoodsTable(c.dir.string());
    c.favorites = datasets::tables::MakeFavoritesTable(c.dir.string());
    c.words = datasets::tables::MakeWordTable(c.dir.string());
    c.foods->open();
    c.favorites->open();
    c.words->open();
}

// The rows SQLite holds: every food of both tables with all its values.
void FillSqlite(Catalogue& c) {
    Exec(c.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    std::string columns = "item INTEGER PRIMARY KEY, grp INTEGER, name TEXT, serving TEXT";
    std::string marks = "?, ?, ?, ?";
    for (std::string_view n : kNutrientNames) {
        columns += ", " + std::string(n) + " REAL";
        marks += ", ?";
    }
    Exec(c.db, "CREATE TABLE foods (" + columns + ")");
    Exec(c.db, "CREATE INDEX foods_group ON foods (grp, name)");
    Exec(c.db, "CREATE VIRTUAL TABLE foods_fts USING fts5(name, content='foods', content_rowid='item')");
    sqlite3_stmt* insert = nullptr;
    Check(
        sqlite3_prepare_v2(c.db, ("INSERT INTO foods VALUES (" + marks + ")").c_str(), -1, &insert, nullptr),
        c.db);
    Exec(c.db, "BEGIN");
    for (datasets::TTzDbf* t : {c.foods.get(), c.favorites.get()}) {
        t->SetOrderTo(0);
        for (t->GoTop(); !t->dEOF(); t->Skip(1)) {
            if (t->GetLongField("item_num") == 0) continue;
            sqlite3_bind_int(insert, 1, t->GetLongField("item_num"));
            sqlite3_bind_int(insert, 2, t->GetLongField("group_num"));
            const std::string name = t->GetCField("food"), serving = t->GetCField("serving");
            sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, serving.c_str(), -1, SQLITE_TRANSIENT);
            int column = 5;
            for (std::string_view n : kNutrientNames)
                sqlite3_bind_double(insert, column++, t->GetRealField(n));
            Check(sqlite3_step(insert), c.db);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    Exec(c.db, "INSERT INTO foods_fts (rowid, name) SELECT item, name FROM foods");
    Exec(c.db, "COMMIT");
}

Catalogue& Shared() {
    static Catalogue c = [] {
        Catalogue c;
        const fs::path shipped = ZELKO_CATALOGUE_DIR;
        if (!fs::exists(shipped / "foods30.dbf")) {
            std::fprintf(stderr, "no catalogue in %s: build the target catalogue_data\n", shipped.c_str());
            std::exit(1);
        }
        c.dir = fs::temp_directory_path() / ("zelko-selector-bench-" + std::to_string(::getpid()));
        fs::remove_all(c.dir);
        fs::create_directories(c.dir);
        for (const char* file : {"foods30.dbf", "foods30.MDX", "tindex30.dbf", "tindex30.MDX"}) {
            fs::copy_file(shipped / file, c.dir / file);
        }
        engine::ResetEngine();
        datasets::EnsureEngineLayers();
        OpenTables(c);
        // 200 user foods named after shipped ones.
        std::map<int, int> groupSizes;
        c.foods->SetOrderTo(0);
        int n = 0;
        for (c.foods->GoTop(); !c.foods->dEOF(); c.foods->Skip(1), ++n) {
            ++groupSizes[c.foods->GetLongField("group_num")];
            if (n % 44 != 0 || n / 44 >= 200) continue;
            const std::string name = "My " + c.foods->GetCField("food");
            const std::string serving = c.foods->GetCField("serving");
            const double cal = c.foods->GetRealField("cal");
            c.favorites->ClearRecord();
            c.favorites->SetLongField("tab_num", kFavoritesTab);
            c.favorites->SetLongField("item_num", kFirstUserFoodNumber + n / 44);
            c.favorites->SetLongField("group_num", kFavoritesGroup);
            c.favorites->SetCField("food", name.substr(0, 72));
            c.favorites->SetCField("serving", serving);
            c.favorites->SetRealField("cal", cal);
            c.favorites->ALock();
            c.favorites->AppendRec();
            c.favorites->UnLock();
        }
        for (const auto& [group, size] : groupSizes) {
            if (size > groupSizes[c.largestGroup]) c.largestGroup = group;
        }
        sqlite3_open((c.dir / "foods.sqlite").c_str(), &c.db);
        FillSqlite(c);
        return c;
    }();
    return c;
}

void BM_Search_Warm(benchmark::State& state) {
    Catalogue& c = Shared();
    FoodSearch finder(*c.foods, *c.favorites, *c.words);
    const char* text = kQueries[state.range(0)];
    finder.Search(text);
    std::size_t rows = 0;
    for (auto _ : state) {
        const SearchResult r = finder.Search(text);
        rows = r.rows.size();
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.SetLabel(std::string(text) + ": " + std::to_string(rows) + " rows");
}
BENCHMARK(BM_Search_Warm)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The first search of a new selector on the open tables: it reads the shipped foods and the
// word table whole, then searches.
void BM_Search_FirstAfterOpening(benchmark::State& state) {
    Catalogue& c = Shared();
    for (auto _ : state) {
        FoodSearch finder(*c.foods, *c.favorites, *c.words);
        benchmark::DoNotOptimize(finder.Search("raw beef").rows.data());
    }
}
BENCHMARK(BM_Search_FirstAfterOpening)->Unit(benchmark::kMillisecond);

void BM_Group_Largest(benchmark::State& state) {
    Catalogue& c = Shared();
    FoodSearch finder(*c.foods, *c.favorites, *c.words);
    finder.Search("beef");
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<FoodRow> list = finder.GroupFoods(c.largestGroup);
        rows = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetLabel(std::to_string(rows) + " foods");
}
BENCHMARK(BM_Group_Largest)->Unit(benchmark::kMillisecond);

// Reads every value of every row a statement gives, as the result rows hold them.
std::size_t ReadRows(sqlite3_stmt* statement, sqlite3* db) {
    std::size_t rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (i == 2 || i == 3) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            } else {
                benchmark::DoNotOptimize(sqlite3_column_double(statement, i));
            }
        }
    }
    Check(rc, db);
    sqlite3_reset(statement);
    return rows;
}

void BM_Sqlite_Fts5Prefix(benchmark::State& state) {
    Catalogue& c = Shared();
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(c.db,
                             "SELECT foods.* FROM foods_fts JOIN foods ON foods.item = foods_fts.rowid "
                             "WHERE foods_fts MATCH ?",
                             -1, &statement, nullptr),
          c.db);
    sqlite3_bind_text(statement, 1, kFtsQueries[state.range(0)], -1, SQLITE_STATIC);
    std::size_t rows = 0;
    for (auto _ : state) rows = ReadRows(statement, c.db);
    sqlite3_finalize(statement);
    state.SetLabel(std::string(kFtsQueries[state.range(0)]) + ": " + std::to_string(rows) + " rows");
}
BENCHMARK(BM_Sqlite_Fts5Prefix)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_Sqlite_Like(benchmark::State& state) {
    Catalogue& c = Shared();
    const std::vector<std::string>& words = kLikeWords[std::size_t(state.range(0))];
    std::string sql = "SELECT * FROM foods WHERE 1";
    for (std::size_t i = 0; i < words.size(); ++i) sql += " AND name LIKE ?";
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(c.db, sql.c_str(), -1, &statement, nullptr), c.db);
    std::vector<std::string> patterns;
    for (const std::string& w : words) patterns.push_back("%" + w + "%");
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        sqlite3_bind_text(statement, int(i + 1), patterns[i].c_str(), -1, SQLITE_STATIC);
    }
    std::size_t rows = 0;
    for (auto _ : state) rows = ReadRows(statement, c.db);
    sqlite3_finalize(statement);
    state.SetLabel(std::string(kQueries[state.range(0)]) + ": " + std::to_string(rows) + " rows");
}
BENCHMARK(BM_Sqlite_Like)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_Sqlite_Group(benchmark::State& state) {
    Catalogue& c = Shared();
    sqlite3_stmt* statement = nullptr;
    Check(
        sqlite3_prepare_v2(c.db, "SELECT * FROM foods WHERE grp = ? ORDER BY name", -1, &statement, nullptr),
        c.db);
    sqlite3_bind_int(statement, 1, c.largestGroup);
    std::size_t rows = 0;
    for (auto _ : state) rows = ReadRows(statement, c.db);
    sqlite3_finalize(statement);
    state.SetLabel(std::to_string(rows) + " foods");
}
BENCHMARK(BM_Sqlite_Group)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelko::catalogue::bench

BENCHMARK_MAIN();
