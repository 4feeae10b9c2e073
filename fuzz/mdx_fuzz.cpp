// Fuzzes the index reader and its maintenance: any bytes, taken as the production index of a
// small table, either open or are refused with a report; whatever opens is walked in every tag
// both ways, searched, changed by appends and replaces, and rebuilt from its own definitions,
// without a crash or an endless loop. The table is written anew for every input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/TzNdx.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko::engine;

namespace {

constexpr int kRecords = 40;
constexpr int kMaxSteps = 200;  // a walk is cut short here; the engine must end it long before

std::filesystem::path g_dir;
std::string g_table;
std::string g_index;
std::vector<std::uint8_t> g_tableBytes;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

template <typename F>
bool Attempt(F&& call) {
    try {
        call();
        return true;
    } catch (const EVovuzError&) {
        return false;
    }
}

void WriteBytes(const std::string& file, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    Check(f != nullptr);
    if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
    Check(std::fclose(f) == 0);
}

void SetText(int field, const std::string& text) {
    std::uint8_t* p = FieldAddress(field);
    p[0] = std::uint8_t(text.size());
    std::memcpy(p + 1, text.data(), text.size());
}

void SetRow(int i) {
    SetText(1, "n" + std::to_string(i * 7 % 23));
    std::int32_t count = i * 13 % 50 - 20;
    std::memcpy(FieldAddress(2), &count, 4);
    double amount = i * 1.25 - 10;
    std::memcpy(FieldAddress(3), &amount, 8);
    SetText(4, "0" + std::to_string(1 + i % 9) + "/1" + std::to_string(i % 10) + "/20" + std::to_string(10 + i % 20));
}

void Walk() {
    int steps = 0;
    Attempt([] { GoTop(); });
    while (steps++ < kMaxSteps && !dEOF())
        if (!Attempt([] { Skip(1); })) break;
    Check(steps < kMaxSteps);
    steps = 0;
    Attempt([] { GoBottom(); });
    while (steps++ < kMaxSteps && !dBOF())
        if (!Attempt([] { Skip(-1); })) break;
    Check(steps < kMaxSteps);
    for (const char* key : {"n1", "n10 ", "5", "-3", "01/12/2015", "zz"}) {
        Attempt([&] { Find(key); });
        Attempt([&] { FindExact(key); });
    }
    Attempt([] { Go(7); });
    Attempt([] { Skip(1); });
    Attempt([] { (void)CurrentKeyText(); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::filesystem::temp_directory_path() / ("zelko-mdx-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dir);
    g_table = (g_dir / "people.dbf").string();
    g_index = (g_dir / "people.MDX").string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_dir, ignored);
    });
    SetRaiseExceptions(true);
    IndexInit();
    CreateDbf(g_table, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}, {"amount", 'N', 8, 2}, {"born", 'D', 8, 0}});
    Use(g_table + " EXCLUSIVE");
    for (int i = 0; i < kRecords; ++i) {
        ClearRecord();
        SetRow(i);
        Append();
    }
    CloseAll();
    std::FILE* f = std::fopen(g_table.c_str(), "rb");
    Check(f != nullptr);
    std::uint8_t buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) g_tableBytes.insert(g_tableBytes.end(), buffer, buffer + n);
    std::fclose(f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteBytes(g_table, g_tableBytes.data(), g_tableBytes.size());
    WriteBytes(g_index, data, size);
    ResetEngine();
    SetRaiseExceptions(true);
    Attempt([] { (void)IndexTagList(g_index); });
    if (Attempt([] { Use(g_table + " EXCLUSIVE"); }) && Attempt([] { SetIndexTo(); }) && IndexIsOpen()) {
        const int tags = TagCount();
        for (int t = 0; t <= tags; ++t) {
            if (Attempt([&] { SetOrderTo(t); })) Walk();
        }
        // Changes go through every tag; then the file is rebuilt from its own definitions.
        for (int i = 0; i < 3; ++i) {
            Attempt([&] {
                ClearRecord();
                SetRow(kRecords + i);
                Append();
            });
            Attempt([&] {
                Go(1 + i * 5);
                SetRow(i * 3 + 1);
                Replace();
            });
        }
        if (IndexIsOpen()) {
            Attempt([] { SetOrderTo(1); });
            Walk();
            Attempt([] { Reindex(); });
            if (IndexIsOpen()) Walk();
        }
    }
    Attempt([] { CloseAll(); });
    ResetEngine();
    return 0;
}
