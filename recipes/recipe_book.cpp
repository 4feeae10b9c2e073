// The stored recipes.
#include "recipes/recipe_book.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/food_catalogue.h"
#include "datasets/UTzFDS.h"
#include "recipes/recipe_lines.h"
#include "recipes/recipe_summary.h"
#include "recipes/table_locks.h"
#include "recipes/text_util.h"

namespace zelko::recipes {
namespace {

using datasets::TTzDbf;

constexpr int kTagNumber = 1;  // DI1: Str(recipe_id, 10)
constexpr int kTagName = 2;    // REC2: Upper(name)
constexpr std::string_view kCopySuffix = " (copy)";

// The key is right-aligned in ten characters to match the Str(recipe_id, 10) index expression, so
// 42 is searched as eight blanks followed by "42".
std::string KeyText(long key) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%10ld", key);
    return buffer;
}

// The record with recipe_id 0 is not a recipe: its "scale" field holds the next recipe number to
// hand out.
long IdOf(TTzDbf& recipes) { return recipes.GetLongField("recipe_id"); }

bool FindRecipe(TTzDbf& recipes, long id) {
    recipes.SetOrderTo(kTagNumber);
    return recipes.FindExact(KeyText(id));
}

// Walks every record in number order; numbers above kLastRecipeId are ignored so they cannot push
// the counter beyond the range.
long HighestRecipeId(TTzDbf& recipes) {
    long highest = 0;
    recipes.SetOrderTo(kTagNumber);
    recipes.GoTop();
    while (!recipes.dEOF()) {
        const long id = IdOf(recipes);
        if (id <= kLastRecipeId) highest = std::max(highest, id);
        recipes.Skip(1);
    }
    return highest;
}

// An empty text gives no lines at all rather than one empty line, and JoinLines turns no lines
// back into the empty text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string NotFitting(const TIngredientRecord& line, std::string_view what, const std::string& value) {
    const std::string food = line.food.empty() ? "{unnamed}" : line.food;
    return "This recipe cannot be saved: the " + std::string(what) + " of \"" + food + "\" (" + value +
           ") is too large to be stored.";
}

// Returns the empty string when every stored field of the line fits its width; otherwise returns
// the message for the first field that does not.
std::string CheckLineFits(const TIngredientRecord& line) {
    if (!FitsWhole(line.sort_order, kSortOrderWidth)) return NotFitting(line, "position", std::to_string(line.sort_order));
    if (!FitsWhole(line.serv_scale, kScaleWidth)) return NotFitting(line, "amount", line.serving);
    if (!FitsWhole(line.ing_scale, kScaleWidth)) return NotFitting(line, "reference serving", line.ing_serv);
    for (int i = 0; i < kIngredientNutrientCount; ++i) {
        if (!FitsOneDecimal(line.nutrients[i], IngredientNutrientWidth(i)))
            return NotFitting(line, kIngredientNutrientNames[i], FormatOneDecimal(line.nutrients[i]));
    }
    return {};
}

// Packing needs the whole table, so it is skipped rather than waited for when the file lock cannot
// be had soon.
void PackLocked(TTzDbf& table) {
    if (!LockBriefly(table, &TTzDbf::FLock)) return;
    table.Pack();
    table.UnLock();
}

}  // namespace

NumberTaken TakeRecipeNumber(TTzDbf& recipes) {
    const std::string busy = "The recipe table is in use by another program; please try again.";
    // With no counter record yet, one is made under a file lock holding kFirstRecipeId + 1, and
    // kFirstRecipeId itself is the number handed out.
    if (!FindRecipe(recipes, 0)) {
        if (!LockBriefly(recipes, &TTzDbf::FLock)) return {0, busy};
        const bool missing = !FindRecipe(recipes, 0);  // another program may have made it meanwhile
        if (missing) {
            recipes.ClearRecord();
            recipes.SetLongField("recipe_id", 0);
            recipes.SetLongField("scale", static_cast<std::int32_t>(kFirstRecipeId + 1));
            recipes.AppendRec();
        }
        recipes.UnLock();
        if (missing) return {kFirstRecipeId, {}};
        // Another program made the counter first, so it is searched again and read like any
        // existing counter.
        if (!FindRecipe(recipes, 0)) return {0, busy};
    }
    // The counter stays locked from reading it to writing the next number back.
    const std::int64_t counter = recipes.recNo();
    if (!LockBriefly(recipes, &TTzDbf::RLock)) return {0, busy};
    // The record is read again after locking, so a number written by another program in between is
    // seen.
    recipes.Go(counter);
    long next = recipes.GetLongField("scale");
    // A counter below kFirstRecipeId is rebuilt from the highest stored number; the walk moves the
    // record pointer, so it is put back on the counter before writing.
    if (next < kFirstRecipeId) {
        // A damaged counter would hand out numbers of the catalogue's foods.
        next = std::max(kFirstRecipeId, HighestRecipeId(recipes) + 1);
        recipes.Go(counter);
    }
    if (next > kLastRecipeId) {
        recipes.UnLock();
        return {0, "No more recipes can be stored: every recipe number up to " + std::to_string(kLastRecipeId) +
                       " has been used."};
    }
    recipes.SetLongField("scale", static_cast<std::int32_t>(next + 1));
    recipes.ReplaceRec();
    recipes.UnLock();
    return {next, {}};
}

