// Ingredient lines between the tables and memory.
#include "recipes/recipe_lines.h"

#include <algorithm>
#include <cstdio>

#include "datasets/UTzFDS.h"
#include "recipes/table_locks.h"
#include "recipes/text_util.h"

namespace zelko::recipes {
namespace {

constexpr int kTagKey = 1;  // Str(<key>, 10) on every table the lines are written to

std::string KeyText(long key) {
    char buffer[32];
    // Right-justified in 10 characters, as the tag's key text holds it. For example, 20001 becomes
    // "     20001", which FindExact needs to match.
    std::snprintf(buffer, sizeof buffer, "%10ld", key);
    return buffer;
}

double NumberOf(datasets::TTzCDataSet& table, int field) {
    const std::string name = table.Field(field);
    // Columns with decimals are read as reals and all others as longs.
    return table.FieldDec(field) > 0 ? table.GetRealField(name) : double(table.GetLongField(name));
}

int WholeOf(datasets::TTzCDataSet& table, std::string_view name) {
    const int n = table.FieldNo(name);
    // A column the table lacks reads as 0; a real value is truncated toward zero.
    return n == 0 ? 0 : static_cast<int>(NumberOf(table, n));
}

std::string TextOf(datasets::TTzCDataSet& table, std::string_view name) {
    if (table.FieldNo(name) == 0) return {};
    return std::string(Trim(table.GetCField(name)));
}

void SetNumber(datasets::TTzCDataSet& table, std::string_view name, double value) {
    const int n = table.FieldNo(name);
    if (n == 0) return;
    // Whole-number columns get the value truncated to 32 bits.
    if (table.FieldDec(n) > 0) table.SetRealField(name, value);
    else table.SetLongField(name, static_cast<std::int32_t>(value));
}

// The placeholder row an empty table gets before its first key is written.
bool EnsureNotEmpty(datasets::TTzDbf& table, std::string_view keyField) {
    // The first check is made without a lock. The second, under the file lock, keeps two programs
    // from each adding a placeholder.
    if (table.RecCount() != 0) return true;
    if (!LockBriefly(table, &datasets::TTzDbf::FLock)) return false;
    if (table.RecCount() == 0) {  // another program may have written it meanwhile
        table.ClearRecord();
        SetNumber(table, keyField, 0);
        table.AppendRec();
    }
    table.UnLock();
    return true;
}

}  // namespace

TIngredientRecord ReadLineRow(datasets::TTzCDataSet& table) {
    TIngredientRecord line;
    line.sort_order = WholeOf(table, "sort_order");
    line.food = TextOf(table, "food");
    line.serving = TextOf(table, "serving");
    line.serv_scale = WholeOf(table, "serv_scale");
    line.ing_serv = TextOf(table, "ing_serv");
    line.ing_scale = WholeOf(table, "ing_scale");
    for (int i = 0; i < kIngredientNutrientCount; ++i) {
        const int n = table.FieldNo(kIngredientNutrientNames[i]);
        line.nutrients[i] = n == 0 ? 0 : NumberOf(table, n);
    }
    return line;
}

void PutLineRow(datasets::TTzCDataSet& table, const TIngredientRecord& line) {
    SetNumber(table, "sort_order", line.sort_order);
    // ingred_id is given the sort_order too, wherever the table has that column.
    SetNumber(table, "ingred_id", line.sort_order);
    table.SetCField("food", line.food);
    table.SetCField("serving", line.serving);
    SetNumber(table, "serv_scale", line.serv_scale);
    table.SetCField("ing_serv", line.ing_serv);
    SetNumber(table, "ing_scale", line.ing_scale);
    for (int i = 0; i < kIngredientNutrientCount; ++i) SetNumber(table, kIngredientNutrientNames[i], line.nutrients[i]);
}

std::vector<TIngredientRecord> LoadRecipeLines(datasets::TTzDbf& ingredients, long recipeId, std::string* message) {
    std::vector<TIngredientRecord> lines;
    std::vector<std::pair<std::int64_t, std::size_t>> order;  // record number, line
    // The first Date or Float column found ends the load with no lines and a message naming that
    // type.
    for (int n = 1; n <= ingredients.FieldCount(); ++n) {
        const char type = ingredients.FieldType(n);
        if (type != 'D' && type != 'F') continue;
        if (message) *message = type == 'D' ? "Unexpected conversion: Date" : "Unexpected conversion: Float";
        return lines;
    }
    ingredients.SetOrderTo(kTagKey);
    // A recipe with no rows gives no lines and leaves message untouched.
    if (!ingredients.FindExact(KeyText(recipeId))) return lines;
    bool more = false;
    while (!ingredients.dEOF() && WholeOf(ingredients, "recipe_id") == recipeId) {
        // Rows with sort_order 0 are summary lines and are left out.
        if (WholeOf(ingredients, "sort_order") != 0) {
            // The walk stops on the 501st line, so the notice below appears only when more lines
            // truly exist.
            if (static_cast<int>(lines.size()) == kMaxRecipeLines) {
                more = true;
                break;
            }
            // The record number is kept to break ties between equal sort_order values.
            order.emplace_back(ingredients.recNo(), lines.size());
            lines.push_back(ReadLineRow(ingredients));
        }
        ingredients.Skip(1);
    }
    // By sort_order; equal numbers keep their order in the table file (the tag holds equal keys
    // in no set order).
    std::sort(order.begin(), order.end(), [&lines](const auto& a, const auto& b) {
        const int x = lines[a.second].sort_order, y = lines[b.second].sort_order;
        return x != y ? x < y : a.first < b.first;
    });
    std::vector<TIngredientRecord> sorted;
    sorted.reserve(lines.size());
    for (const auto& [row, index] : order) sorted.push_back(std::move(lines[index]));
    lines = std::move(sorted);
    if (more && message) {
        *message = "This recipe has more than " + std::to_string(kMaxRecipeLines) +
                   " ingredients; only the first " + std::to_string(kMaxRecipeLines) + " are shown.";
    }
    return lines;
}

std::vector<TIngredientRecord> ReadMemoryLines(datasets::TTzCDataSet& lines) {
    std::vector<TIngredientRecord> records;
    // Each row read is appended, whatever its sort_order, the summary line included.
    lines.GoTop();
    while (!lines.dEOF()) {
        records.push_back(ReadLineRow(lines));
        lines.Skip(1);
    }
    return records;
}

void FillMemoryLines(datasets::TTzCDataSet& lines, const std::vector<TIngredientRecord>& records) {
    // Zap removes every record first, so the table ends up holding exactly the given lines.
    lines.Zap();
    for (const TIngredientRecord& record : records) {
        lines.ClearRecord();
        PutLineRow(lines, record);
        lines.AppendRec();
    }
}

bool WriteRowsByKey(datasets::TTzDbf& table, std::string_view keyField, long key, int rowCount,
                    const std::function<void(datasets::TTzDbf&, int)>& fill) {
    // A failed placeholder marks the result incomplete, but the writes still go ahead.
    bool complete = EnsureNotEmpty(table, keyField);
    // The key's rows are collected before any is written, so that rewriting a row never moves
    // the walk along the key.
    std::vector<std::int64_t> rows;
    table.SetOrderTo(kTagKey);
    if (table.FindExact(KeyText(key))) {
        while (!table.dEOF() && WholeOf(table, keyField) == key) {
            rows.push_back(table.recNo());
            table.Skip(1);
        }
    }
    // Sorting the record numbers makes reused rows take the lines in record order.
    std::sort(rows.begin(), rows.end());  // equal keys stand in the tag in no set order
    std::size_t reused = 0;
    for (int i = 0; i < rowCount; ++i) {
        const bool replace = reused < rows.size();
        // A reused row keeps its old values in any field that fill does not set, while an appended
        // row starts from a cleared buffer.
        if (replace) table.Go(rows[reused++]);
        else table.ClearRecord();
        fill(table, i);
        // The key is set after fill, so fill cannot move the row to another key.
        SetNumber(table, keyField, key);
        // Rewrites take the record lock and appends take the append lock. A refused write only
        // clears complete, and the loop carries on.
        complete &= replace ? WriteLocked(table, &datasets::TTzDbf::RLock, &datasets::TTzDbf::ReplaceRec)
                            : WriteLocked(table, &datasets::TTzDbf::ALock, &datasets::TTzDbf::AppendRec);
    }
    bool deleted = false;
    // For example, 5 stored rows and rowCount 3 reuse the first three and delete the last two.
    for (; reused < rows.size(); ++reused) {
        table.Go(rows[reused]);
        const bool done = WriteLocked(table, &datasets::TTzDbf::RLock, &datasets::TTzDbf::DeleteRec);
        deleted |= done;
        complete &= done;
    }
    // The table is packed only when something was deleted. A pack that cannot get the file lock is
    // skipped and does not affect the result.
    if (deleted && LockBriefly(table, &datasets::TTzDbf::FLock)) {
        table.Pack();
        table.UnLock();
    }
    return complete;
}

}  // namespace zelko::recipes
