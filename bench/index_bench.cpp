// Index benchmarks beside SQLite on the same work: 200,000 records; building a tag on a C 30
// field and one on an N 10 field (CREATE INDEX), 100,000 random exact look-ups per tag
// (indexed SELECT by key, the row read), and 20,000 appends with both tags open (INSERT with
// two indexes, in one transaction, and each in its own). Files live in a temporary folder; SQLite
// runs in WAL mode with synchronous=OFF because the engine does not force its writes to disk
// either.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/TzNdx.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace {

using namespace zelko::engine;

// The first 200,000 generated rows fill the table. The next 20,000 are kept for the append
// benchmarks.
constexpr int kRecords = 200000;
constexpr int kLookups = 100000;
constexpr int kAppends = 20000;

struct Row {
    std::string name;  // 30 characters
    std::int32_t num;
    double amount;
};

// The name is 8 to 29 random lowercase letters, padded with spaces to 30 characters, the same
// width as the C 30 field.
std::string randomName(std::mt19937& random) {
    std::string s(30, ' ');
    const int length = 8 + int(random() % 22);
    for (int i = 0; i < length; ++i) s[i] = char('a' + random() % 26);
    return s;
}

// The shared data set and its files, made once.
struct Data {
    std::filesystem::path dir;
    std::string table;
    std::string tableCopy;
    std::string database;
    std::vector<Row> rows;
    std::vector<Row> extra;  // rows to append

