// Users: listing the profiles of a folder for the Open User window, and the new-user wizard's
// "Done" (listing, the first free number, writing and flushing the new profile) beside 998
// profiles; each beside SQLite doing the same work on a table of the same profiles.
// Real files in one temporary folder (ZELKO_BENCH_DIR, else the system's).
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini_file.h"
#include "profile/new_user.h"
#include "profile/open_user.h"
#include "profile/profile_file.h"

namespace fs = std::filesystem;
using namespace zelko::profile;

namespace {

// Made once and never destroyed, so that the clean-up at exit can still use it.
const fs::path& Folder() {
    static const fs::path* folder = [] {
        const char* given = std::getenv("ZELKO_BENCH_DIR");
        const fs::path base = given ? fs::path(given) : fs::temp_directory_path();
        auto* dir = new fs::path(base / ("zelko-users-bench-" + std::to_string(::getpid())));
        fs::create_directories(*dir);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return dir;
    }();
    return *folder;
}

// A profile as the program saves it (about 3 KB), for user n.
std::string ProfileText(int n) {
    TUserRec rec;
    rec.name = "User number " + std::to_string(n);
    SetDefaultGoalsAndValues(rec);
    SetDefaultDisplay(rec);
    zelko::platform::IniFile ini;
    WriteProfile(rec, &ini);
    return ini.text();
}

// A folder holding user001 ... user<count>, made once per count.
std::string ProfileFolder(int count) {
    const fs::path dir = Folder() / ("profiles-" + std::to_string(count));
    if (!fs::exists(dir)) {
        fs::create_directories(dir);
        for (int n = 1; n <= count; ++n) {
            std::ofstream(dir / (ProfileBaseName(n) + "._zk"), std::ios::binary) << ProfileText(n);
        }
    }
    return dir.string();
}

WizardAnswers Answers() {
    WizardAnswers a;
    a.name = "New user";
    a.sex = "Female";
    a.height = "64";
    a.weight = "150";
    a.age = "40";
    a.waist = "31.5";
    a.target = "140";
    a.dietType = 2;
    return a;
}

void BM_ListUsers(benchmark::State& state) {
    const std::string dir = ProfileFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto users = BuildUserList(dir);
        if (users.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(users.data());
    }
}
BENCHMARK(BM_ListUsers)->Arg(999)->Unit(benchmark::kMillisecond);

void BM_NewUser(benchmark::State& state) {
    const std::string dir = ProfileFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const NewUserResult r = CreateNewUser(dir, Answers());
        if (!r.created()) state.SkipWithError(r.message.c_str());
        state.PauseTiming();
        fs::remove(r.path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewUser)->Arg(998)->Unit(benchmark::kMillisecond);

// --- SQLite: one table of the same profiles --------------------------------------------------

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// A database with the profiles of user001 ... user<count> as rows (file, name, whole text).
std::string ProfileDatabase(int count) {
    const std::string path = (Folder() / ("profiles-" + std::to_string(count) + ".db")).string();
    if (fs::exists(path)) return path;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db, "CREATE TABLE users(file TEXT PRIMARY KEY COLLATE NOCASE, name TEXT, profile TEXT)");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO users VALUES(?, ?, ?)", -1, &insert, nullptr);
    for (int n = 1; n <= count; ++n) {
        const std::string file = ProfileBaseName(n) + "._zk", name = "User number " + std::to_string(n);
        const std::string text = ProfileText(n);
        sqlite3_bind_text(insert, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return path;
}

// Opened for each listing, as the folder is read afresh for each.
void BM_Sqlite_ListUsers(benchmark::State& state) {
    const std::string path = ProfileDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT file, name FROM users ORDER BY file", -1, &select, nullptr);
        std::vector<UserListEntry> users;
        while (sqlite3_step(select) == SQLITE_ROW) {
            users.push_back({reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(select, 1))});
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(users.data());
    }
}
BENCHMARK(BM_Sqlite_ListUsers)->Arg(999)->Unit(benchmark::kMillisecond);

// The first free number from the names, then the new row in one synced transaction (the
// wizard syncs its file too).
void BM_Sqlite_NewUser(benchmark::State& state) {
    const std::string path = ProfileDatabase(static_cast<int>(state.range(0)));
    const std::string text = NewUserText(Answers());
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        Exec(db, "PRAGMA synchronous=FULL");
        Exec(db, "BEGIN IMMEDIATE");
        std::vector<std::string> files;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT file FROM users", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            files.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        const std::string file = ProfileBaseName(FirstFreeUserNumber(files).value_or(0)) + "._zk";
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO users VALUES(?, 'New user', ?)", -1, &insert, nullptr);
        sqlite3_bind_text(insert, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
        sqlite3_finalize(insert);
        Exec(db, "COMMIT");
        state.PauseTiming();
        Exec(db, "DELETE FROM users WHERE file = 'user999._zk'");
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sqlite_NewUser)->Arg(998)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
