// Fuzzes the column chooser with any nutrient rows and display entries a damaged nutrient table
// or profile could hold, through loading, ticking and Save: Save never writes more than the list
// holds, every entry written is field#width with an offered field and a width from 1 to 999, and
// loading what Save wrote gives the same list again.
//
// Input: lines. The first byte is the number of nutrient rows (up to 255); each row is a line
// "class|field|description"; the lines after them are display entries; bytes after a line holding
// only "!" are tick operations (page, entry, on/off) and Select All/None.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "profile/display_options.h"

using namespace zelko::profile;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<std::string> Written(const TUserRec& rec) {
    std::vector<std::string> out;
    for (const std::string& item : rec.DisplayList) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t rowCount = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view ops;
    if (const std::size_t bang = text.find("\n!\n"); bang != std::string_view::npos) {
        ops = text.substr(bang + 3);
        text = text.substr(0, bang);
    }
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }

    std::vector<NutrientRow> rows;
    TUserRec rec;
    std::size_t slot = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < rowCount) {
            const std::string_view line = lines[i];
            const std::size_t a = line.find('|');
            const std::size_t b = a == std::string_view::npos ? a : line.find('|', a + 1);
            rows.push_back({std::string(line.substr(0, a)),
                            a == std::string_view::npos ? "" : std::string(line.substr(a + 1, b - a - 1)),
                            b == std::string_view::npos ? "" : std::string(line.substr(b + 1))});
        } else if (slot < rec.DisplayList.size()) {
            rec.DisplayList[slot++] = std::string(lines[i]);
        }
    }

    DisplayOptions options;
    options.Load(rows, rec);
    std::set<std::string> offered;
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) {
        Check(options.page(p).size() <= DisplayOptions::kPageEntries);
        for (const DisplayEntry& e : options.page(p)) {
            Check(!e.field.empty());
            Check(e.width >= 1 && e.width <= 999);
            Check(offered.insert(e.field).second);  // each field offered once
        }
    }
    for (std::size_t i = 0; i + 2 < ops.size(); i += 3) {
        const int page = static_cast<unsigned char>(ops[i]) % DisplayOptions::kPageCount;
        const int entry = static_cast<signed char>(ops[i + 1]);
        if (entry == 127) {
            options.SetAll(page, ops[i + 2] & 1);
        } else {
            options.SetChecked(page, entry, ops[i + 2] & 1);
        }
    }

    const int checked = options.CheckedCount();
    Check(options.SaveProblem().has_value() ==
          (checked > kDisplaySlots || checked < DisplayOptions::kMinColumns));
    TUserRec saved = rec;
    options.Save(saved);
    const std::vector<std::string> written = Written(saved);
    Check(written.size() <= static_cast<std::size_t>(kDisplaySlots));
    Check(written.size() == static_cast<std::size_t>(std::min(checked, kDisplaySlots)));
    for (const std::string& item : written) {
        const std::string_view field = DisplayField(item);
        Check(offered.count(std::string(field)) == 1);
        Check(item == std::string(field) + "#" + std::to_string(DisplayWidth(item)));
    }
    // What Save wrote loads back to the same list.
    if (!options.SaveProblem()) {
        DisplayOptions again;
        again.Load(rows, saved);
        TUserRec twice = saved;
        again.Save(twice);
        Check(Written(twice) == written);
    }
    return 0;
}