    Data() {
        dir = std::filesystem::temp_directory_path() / ("zelko-index-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        table = (dir / "bench.dbf").string();
        tableCopy = (dir / "bench.copy").string();
        database = (dir / "bench.sqlite").string();
        // With a fixed seed, both the table and the database get identical rows on every run.
        std::mt19937 random(2024);
        for (int i = 0; i < kRecords + kAppends; ++i) {
            Row row{randomName(random), std::int32_t(random() % 1000000000), double(random() % 1000000) / 100};
            (i < kRecords ? rows : extra).push_back(std::move(row));
        }
        SetRaiseExceptions(true);
        IndexInit();
        // The born field is never filled, and SQLite gets an empty string for it, so both sides
        // carry an unused fourth column.
        CreateDbf(table, {{"name", 'C', 30, 0}, {"num", 'N', 10, 0}, {"amount", 'N', 9, 2}, {"born", 'D', 8, 0}});
        Use(table + " EXCLUSIVE");
        for (const Row& row : rows) setRow(row);
        CloseAll();
        // The copy is made after CloseAll, so it holds the finished table with no index. Append
        // runs restore the table from it.
        std::filesystem::copy_file(table, tableCopy, std::filesystem::copy_options::overwrite_existing);
        makeDatabase();
    }
    ~Data() {
        CloseAll();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Writing the length byte as 30 stores the whole padded name. The int32 goes raw into the N 10
    // slot and the amount as a raw double. The row is appended to the current area.
    static void setRow(const Row& row) {
        ClearRecord();
        std::uint8_t* p = FieldAddress(1);
        p[0] = 30;
        std::memcpy(p + 1, row.name.data(), 30);
        std::memcpy(FieldAddress(2), &row.num, 4);
        std::memcpy(FieldAddress(3), &row.amount, 8);
        Append();
    }

    // The table is rebuilt from the 200,000 base rows in one transaction, without any index.
    void makeDatabase() {
        std::filesystem::remove(database);
        sqlite3* db = open();
        exec(db, "CREATE TABLE t (name TEXT, num INTEGER, amount REAL, born TEXT)");
        exec(db, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, '')", -1, &insert, nullptr);
        for (const Row& row : rows) bindAndStep(insert, row);
        sqlite3_finalize(insert);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }
    sqlite3* open() const {
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "PRAGMA synchronous=OFF");
        return db;
    }
    // Results are not checked, so a failing statement goes unnoticed here.
    static void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    static void bindAndStep(sqlite3_stmt* s, const Row& row) {
        // SQLITE_STATIC is enough because the rows live in data() until the program exits. The
        // full 30 bytes are bound, trailing spaces included, so the keys match the engine's padded
        // text.
        sqlite3_bind_text(s, 1, row.name.data(), 30, SQLITE_STATIC);
        sqlite3_bind_int(s, 2, row.num);
        sqlite3_bind_double(s, 3, row.amount);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    // The fixed seed gives both engines the same 100,000 zero-based row positions, with repeats
    // allowed.
    std::vector<int> lookupOrder() const {
        std::mt19937 random(77);
        std::vector<int> order(kLookups);
        for (int& i : order) i = int(random() % kRecords);
        return order;
    }
};

// A function-local static: its destructor runs at exit, closing the tables and removing the
// folder.
Data& data() {
    static Data d;
    return d;
}

void openTable(bool withIndex) {
    CloseAll();
    Use(data().table + " EXCLUSIVE");
    if (withIndex) SetIndexTo();
}

// --- This engine -------------------------------------------------------------------------------

void BM_Engine_BuildTag_C30(benchmark::State& state) {
    openTable(false);
    // The timing covers a full tag build in each iteration.
    for (auto _ : state) MakeIndex({{"NAME", "name"}});
}
BENCHMARK(BM_Engine_BuildTag_C30)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Engine_BuildTag_N10(benchmark::State& state) {
    openTable(false);
    for (auto _ : state) MakeIndex({{"NUM", "num"}});
}
BENCHMARK(BM_Engine_BuildTag_N10)->Unit(benchmark::kMillisecond)->Iterations(5);

void findAll(benchmark::State& state, int tag, bool byName, bool shared = false) {
    openTable(false);
    // Tags are numbered in the order listed here, so tag 1 is NAME and tag 2 is NUM.
    MakeIndex({{"NAME", "name"}, {"NUM", "num"}});
    if (shared) {
        CloseAll();
        Use(data().table);
    }
    SetIndexTo();
    SetOrderTo(tag);
    const auto order = data().lookupOrder();
    std::vector<std::string> keys;
    // Keys are built before timing starts: the padded name for tag 1 and the decimal text of num
    // for tag 2.
    for (int i : order) keys.push_back(byName ? data().rows[i].name : std::to_string(data().rows[i].num));
    for (auto _ : state) {
        int found = 0;
        // Each successful search adds one. Duplicate keys still count as found, so the total must
        // equal kLookups.
        for (const std::string& key : keys) found += FindExact(key);
        if (found != kLookups) state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
void BM_Engine_FindExact_C30(benchmark::State& state) { findAll(state, 1, true); }
void BM_Engine_FindExact_N10(benchmark::State& state) { findAll(state, 2, false); }
// Shared, as the program opens its tables: every search registers as a reader in the semaphore file.
void BM_Engine_FindExact_C30_Shared(benchmark::State& state) { findAll(state, 1, true, true); }
BENCHMARK(BM_Engine_FindExact_C30)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Engine_FindExact_N10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Engine_FindExact_C30_Shared)->Unit(benchmark::kMillisecond)->Iterations(3);

// Appends with both tags open: the table alone (exclusive), or shared as the program opens its
// tables, under one append lock, each append taking the index's write lock in its semaphore file.
void appendRows(benchmark::State& state, bool shared) {
    // Each iteration restores the unindexed table from the copy and rebuilds both tags, all
    // untimed. Every run therefore appends to the same 200,000 records.
    for (auto _ : state) {
        state.PauseTiming();
        CloseAll();
        std::filesystem::copy_file(data().tableCopy, data().table, std::filesystem::copy_options::overwrite_existing);
        openTable(false);
        MakeIndex({{"NAME", "name"}, {"NUM", "num"}});
        if (shared) {
            CloseAll();
            Use(data().table);
        }
        SetIndexTo();
        state.ResumeTiming();
        // In shared mode, one append lock covers all 20,000 rows, like the engine's one file lock
        // per batch.
        if (shared) ALock();
        for (const Row& row : data().extra) Data::setRow(row);
        if (shared) Unlock();
        CloseAll();  // the header and end mark reach the file
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}
void BM_Engine_Append_TwoTags(benchmark::State& state) { appendRows(state, false); }
void BM_Engine_Append_TwoTags_Shared(benchmark::State& state) { appendRows(state, true); }
BENCHMARK(BM_Engine_Append_TwoTags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Engine_Append_TwoTags_Shared)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- SQLite ------------------------------------------------------------------------------------

void createIndex(benchmark::State& state, const char* create, const char* drop) {
    sqlite3* db = data().open();
    for (auto _ : state) {
        state.PauseTiming();
        Data::exec(db, drop);
        state.ResumeTiming();
        Data::exec(db, create);
    }
    Data::exec(db, drop);
    sqlite3_close(db);
}
void BM_SQLite_CreateIndex_Text(benchmark::State& state) {
    createIndex(state, "CREATE INDEX iname ON t(name)", "DROP INDEX IF EXISTS iname");
}
void BM_SQLite_CreateIndex_Integer(benchmark::State& state) {
    createIndex(state, "CREATE INDEX inum ON t(num)", "DROP INDEX IF EXISTS inum");
}
BENCHMARK(BM_SQLite_CreateIndex_Text)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SQLite_CreateIndex_Integer)->Unit(benchmark::kMillisecond)->Iterations(5);

void lookups(benchmark::State& state, bool byName) {
    sqlite3* db = data().open();
    // Both indexes are made before the timed loop, and IF NOT EXISTS keeps a second call from
    // failing.
    Data::exec(db, "CREATE INDEX IF NOT EXISTS iname ON t(name)");
    Data::exec(db, "CREATE INDEX IF NOT EXISTS inum ON t(num)");
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       byName ? "SELECT name, num, amount, born FROM t WHERE name = ?"
                              : "SELECT name, num, amount, born FROM t WHERE num = ?",
                       -1, &select, nullptr);
    const auto order = data().lookupOrder();
    for (auto _ : state) {
        int found = 0;
        for (int i : order) {
            const Row& row = data().rows[i];
            if (byName)
                sqlite3_bind_text(select, 1, row.name.data(), 30, SQLITE_STATIC);
            else
                sqlite3_bind_int(select, 1, row.num);
            // A hit reads all four columns, as the engine makes the whole record current.
            if (sqlite3_step(select) == SQLITE_ROW) {
                ++found;
                benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
                benchmark::DoNotOptimize(sqlite3_column_int(select, 1));
                benchmark::DoNotOptimize(sqlite3_column_double(select, 2));
                benchmark::DoNotOptimize(sqlite3_column_text(select, 3));
            }
            sqlite3_reset(select);
        }
        if (found != kLookups) state.SkipWithError("a key was not found");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kLookups);
}
void BM_SQLite_Lookup_Text(benchmark::State& state) { lookups(state, true); }
void BM_SQLite_Lookup_Integer(benchmark::State& state) { lookups(state, false); }
BENCHMARK(BM_SQLite_Lookup_Text)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite_Lookup_Integer)->Unit(benchmark::kMillisecond)->Iterations(3);

void insertRows(benchmark::State& state, bool oneTransaction) {
    for (auto _ : state) {
        state.PauseTiming();
        // The database is rebuilt with both indexes before each timed batch, so every run inserts
        // into the same 200,000 indexed rows.
        data().makeDatabase();
        sqlite3* db = data().open();
        Data::exec(db, "CREATE INDEX iname ON t(name)");
        Data::exec(db, "CREATE INDEX inum ON t(num)");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, '')", -1, &insert, nullptr);
        state.ResumeTiming();
        // Without BEGIN, each insert commits on its own.
        if (oneTransaction) Data::exec(db, "BEGIN");
        for (const Row& row : data().extra) Data::bindAndStep(insert, row);
        if (oneTransaction) Data::exec(db, "COMMIT");
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}
// All rows in one transaction: written at the commit.
void BM_SQLite_Insert_TwoIndexes(benchmark::State& state) { insertRows(state, true); }
// Each row its own transaction, as each of the engine's appends is complete on its own.
void BM_SQLite_Insert_TwoIndexes_EachCommitted(benchmark::State& state) { insertRows(state, false); }
BENCHMARK(BM_SQLite_Insert_TwoIndexes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite_Insert_TwoIndexes_EachCommitted)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
