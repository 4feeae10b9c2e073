// The table engine against SQLite on the same work: 200,000 records of a C 30 and an N 10,2
// field appended as one batch, scanned in order, read at 100,000 random record numbers,
// replaced one by one, every tenth deleted, and the deleted ones removed (pack / VACUUM).
// Both use real files in one temporary folder (ZELKO_BENCH_DIR, else the system's).
// The engine opens its table shared, as the program does, and holds the file lock for each
// batch; SQLite runs in WAL mode (synchronous NORMAL) with one transaction per batch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/settings.h"
#include "engine/workarea.h"

namespace fs = std::filesystem;
using namespace zelko::engine;

namespace {

// Both engines get this many records, numbered 1 to 200,000, so engine record numbers and SQLite
// rowids line up one to one.
constexpr int kRecords = 200'000;
// The random-read benchmarks visit this many record numbers per iteration. Repeats are allowed, so
// some records are read more than once.
constexpr int kRandomReads = 100'000;

// --- Shared set-up ----------------------------------------------------------------------------

// Made once and never destroyed, so that the clean-up at exit can still use it.
const fs::path& Folder() {
    static const fs::path* folder = [] {
        const char* given = std::getenv("ZELKO_BENCH_DIR");
        fs::path base = given ? fs::path(given) : fs::temp_directory_path();
        // The process id in the folder name keeps two runs at the same time from sharing or
        // deleting each other's files.
        auto* dir = new fs::path(base / ("zelko-bench-" + std::to_string(::getpid())));
        fs::create_directories(*dir);
        // This is registered inside the one-time initializer, so it runs once, after main returns.
        // The error_code overload keeps a failed removal from throwing during exit.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return dir;
    }();
    return *folder;
}

// Every table and database file goes through this helper, so all of them land in the one folder
// that the exit handler removes.
std::string FileIn(const std::string& name) { return (Folder() / name).string(); }

// The name of record i (1-based), 30 characters or fewer, and its quantity.
std::string NameOf(int i, int round = 0) {
    // The longest name here is 25 characters plus the digits of round beyond the first. For
    // example, NameOf(42, 3) gives "Food item 0000042 round 3", which fits both the 40-byte buffer
    // and the 30-character field.
    char buf[40];
    std::snprintf(buf, sizeof buf, "Food item %07d round %d", i, round);
    return buf;
}
// Quantities stay below 1000 plus round, so they fit N 10,2. For example, i = 150042 gives 50042 /
// 100.0 = 500.42.
double QuantityOf(int i, int round = 0) { return (i % 100000) / 100.0 + round; }

const std::vector<std::uint32_t>& RandomRecords() {
    static const std::vector<std::uint32_t> numbers = [] {
        std::mt19937 gen(20261212);
        std::uniform_int_distribution<std::uint32_t> pick(1, kRecords);
        std::vector<std::uint32_t> out(kRandomReads);
        for (auto& n : out) n = pick(gen);
        return out;
    }();
    return numbers;
}

// --- The engine ---------------------------------------------------------------------------------

void StartEngine() {
    // The static initializer makes the reset and the settings run only on the first call. Later
    // benchmarks reuse the engine state unchanged.
    static bool started = [] {
        ResetEngine();
        SetRaiseExceptions(true);
        Settings.AnsiTables = true;
        return true;
    }();
    (void)started;
}

// In the value record, the name slot starts with a length byte followed by the characters. Nothing
// checks the size, so callers must keep text within 30 characters, as NameOf does.
void SetName(std::string_view text) {
    std::uint8_t* p = FieldAddress(1);
    p[0] = std::uint8_t(text.size());
    std::memcpy(p + 1, text.data(), text.size());
}
// The qty slot holds the number as a raw double, not as its text form.
void SetQuantity(double value) { std::memcpy(FieldAddress(2), &value, sizeof value); }

// Reads both fields of the current record out of the value record.
void ReadRecord() {
    const std::uint8_t* name = FieldAddress(1);
    double quantity;
    std::memcpy(&quantity, FieldAddress(2), sizeof quantity);
    // Reading the character at the length byte's offset touches both the length and the text. This
    // keeps the compiler from dropping the field reads.
    benchmark::DoNotOptimize(name[name[0]]);
    benchmark::DoNotOptimize(quantity);
}

void CreateEngineTable(const std::string& file) {
    // The layout matches the SQLite table: a 30-character name and a number with two decimals.
    CreateDbf(file, {{"name", 'C', 30, 0}, {"qty", 'N', 10, 2}});
}

// One file lock covers all 200,000 appends, so the cost of locking is paid once per batch. The
// appends go to whichever area is current, so callers must Use the table first.
void AppendAll() {
    if (!FLock()) throw std::runtime_error("file lock refused");
    for (int i = 1; i <= kRecords; ++i) {
        // Clearing first keeps the previous record's values from carrying into the next one.
        ClearRecord();
        SetName(NameOf(i));
        SetQuantity(QuantityOf(i));
        Append();
    }
    Unlock();
}

// This visits records 10, 20, …, 200,000, which is 20,000 deletions, all under one file lock. It
// needs the table open in the current area.
void DeleteEveryTenth() {
    if (!FLock()) throw std::runtime_error("file lock refused");
    for (int i = 10; i <= kRecords; i += 10) {
        Go(i);
        DeleteRec();
    }
    Unlock();
}

// A full table, and the same with every tenth record deleted, made once.
const std::string& EngineTable() {
    // Built on the first call and reused afterwards. Scan and RandomGo open this file directly and
    // only read it; the benchmarks that write to it work on copies.
    static const std::string file = [] {
        StartEngine();
        std::string f = FileIn("full.dbf");
        CreateEngineTable(f);
        Use(f);
        AppendAll();
        CloseArea();
        return f;
    }();
    return file;
}

// This depends on EngineTable, which also starts the engine. It leaves 180,000 live records out of
// 200,000, ready for Pack.
const std::string& EngineTableWithDeletions() {
    static const std::string file = [] {
        std::string f = FileIn("deleted.dbf");
        fs::copy_file(EngineTable(), f, fs::copy_options::overwrite_existing);
        Use(f);
        DeleteEveryTenth();
        CloseArea();
        return f;
    }();
    return file;
}

// Creating and opening the table are paused, so the timing covers the appends plus CloseArea.
void BM_Engine_Append(benchmark::State& state) {
    StartEngine();
    std::string file = FileIn("append.dbf");
    for (auto _ : state) {
        state.PauseTiming();
        CreateEngineTable(file);
        Use(file);
        state.ResumeTiming();
        AppendAll();
        CloseArea();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Engine_Scan(benchmark::State& state) {
    Use(EngineTable());
    for (auto _ : state) {
        std::int64_t seen = 0;
        // The full table has no deletions, so a scan from the top must see exactly kRecords
        // records. Any other count marks the run as failed.
        for (GoTop(); !dEOF(); Skip(1)) {
            ReadRecord();
            ++seen;
        }
        if (seen != kRecords) state.SkipWithError("scan missed records");
    }
    CloseArea();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Each Go jumps to a record number from the shared random list, and the record is then read. The
// table stays open across iterations.
void BM_Engine_RandomGo(benchmark::State& state) {
    Use(EngineTable());
    const auto& numbers = RandomRecords();
    for (auto _ : state) {
        for (std::uint32_t n : numbers) {
            Go(n);
            ReadRecord();
        }
    }
    CloseArea();
    state.SetItemsProcessed(state.iterations() * kRandomReads);
}

// The table is copied once, so every iteration rewrites the same file.
void BM_Engine_Replace(benchmark::State& state) {
    std::string file = FileIn("replace.dbf");
    fs::copy_file(EngineTable(), file, fs::copy_options::overwrite_existing);
    Use(file);
    int round = 0;
    for (auto _ : state) {
        // Each iteration bumps round, so the names and quantities written differ from what the
        // file already holds. The third iteration, for example, writes "… round 3" and adds 3 to
        // each quantity.
        ++round;
        if (!FLock()) throw std::runtime_error("file lock refused");
        int i = 0;
        for (GoTop(); !dEOF(); Skip(1)) {
            // Because the scan runs in record order with no deletions, i equals the record number.
            // That keeps the values the same as SQLite's UPDATE by rowid.
            ++i;
            SetName(NameOf(i, round));
            SetQuantity(QuantityOf(i, round));
            Replace();
        }
        Unlock();
    }
    CloseArea();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// A fresh copy of the full table is made, untimed, before each iteration, so every run deletes
// from 200,000 live records.
void BM_Engine_DeleteEveryTenth(benchmark::State& state) {
    std::string file = FileIn("delete.dbf");
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(EngineTable(), file, fs::copy_options::overwrite_existing);
        Use(file);
        state.ResumeTiming();
        DeleteEveryTenth();
        CloseArea();
    }
    // Each iteration deletes 200,000 / 10 = 20,000 records.
    state.SetItemsProcessed(state.iterations() * kRecords / 10);
}

// Each iteration starts from an untimed copy of the table with 20,000 records already marked
// deleted.
void BM_Engine_Pack(benchmark::State& state) {
    std::string file = FileIn("pack.dbf");
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(EngineTableWithDeletions(), file, fs::copy_options::overwrite_existing);
        Use(file);
        state.ResumeTiming();
        if (!Pack()) state.SkipWithError("pack refused");
        // After packing, 200,000 − 20,000 = 180,000 records must remain.
        if (RecCount() != kRecords - kRecords / 10) state.SkipWithError("pack left the wrong count");
        CloseArea();
    }
    // Items count every record the pack has to pass over, not only the ones it keeps.
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// --- SQLite -------------------------------------------------------------------------------------

void Check(sqlite3* db, int rc, const char* what) {
    // sqlite3_step reports success as SQLITE_DONE or SQLITE_ROW rather than SQLITE_OK, so all
    // three count as success. Anything else throws with the connection's message.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The SQL text doubles as the error label, so a failure names the statement that caused it.
void Exec(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

// Every SQLite connection in this file is opened here, so all of them share the same journal and
// sync settings.
sqlite3* OpenDb(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + file);
    Exec(db, "PRAGMA journal_mode=WAL");
    // The usual pairing with WAL: a commit is not synced, a checkpoint is. The engine does not
    // sync on unlock or close either (only pack does), so both keep their data as durable.
    Exec(db, "PRAGMA synchronous=NORMAL");
    return db;
}

// The destructor finalizes the prepared statement when the scope ends. Callers scope it so this
// happens before COMMIT or close.
struct Statement {
    Statement(sqlite3* db, const char* sql) : m_db(db) { Check(db, sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr), sql); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* get() const { return m_stmt; }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

void CreateSqliteTable(const std::string& file) {
    // The log and shared-memory files are removed too, so a leftover log from an earlier run
    // cannot be applied to the new empty database.
    fs::remove(file);
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
    sqlite3* db = OpenDb(file);
    Exec(db, "CREATE TABLE t(name TEXT, qty REAL)");
    sqlite3_close(db);
}

// All 200,000 inserts share one transaction, which matches the engine's single file lock per
// batch.
void InsertAll(sqlite3* db) {
    Exec(db, "BEGIN");
    {
        // The inner block finalizes the insert statement before COMMIT runs.
        Statement insert(db, "INSERT INTO t(name, qty) VALUES(?, ?)");
        for (int i = 1; i <= kRecords; ++i) {
            std::string name = NameOf(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, because name is destroyed at the end of
            // each loop pass.
            sqlite3_bind_text(insert.get(), 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert.get(), 2, QuantityOf(i));
            Check(db, sqlite3_step(insert.get()), "insert");
            // Resetting lets the one prepared insert be reused for the next row with new bindings.
            sqlite3_reset(insert.get());
        }
    }
    Exec(db, "COMMIT");
}

void ReadRow(sqlite3_stmt* stmt) {
    const unsigned char* name = sqlite3_column_text(stmt, 0);
    int length = sqlite3_column_bytes(stmt, 0);
    double quantity = sqlite3_column_double(stmt, 1);
    // The guard on length avoids indexing at −1 if the text is empty.
    benchmark::DoNotOptimize(name[length > 0 ? length - 1 : 0]);
    benchmark::DoNotOptimize(quantity);
}

// Built once and then reused. The benchmarks copy only the main file, which holds every row after
// the last connection closes and checkpoints its WAL.
const std::string& SqliteTable() {
    static const std::string file = [] {
        std::string f = FileIn("full.db");
        CreateSqliteTable(f);
        sqlite3* db = OpenDb(f);
        InsertAll(db);
        sqlite3_close(db);
        return f;
    }();
    return file;
}

const std::string& SqliteTableWithDeletions() {
    static const std::string file = [] {
        std::string f = FileIn("deleted.db");
        fs::copy_file(SqliteTable(), f, fs::copy_options::overwrite_existing);
        sqlite3* db = OpenDb(f);
        // Rowids 1..200,000 make this remove the same 20,000 rows as the engine's
        // DeleteEveryTenth.
        Exec(db, "DELETE FROM t WHERE rowid % 10 = 0");
        sqlite3_close(db);
        return f;
    }();
    return file;
}

// Removing old files, creating the table and opening the connection are all untimed. The insert
// transaction and the close are timed.
void BM_SQLite_Append(benchmark::State& state) {
    std::string file = FileIn("append.db");
    for (auto _ : state) {
        state.PauseTiming();
        CreateSqliteTable(file);
        sqlite3* db = OpenDb(file);
        state.ResumeTiming();
        InsertAll(db);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SQLite_Scan(benchmark::State& state) {
    sqlite3* db = OpenDb(SqliteTable());
    {
        // Ordering by rowid walks the rows in insertion order, matching the engine's GoTop/Skip
        // scan.
        Statement select(db, "SELECT name, qty FROM t ORDER BY rowid");
        for (auto _ : state) {
            std::int64_t seen = 0;
            while (sqlite3_step(select.get()) == SQLITE_ROW) {
                ReadRow(select.get());
                ++seen;
            }
            // Resetting rewinds the statement so the next iteration scans from the first row
            // again.
            sqlite3_reset(select.get());
            if (seen != kRecords) state.SkipWithError("scan missed rows");
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SQLite_RandomGo(benchmark::State& state) {
    sqlite3* db = OpenDb(SqliteTable());
    const auto& numbers = RandomRecords();
    {
        // A lookup by rowid is SQLite's direct counterpart to Go on a record number.
        Statement select(db, "SELECT name, qty FROM t WHERE rowid = ?");
        for (auto _ : state) {
            for (std::uint32_t n : numbers) {
                sqlite3_bind_int64(select.get(), 1, n);
                // Every number in the list lies in 1..kRecords, so a missing row means the table
                // is not as built.
                if (sqlite3_step(select.get()) != SQLITE_ROW) state.SkipWithError("row missing");
                ReadRow(select.get());
                sqlite3_reset(select.get());
            }
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRandomReads);
}

// As with the engine, one copy is made and then rewritten in every iteration.
void BM_SQLite_Replace(benchmark::State& state) {
    std::string file = FileIn("replace.db");
    fs::copy_file(SqliteTable(), file, fs::copy_options::overwrite_existing);
    sqlite3* db = OpenDb(file);
    int round = 0;
    {
        // Rows are matched by rowid i, the same record number the engine scan reaches at step i.
        Statement update(db, "UPDATE t SET name = ?, qty = ? WHERE rowid = ?");
        for (auto _ : state) {
            ++round;
            Exec(db, "BEGIN");
            for (int i = 1; i <= kRecords; ++i) {
                std::string name = NameOf(i, round);
                sqlite3_bind_text(update.get(), 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(update.get(), 2, QuantityOf(i, round));
                sqlite3_bind_int64(update.get(), 3, i);
                Check(db, sqlite3_step(update.get()), "update");
                sqlite3_reset(update.get());
            }
            Exec(db, "COMMIT");
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Each iteration restores the full table from an untimed copy before timing the delete
// transaction.
void BM_SQLite_DeleteEveryTenth(benchmark::State& state) {
    std::string file = FileIn("delete.db");
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(SqliteTable(), file, fs::copy_options::overwrite_existing);
        sqlite3* db = OpenDb(file);
        state.ResumeTiming();
        Exec(db, "BEGIN");
        Exec(db, "DELETE FROM t WHERE rowid % 10 = 0");
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRecords / 10);
}

void BM_SQLite_Vacuum(benchmark::State& state) {
    std::string file = FileIn("vacuum.db");
    for (auto _ : state) {
        state.PauseTiming();
        // The old log is removed before the copy, so the previous iteration's WAL cannot be
        // applied to the fresh database.
        fs::remove(file + "-wal");
        fs::copy_file(SqliteTableWithDeletions(), file, fs::copy_options::overwrite_existing);
        sqlite3* db = OpenDb(file);
        state.ResumeTiming();
        Exec(db, "VACUUM");
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Each run of 200,000 records is heavy, so every benchmark is fixed at 3 iterations, repeated 3
// times, and reported in milliseconds.
void Heavy(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3); }

// Each engine benchmark is registered just before its SQLite counterpart, so the report shows them
// in pairs.
BENCHMARK(BM_Engine_Append)->Apply(Heavy);
BENCHMARK(BM_SQLite_Append)->Apply(Heavy);
BENCHMARK(BM_Engine_Scan)->Apply(Heavy);
BENCHMARK(BM_SQLite_Scan)->Apply(Heavy);
BENCHMARK(BM_Engine_RandomGo)->Apply(Heavy);
BENCHMARK(BM_SQLite_RandomGo)->Apply(Heavy);
BENCHMARK(BM_Engine_Replace)->Apply(Heavy);
BENCHMARK(BM_SQLite_Replace)->Apply(Heavy);
BENCHMARK(BM_Engine_DeleteEveryTenth)->Apply(Heavy);
BENCHMARK(BM_SQLite_DeleteEveryTenth)->Apply(Heavy);
BENCHMARK(BM_Engine_Pack)->Apply(Heavy);
BENCHMARK(BM_SQLite_Vacuum)->Apply(Heavy);

}  // namespace

// The macro supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
