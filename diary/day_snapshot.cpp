/*
 * Rebuilds the day table from an undo snapshot. It empties the table, then appends one record per
 * saved food line with the given person and date, the line's kind, subindex, description, count
 * and size. Each of its nutrients is written only where the day table has a field of that name.
 */
#include "diary/day_snapshot.h"

#include "datasets/UTzMDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"

namespace zelko::diary {

void RestoreFoodLines(datasets::TTzVFile& day, const std::vector<FoodLine>& lines, int person,
                      std::string_view date) {
    RaiseEngineErrors raise;
    day.Zap();
    const std::vector<FieldInfo> fields = FieldsOf(day);
    const auto& names = FoodLineNutrients();
    for (const FoodLine& line : lines) {
        // Every line starts from a cleared record, so no field of the line before carries over
        // into this one.
        day.ClearRecord();
        day.SetLongField("person", person);
        day.SetCField("date", date);
        day.SetLongField("index", line.index);
        day.SetLongField("subindex", line.subindex);
        day.SetCField("desc", line.desc);
        day.SetRealField("count", line.count);
        day.SetCField("size", line.size);
        // Names are matched exactly against the table's fields; a nutrient with no field of its
        // name is dropped, and a field that is not a nutrient stays cleared.
        for (const FieldInfo& f : fields) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (f.name == names[i]) SetNumber(day, f, line.nutrients[i]);
        }
        day.AppendRec();
    }
}

}  // namespace zelko::diary