bool LoadRecipe(const RecipeTables& t, long id, TRecipeRecord& recipe, std::string* message) {
    // Number 0 is the counter record, so it is never loaded as a recipe.
    if (id == 0 || !FindRecipe(t.recipes, id)) return false;
    recipe = TRecipeRecord{};
    recipe.recipe_id = id;
    recipe.name = std::string(Trim(t.recipes.GetCField("name")));
    recipe.description = std::string(Trim(t.recipes.GetCField("desc")));
    recipe.servings = t.recipes.GetLongField("servings");
    recipe.scale = t.recipes.GetLongField("scale");
    std::vector<std::string> lines;
    t.recipes.GetMField("directions", lines);
    recipe.directions = JoinLines(lines);
    // Lines are read from the ingredient table by number; message passes to LoadRecipeLines, which
    // may report through it.
    recipe.lines = LoadRecipeLines(t.ingredients, id, message);
    return true;
}

std::string CheckRecipeFits(const TRecipeRecord& recipe) {
    if (recipe.lines.size() > static_cast<std::size_t>(kMaxRecipeLines))
        return "A recipe can hold at most " + std::to_string(kMaxRecipeLines) + " ingredients.";
    if (recipe.servings < kMinServings || recipe.servings > kMaxServings)
        return "The number of servings must be between 1 and 12.";
    for (const TIngredientRecord& line : recipe.lines) {
        if (std::string message = CheckLineFits(line); !message.empty()) return message;
    }
    // The summary is checked too because SaveRecipe stores it with the lines; naming it "one
    // serving" gives its message a readable name.
    TIngredientRecord summary = RecipeSummary(recipe.lines, recipe.servings);
    summary.food = "one serving";
    return CheckLineFits(summary);
}

SaveResult SaveRecipe(const RecipeTables& t, TRecipeRecord& recipe) {
    // Checked before anything is written or a number taken, so a recipe that does not fit leaves
    // both tables untouched.
    if (std::string message = CheckRecipeFits(recipe); !message.empty()) return {SaveStatus::TooLarge, message};
    TTzDbf& recipes = t.recipes;
    const bool isNew = recipe.recipe_id == 0;
    if (isNew) {
        const NumberTaken number = TakeRecipeNumber(recipes);
        if (number.id == 0) return {SaveStatus::NoNumber, number.message};
        recipe.recipe_id = number.id;
        // The new record starts empty, so no field of the record last read is carried into it.
        recipes.ClearRecord();
    } else if (!FindRecipe(recipes, recipe.recipe_id)) {
        return {SaveStatus::Vanished,
                "This recipe is no longer in the recipe table (it may have been deleted by another program), "
                "so it was not saved."};
    }
    recipes.SetLongField("recipe_id", static_cast<std::int32_t>(recipe.recipe_id));
    recipes.SetCField("name", recipe.name);
    recipes.SetCField("desc", recipe.description);
    recipes.SetLongField("servings", recipe.servings);
    recipes.SetLongField("scale", recipe.scale);
    recipes.SetMField("directions", SplitLines(recipe.directions));
    // A new recipe is appended under an append lock; an existing one is overwritten in place under
    // a record lock.
    const bool written = isNew ? WriteLocked(recipes, &TTzDbf::ALock, &TTzDbf::AppendRec)
                               : WriteLocked(recipes, &TTzDbf::RLock, &TTzDbf::ReplaceRec);
    if (!written) {
        if (isNew) recipe.recipe_id = 0;  // the record was never stored: the next save takes a number again
        return {SaveStatus::Refused, "The recipe table is in use by another program, so this recipe was not saved."};
    }

    std::vector<TIngredientRecord> rows = recipe.lines;
    // The lines are stored with the summary appended last, all under the recipe's number.
    rows.push_back(RecipeSummary(recipe.lines, recipe.servings));
    const bool linesWritten = WriteRowsByKey(t.ingredients, "recipe_id", recipe.recipe_id, static_cast<int>(rows.size()),
                                             [&rows](TTzDbf& table, int i) { PutLineRow(table, rows[i]); });
    // The catalogue's row for the recipe is written even when some lines were refused, and before
    // that outcome is reported.
    catalogue::WriteRecipeFoodRow(recipe.recipe_id, recipes, t.ingredients, t.favorites);
    if (!linesWritten)
        return {SaveStatus::LinesRefused,
                "The ingredient table is in use by another program: some ingredients of this recipe were not saved."};
    return {};
}

