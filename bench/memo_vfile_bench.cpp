// Virtual files and memos: appending 100,000 records to a virtual file in key order, sorting
// 100,000 records, and writing and reading diary-sized memos.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Memo.h"
#include "engine/VFiles.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko::engine;

namespace {

// Value record: deleted byte, key C 20 at 1, number N at 22.
constexpr std::size_t kRecordSize = 26;

// Each benchmark builds one of these, so it starts and ends with a reset engine; the memo and
// virtual-file layers are installed before any Use call, and engine errors are raised as
// exceptions.
struct Engine {
    Engine() {
        ResetEngine();
        SetRaiseExceptions(true);
        InstallMemoFiles();
        InstallVirtualFiles();
    }
    ~Engine() { ResetEngine(); }
};

// The fixed seed gives every run the same keys, and the "-i" suffix keeps each key distinct even
// if two draws repeat. A 10-digit draw plus "-99999" is 16 characters, so these keys never reach
// the 20-character cap in appendKey.
std::vector<std::string> randomKeys(std::size_t n) {
    std::mt19937 random(42);
    std::vector<std::string> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back(std::to_string(random()) + "-" + std::to_string(i));
    return keys;
}

// The key function reads the length from byte 1 and the text from byte 2, the layout appendKey
// writes. It captures the buffer's address, so the buffer must outlive the open file.
void openVirtual(std::uint8_t* record, const char* command) {
    Use(command, record, kRecordSize);
    AddStru({{"key", 'C', 20, 0, 1}, {"number", 'N', 9, 0, 22}});
    Set_VFileKey_To([record] { return std::string(reinterpret_cast<const char*>(record + 2), record[1]); });
}

// The length is capped at 20 so the text stays in bytes 2 to 21, and the number's 4 raw bytes fill
// 22 to 25, the last bytes of the 26-byte record. Append then adds whatever the buffer holds.
void appendKey(std::uint8_t* record, const std::string& key, std::int32_t number) {
    record[0] = 0;
    record[1] = std::uint8_t(std::min<std::size_t>(key.size(), 20));
    std::memcpy(record + 2, key.data(), record[1]);
    std::memcpy(record + 22, &number, 4);
    Append();
}

// The command string picks the file mode. Opening and every append are timed; only closing with
// Use("") is paused.
void BM_VFileAppend(benchmark::State& state, const char* command) {
    Engine engine;
    const auto keys = randomKeys(std::size_t(state.range(0)));
    std::uint8_t record[kRecordSize];
    for (auto _ : state) {
        openVirtual(record, command);
        for (std::size_t i = 0; i < keys.size(); ++i) appendKey(record, keys[i], std::int32_t(i));
        state.PauseTiming();
        Use("");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Filling is paused, so only SortVFile is timed. Each iteration rebuilds the file from the same
// unsorted keys.
void BM_VFileSort(benchmark::State& state) {
    Engine engine;
    const auto keys = randomKeys(std::size_t(state.range(0)));
    std::uint8_t record[kRecordSize];
    for (auto _ : state) {
        state.PauseTiming();
        openVirtual(record, "*1* VIRTUAL FILE");
        for (std::size_t i = 0; i < keys.size(); ++i) appendKey(record, keys[i], std::int32_t(i));
        state.ResumeTiming();
        SortVFile(ASCENDING);
        state.PauseTiming();
        Use("");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The file is built once outside the loop. Each pass walks it from top to end and sums the length
// byte, so the walk has a result that cannot be optimized away.
void BM_VFileReadThrough(benchmark::State& state) {
    Engine engine;
    const auto keys = randomKeys(std::size_t(state.range(0)));
    std::uint8_t record[kRecordSize];
    openVirtual(record, "*1* VIRTUAL FILE ASCENDING");
    for (std::size_t i = 0; i < keys.size(); ++i) appendKey(record, keys[i], std::int32_t(i));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (GoTop(); !dEOF(); Skip(1)) sum += record[1];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The folder name carries the process id. The version is set before CreateDbf so the new memo file
// is created with it. The destructor closes the table before removing the folder that holds it.
struct MemoTable {
    std::filesystem::path dir;
    std::string file;
    explicit MemoTable(std::uint8_t version) {
        dir = std::filesystem::temp_directory_path() / ("zelko-memo-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "BENCH.DBF").string();
        Settings.DefaultMemoVersion = version;
        CreateDbf(file, {{"notes", 'M', 10, 0}});
        Use(file + " EXCLUSIVE");
    }
    ~MemoTable() {
        Use("");
        std::filesystem::remove_all(dir);
    }
};

// Diary comments: a few hundred characters with line breaks.
std::string comment(std::size_t i) {
    // The 34-character phrase is appended until the text reaches 300; for i = 0, "Day 0: " is 7
    // characters and nine phrases give 313.
    std::string text = "Day " + std::to_string(i) + ": ";
    while (text.size() < 300) text += "walked to work, salad for lunch.\r\n";
    return text;
}

void BM_MemoWrite(benchmark::State& state) {
    Engine engine;
    MemoTable table(std::uint8_t(state.range(0)));
    std::size_t i = 0;
    std::int32_t block = 0;
    // With range(1) set, each memo is written over the previous block; with 0, every write asks
    // for a new block.
    for (auto _ : state) block = SetMemoText(state.range(1) ? block : 0, comment(i++));
    state.SetItemsProcessed(state.iterations());
}

void BM_MemoRead(benchmark::State& state) {
    Engine engine;
    MemoTable table(std::uint8_t(state.range(0)));
    std::vector<std::int32_t> blocks;
    // A thousand memos are written before timing, and reads cycle through them with i modulo 1000.
    for (std::size_t i = 0; i < 1000; ++i) blocks.push_back(SetMemoText(0, comment(i)));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GetMemoText(blocks[i++ % blocks.size()]));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(BM_VFileAppend, ascending, "*1* VIRTUAL FILE ASCENDING")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VFileAppend, fifo, "*1* VIRTUAL FILE")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VFileSort)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VFileReadThrough)->Arg(100000)->Unit(benchmark::kMillisecond);
// Version byte, and whether each memo replaces the previous one (dBase IV reuses its blocks).
BENCHMARK(BM_MemoWrite)->Args({0x8B, 0})->Args({0x8B, 1})->Args({0x83, 0})->Unit(benchmark::kMicrosecond);
// Only the version varies here; reads take no reuse flag.
BENCHMARK(BM_MemoRead)->Args({0x8B})->Args({0x83})->Args({0xF5})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
