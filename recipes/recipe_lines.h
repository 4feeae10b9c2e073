// Ingredient lines between the tables and memory: a recipe's lines read from "ingred.dbf",
// rows of one key written over that key's rows, and the in-memory ingredient table read and
// filled as records.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recipes/recipe_record.h"

namespace zelko::datasets {
class TTzCDataSet;
class TTzDbf;
}  // namespace zelko::datasets

namespace zelko::recipes {

// The ingredient line standing in the table's current row (fields it lacks stay empty).
TIngredientRecord ReadLineRow(datasets::TTzCDataSet& table);

// Puts the line's fields into the table's record buffer (sort_order and the fields after it).
void PutLineRow(datasets::TTzCDataSet& table, const TIngredientRecord& line);

// The recipe's lines without its summary line, sorted by sort_order (equal numbers keep their
// table order), at most kMaxRecipeLines. message is set when more lines were stored than are
// read, or when a field has a type the lines cannot carry.
std::vector<TIngredientRecord> LoadRecipeLines(datasets::TTzDbf& ingredients, long recipeId,
                                               std::string* message = nullptr);

// Every record of the in-memory table, in record order.
std::vector<TIngredientRecord> ReadMemoryLines(datasets::TTzCDataSet& lines);

// Empties the in-memory table and appends the lines in order.
void FillMemoryLines(datasets::TTzCDataSet& lines, const std::vector<TIngredientRecord>& records);

// Writes rowCount rows under one key: the key's rows (found first, on tag 1) are reused in
// record order, the rest appended; fill puts row i into the table's buffer (the key field is
// set afterwards). The key's rows left over are deleted and the table packed. An empty table
// first gets one blank row with the key 0, created under the file lock after looking again.
// Writes whose lock is refused are skipped; returns false when any was.
bool WriteRowsByKey(datasets::TTzDbf& table, std::string_view keyField, long key, int rowCount,
                    const std::function<void(datasets::TTzDbf&, int)>& fill);

}  // namespace zelko::recipes
