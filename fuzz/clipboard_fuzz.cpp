// Fuzzes the daily-log clipboard reader: any text gives a parsed clipboard without a crash; every
// line it accepts holds only what fits (texts without control bytes, within their widths), and
// writing an accepted food line and reading it back gives the same line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "diary/log_clipboard.h"

using namespace zelko::diary;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckText(const std::string& text, std::size_t width) {
    Check(text.size() <= width);
    for (char c : text) Check(static_cast<unsigned char>(c) >= 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedClipboard parsed = ParseClipboard(text);
    if (!parsed.ours) Check(parsed.lines.empty());
    PlanPaste(parsed, {.onFoodTab = (size & 1) != 0, .dayHasFood = (size & 2) != 0});
    for (const ClipLine& line : parsed.lines) {
        CheckText(line.food.desc, 100);
        CheckText(line.food.size, 30);
        CheckText(line.exercise.activity, 100);
        CheckText(line.exercise.calsPerHour, 30);
        CheckText(line.weight, 20);
        if (line.kind == 'F' || line.kind == 'M' || line.kind == 'D' || line.kind == 'A') {
            const ParsedClipboard again = ParseClipboard(CopyFoodItemText(line.food));
            Check(again.lines.size() == 1 && again.skipped == 0);
            // Numbers pass through their text forms (one or two decimals), so compare the texts.
            Check(FoodLineText(again.lines[0].food) == FoodLineText(line.food));
        }
    }
    return 0;
}
