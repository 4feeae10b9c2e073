// Fuzzes the key-expression compiler and evaluator: any text either compiles or is refused
// with a report, and what compiles evaluates on real records within its pool and stack,
// giving texts of at most 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/TzParser.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko::engine;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void SetText(int field, std::string_view text) {
    std::uint8_t* p = FieldAddress(field);
    p[0] = std::uint8_t(text.size());
    std::memcpy(p + 1, text.data(), text.size());
}

template <typename T>
void SetValue(int field, T value) {
    std::memcpy(FieldAddress(field), &value, sizeof value);
}

// A diary-like table with a field of each kind, open in area 1 and again in area 2 as OTHER.
void OpenTables() {
    auto dir = std::filesystem::temp_directory_path() / ("zelko-expr-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "diary.dbf").string();
    CreateDbf(file, {{"person", 'N', 3, 0},
                     {"date", 'C', 8, 0},
                     {"index", 'N', 3, 0},
                     {"desc", 'C', 100, 0},
                     {"count", 'N', 6, 2},
                     {"born", 'D', 8, 0},
                     {"ok", 'L', 1, 0}});
    Select(1);
    Use(file);
    FLock();
    ClearRecord();
    SetValue<std::int32_t>(1, 1);
    SetText(2, "20261212");
    SetValue<std::int32_t>(3, 2);
    SetText(4, std::string(100, 'x'));
    SetValue<double>(5, -1.25);
    SetText(6, "02/29/2024");
    *FieldAddress(7) = 1;
    Append();
    ClearRecord();  // a record of blanks
    Append();
    Unlock();
    Select(2);
    Use(file + " ALIAS OTHER");
    Select(1);
    std::filesystem::remove_all(dir);  // the open files stay usable
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetHaltOnError(false);
    OpenTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    EngineStatus = 0;
    TExprPtr expr = AssignExpr(text);
    Check(!expr || ExprText(expr.get()).size() <= 255);
    Check(expr || EngineStatus == 351 || EngineStatus == 217);
    for (std::uint32_t record = 1; expr && record <= 2; ++record) {
        Go(record);
        const void* result = Evaluate(expr.get());
        Check(result != nullptr);
        switch (ExprType(expr.get())) {
            case 'C':
            case 'M': {
                std::size_t length = EvaluatedLength(expr.get());
                Check(length <= 255);
                const char* bytes = static_cast<const char*>(result);
                Check(bytes[length] == '\0');
                volatile char sink = 0;
                for (std::size_t i = 0; i < length; ++i) sink = char(sink ^ bytes[i]);
                break;
            }
            case 'L': {
                std::int32_t value;
                std::memcpy(&value, result, sizeof value);
                Check(value == 0 || value == 1);
                break;
            }
            default: break;
        }
    }
    int code = CheckExpr(text);
    Check(code == 359 || EngineStatus == 0);  // an empty condition is refused before compiling
    Check(code == 0 || code == 351 || code == 359 || code == 362 || code == 217);
    LastErrorText();
    return 0;
}
