// Fuzzes the menu file reader: any bytes give a menu or a message, never a read outside the
// file. A menu that reads is written again, and that file must read back to the same menu.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "menus/menu_file_text.h"

using namespace zelko;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The diary's layout: the key, the food line's fields, the memo, the nutrients.
std::vector<diary::FieldInfo> Layout() {
    std::vector<diary::FieldInfo> f = {{"person", 'N', 3, 0}, {"date", 'C', 8, 0},    {"index", 'N', 3, 0},
                                       {"subindex", 'N', 2, 0}, {"desc", 'C', 100, 0}, {"count", 'N', 6, 2},
                                       {"size", 'C', 30, 0},  {"cal", 'N', 6, 1},     {"gl_index", 'N', 5, 1},
                                       {"prot", 'N', 5, 1},   {"fat", 'N', 5, 1},     {"carb", 'N', 5, 1},
                                       {"comments", 'M', 10, 0}, {"fiber", 'N', 5, 1}, {"sugar", 'N', 5, 1}};
    for (int i = 0; i < 45; ++i) f.push_back({"n" + std::to_string(i), 'N', 7, 1});
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<diary::FieldInfo> layout = Layout();
    const menus::MenuFileRead read =
        menus::ReadMenuText(std::string_view(reinterpret_cast<const char*>(data), size), layout);
    Check(read.ok == read.message.empty());
    if (!read.ok) return 0;
    const menus::MenuFileRead again = menus::ReadMenuText(menus::MenuFileText(read.menu, layout), layout);
    Check(again.ok);
    Check(again.menu.records == read.menu.records);
    return 0;
}
