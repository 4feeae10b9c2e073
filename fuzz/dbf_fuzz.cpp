// Fuzzes the table-file reader: any bytes, taken as a table file, either open or are refused
// with a report, and whatever opens can be walked in every direction, every record and every
// field read, without a crash, and without the file being changed by reading it.
// Each input is tried three ways: shared, exclusive with deleted records hidden (the header's
// record count is believed, so lying counts are reached), and exclusive with the count fixed
// from the file size and no code-page translation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/settings.h"
#include "engine/workarea.h"

using namespace zelko::engine;

namespace {

// Walks are cut short on large files so that one input stays quick.
constexpr std::int64_t kMaxSteps = 256;

std::filesystem::path g_dir;
std::string g_file;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Runs one engine call; a refusal arrives as EVovuzError and the next call goes on from there.
template <typename F>
bool Attempt(F&& call) {
    try {
        call();
        return true;
    } catch (const EVovuzError&) {
        return false;
    }
}

void WriteFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(g_file.c_str(), "wb");
    Check(f != nullptr);
    if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
    Check(std::fclose(f) == 0);
}

bool FileEquals(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(g_file.c_str(), "rb");
    Check(f != nullptr);
    std::vector<std::uint8_t> bytes(size + 1);
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return got == size && std::equal(data, data + size, bytes.begin());
}

// Every field of the current record through the typed reader, plus the raw bytes.
void ReadFields() {
    int count = FieldCount();
    for (int n = 1; n <= count; ++n) {
        std::string text;
        if (!Attempt([&] { text = GetField(n); })) continue;
        // A character value is a length-prefixed text of up to the field's length; a number
        // is formatted to the field's width.
        char type = FieldType(n);
        if (type == 'C') Check(int(text.size()) <= FieldLen(n));
        if (type == 'N' || type == 'F') Check(int(text.size()) == FieldLen(n));
    }
    (void)Deleted();
}

void CheckPosition() {
    std::uint32_t count = 0;
    if (!Attempt([&] { count = RecCount(); })) return;
    Check(std::uint64_t(RecNo()) <= std::uint64_t(count) + 1);
}

void Walk() {
    int fields = FieldCount();
    Check(fields >= 1 && fields <= kMaxFields);
    std::uint32_t count = 0;
    Attempt([&] { count = RecCount(); });

    // Forward from the top, backward from the bottom.
    Attempt([] { GoTop(); });
    CheckPosition();
    for (std::int64_t i = 0; i < kMaxSteps && !dEOF(); ++i) {
        ReadFields();
        if (!Attempt([] { Skip(1); })) break;
        CheckPosition();
    }
    Attempt([] { Skip(1); });  // past the end: refused
    Attempt([] { GoBottom(); });
    CheckPosition();
    for (std::int64_t i = 0; i < kMaxSteps && !dBOF(); ++i) {
        ReadFields();
        if (!Attempt([] { Skip(-1); })) break;
        CheckPosition();
    }
    Attempt([] { Skip(0); });
    ReadFields();

    // Every record by number, and the numbers around the ends.
    std::int64_t last = std::min<std::int64_t>(count, kMaxSteps);
    for (std::int64_t r = 1; r <= last; ++r) {
        if (Attempt([&] { Go(r); })) ReadFields();
        for (int n = 0; n <= fields && r <= 4; ++n) Attempt([&] { (void)Peek(n, std::uint32_t(r)); });
        CheckPosition();
    }
    for (std::int64_t r : {std::int64_t(0), std::int64_t(-1), std::int64_t(count), std::int64_t(count) + 1,
                           std::int64_t(count) + 2, std::int64_t(UINT32_MAX)}) {
        if (Attempt([&] { Go(r); })) ReadFields();
        Attempt([] { Skip(-1); });
        Attempt([] { Skip(1); });
        CheckPosition();
    }
    (void)RecSize();
}

void Pass(const std::string& command, bool hideDeleted, bool autoFix, bool ansi) {
    ResetEngine();
    SetRaiseExceptions(true);
    Settings.HideDeleted = hideDeleted;
    Settings.AutoFixRecCount = autoFix;
    Settings.AnsiTables = ansi;
    if (Attempt([&] { Use(command); }) && CurrentArea() != nullptr) Walk();
    Attempt([] { CloseArea(); });
    LastErrorText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::filesystem::temp_directory_path() / ("zelko-dbf-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dir);
    g_file = (g_dir / "fuzz.dbf").string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFile(data, size);
    Pass(g_file, false, false, false);
    Check(FileEquals(data, size));
    Pass(g_file + " EXCLUSIVE", true, false, false);
    Check(FileEquals(data, size));
    Pass(g_file + " EXCLUSIVE", false, true, true);
    Check(FileEquals(data, size));
    ResetEngine();
    return 0;
}