SaveResult SaveRecipeAsNew(const RecipeTables& t, TRecipeRecord& recipe) {
    TRecipeRecord copy = recipe;
    copy.recipe_id = 0;
    // The name is cut so that name plus " (copy)" is at most kNameWidth bytes; a name 3 bytes
    // short of the width loses 4 bytes.
    if (copy.name.size() + kCopySuffix.size() > kNameWidth) copy.name.resize(kNameWidth - kCopySuffix.size());
    copy.name += kCopySuffix;
    SaveResult result = SaveRecipe(t, copy);
    // The caller's record is replaced only when a number was kept; when the save fails before
    // storing, copy.recipe_id is 0 and recipe is left as it was.
    if (copy.recipe_id != 0) recipe = copy;  // stored: the window goes on with the copy
    return result;
}

bool DeleteRecipe(const RecipeTables& t, long id) {
    if (id == 0) return false;
    TTzDbf& ingredients = t.ingredients;
    ingredients.SetOrderTo(kTagNumber);
    // Record numbers are gathered first and deleted afterwards, so the walk along the number index
    // is finished before any record is marked deleted.
    std::vector<std::int64_t> rows;
    if (ingredients.FindExact(KeyText(id))) {
        while (!ingredients.dEOF() && ingredients.GetLongField("recipe_id") == id) {
            rows.push_back(ingredients.recNo());
            ingredients.Skip(1);
        }
    }
    for (std::int64_t row : rows) {
        ingredients.Go(row);
        WriteLocked(ingredients, &TTzDbf::RLock, &TTzDbf::DeleteRec);
    }
    if (!rows.empty()) PackLocked(ingredients);

    // The result says whether the recipe record was found, even when its deletion was refused
    // because of a lock; the catalogue's row is removed either way.
    const bool stored = FindRecipe(t.recipes, id);
    if (stored && WriteLocked(t.recipes, &TTzDbf::RLock, &TTzDbf::DeleteRec)) PackLocked(t.recipes);
    catalogue::DeleteFoodRow(t.favorites, id);
    return stored;
}

std::vector<RecipeEntry> RecipesByName(TTzDbf& recipes) {
    std::vector<RecipeEntry> list;
    recipes.SetOrderTo(kTagName);
    recipes.GoTop();
    while (!recipes.dEOF()) {
        const long id = IdOf(recipes);
        // The counter record (number 0) is left out, so only real recipes appear in the name
        // order.
        if (id != 0) list.push_back({id, std::string(Trim(recipes.GetCField("name")))});
        recipes.Skip(1);
    }
    return list;
}

// Returns 0 both when id is not in the list and when the step leads past either end.
long NeighbourRecipe(const std::vector<RecipeEntry>& list, long id, int step) {
    const auto at = std::find_if(list.begin(), list.end(), [id](const RecipeEntry& e) { return e.id == id; });
    if (at == list.end()) return 0;
    const auto index = (at - list.begin()) + step;
    if (index < 0 || index >= static_cast<long>(list.size())) return 0;
    return list[index].id;
}

long RecipeAfterDeleting(const std::vector<RecipeEntry>& list, long id) {
    // The recipe after the deleted one is preferred, then the one before it; 0 means the list held
    // no other recipe.
    if (long next = NeighbourRecipe(list, id, 1)) return next;
    return NeighbourRecipe(list, id, -1);
}

TRecipeRecord NewRecipe() {
    // recipe_id stays 0, so the first save takes a new number through TakeRecipeNumber.
    TRecipeRecord recipe;
    recipe.name = "New Recipe";
    recipe.servings = 4;
    recipe.scale = 4;
    return recipe;
}

}  // namespace zelko::recipes
