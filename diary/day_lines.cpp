/*
 * Moves food lines between the day table and the clipboard's parsed lines. FoodLinesOf walks the
 * table from the top and collects meal lines. PasteFoodLines may first clear the meal or the day,
 * then appends each fitting clipboard line with the next free subindex of its meal. Both leave the
 * table's cursor past its last record. A line is written only when every value it carries fits the
 * day table's fields; fields the table lacks are skipped rather than refused.
 */
#include "diary/day_lines.h"

#include <algorithm>
#include <map>

#include "catalogue/value_list.h"
#include "datasets/UTzMDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/field_limits.h"

namespace zelko::diary {

using datasets::TTzVFile;

namespace {

// Subindex is the line's place within its meal; a meal already holding 99 lines takes no more.
constexpr int kMaxSubindex = 99;

const FieldInfo* Find(const std::vector<FieldInfo>& fields, std::string_view name) {
    auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& x) { return x.name == name; });
    return f == fields.end() ? nullptr : &*f;
}

// A field the day table does not have counts as fitting, since AppendLine never writes to it.
bool Fits(const std::vector<FieldInfo>& fields, std::string_view name, double value) {
    const FieldInfo* f = Find(fields, name);
    return !f || FitsField(value, f->length, f->decimals);
}

bool LineFits(const std::vector<FieldInfo>& fields, const FoodLine& line) {
    if (!Fits(fields, "count", line.count)) return false;
    const auto& names = FoodLineNutrients();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!Fits(fields, names[i], line.nutrients[i])) return false;
    return true;
}

// Key fields come from the caller and the rest from the line; nutrients go only into the fields
// the table has.
void AppendLine(TTzVFile& day, const std::vector<FieldInfo>& fields, const FoodLine& line, int meal, int subindex,
                int person, std::string_view date) {
    day.ClearRecord();
    day.SetLongField("person", person);
    day.SetCField("date", date);
    day.SetLongField("index", meal);
    day.SetLongField("subindex", subindex);
    day.SetCField("desc", line.desc);
    day.SetRealField("count", line.count);
    day.SetCField("size", line.size);
    const auto& names = FoodLineNutrients();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (const FieldInfo* f = Find(fields, names[i])) SetNumber(day, *f, line.nutrients[i]);
    day.AppendRec();
}

}  // namespace

std::vector<FoodLine> FoodLinesOf(TTzVFile& day, int mealIndex) {
    RaiseEngineErrors raise;
    std::vector<FoodLine> lines;
    const std::vector<FieldInfo> fields = FieldsOf(day);
    const auto& names = FoodLineNutrients();
    for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
        const int index = day.GetLongField("index");
        // Meal 0 takes every meal line; records whose index is no meal are passed over.
        if (!IsMealIndex(index) || (mealIndex != 0 && index != mealIndex)) continue;
        FoodLine line;
        line.index = index;
        line.subindex = day.GetLongField("subindex");
        line.desc = Trimmed(day.GetCField("desc"));
        line.count = day.GetRealField("count");
        line.size = Trimmed(day.GetCField("size"));
        for (std::size_t i = 0; i < names.size(); ++i)
            if (const FieldInfo* f = Find(fields, names[i])) line.nutrients[i] = NumberOf(day, *f);
        const std::string d = catalogue::LowerAscii(line.desc);
        // Placeholder lines, named "d" or blank with a first nutrient of 0, are left out, as
        // IsSkippedLine does on load.
        if ((d.empty() || d == "d") && line.nutrients[0] == 0) continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

PasteOutcome PasteFoodLines(TTzVFile& day, const ParsedClipboard& clipboard, const PastePlan& plan, bool replace,
                            int currentMeal, int person, std::string_view date) {
    RaiseEngineErrors raise;
    PasteOutcome out;
    // With clearDayFood every record of the day table is deleted, otherwise only the current
    // meal's. The pack comes before the subindex counting, so the removed lines' subindexes are
    // free again.
    if (replace && (plan.clearMeal || plan.clearDayFood)) {
        for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
            const int index = day.GetLongField("index");
            if (plan.clearDayFood || index == currentMeal) day.DeleteRec();
        }
        day.Pack();
    }
    const std::vector<FieldInfo> fields = FieldsOf(day);
    std::map<int, int> largest;
    // The largest subindex of a meal is read from the table once, then counted up. With meal 2
    // holding subindexes 1 and 3, the next two lines pasted there get 4 and 5.
    auto nextSubindex = [&](int meal) {
        auto [at, fresh] = largest.try_emplace(meal, 0);
        if (fresh) at->second = LargestSubindex(day, meal);
        return ++at->second;
    };
    for (const ClipLine& line : clipboard.lines) {
        const char k = line.kind;
        // Exercise and other line kinds are left to the window; they neither count as refused nor
        // end a one-food paste.
        if (k != 'F' && k != 'M' && k != 'D' && k != 'A') continue;
        const int meal = (k == 'F' || k == 'M') ? currentMeal : (IsMealIndex(line.food.index) ? line.food.index : 1);
        // A line that does not fit is refused before it takes a subindex, so the next line gets
        // that number instead.
        if (!LineFits(fields, line.food)) {
            ++out.refused;
        } else if (const int subindex = nextSubindex(meal); subindex > kMaxSubindex) {
            ++out.refused;
        } else {
            AppendLine(day, fields, line.food, meal, subindex, person, date);
            ++out.added;
        }
        if (plan.step == PasteStep::PasteOneFood) break;  // a food item pastes its first line only
    }
    // Malformed lines the parser skipped and lines refused here go into one count for the message.
    out.message = SkippedLinesMessage(clipboard.skipped + out.refused);
    return out;
}

}  // namespace zelko::diary
