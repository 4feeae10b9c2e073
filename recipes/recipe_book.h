// The stored recipes: numbers from the counter row, loading, saving with the summary line and
// the recipe's food row, saving as new, deleting, and the recipes in name order. Every
// operation works on tables the caller opened and takes the lock each write needs.
#pragma once

#include <string>
#include <vector>

#include "recipes/recipe_record.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::recipes {

struct RecipeTables {
    datasets::TTzDbf& recipes;      // "recipe.dbf"
    datasets::TTzDbf& ingredients;  // "ingred.dbf"
    datasets::TTzDbf& favorites;    // "fav30.dbf", where each recipe has its food row
};

// Recipe numbers: the first is 20000; from 40000 on the numbers are the user's own foods'.
inline constexpr long kFirstRecipeId = 20000;
inline constexpr long kLastRecipeId = 39999;

struct NumberTaken {
    long id = 0;          // 0 when none was taken
    std::string message;  // why none was taken
};

// Takes the next recipe number from the counter row (recipe_id 0, the next number in scale),
// leaving the one after it there. The counter is locked from reading it to writing it back, so
// two programs never take one number; a missing counter row is created (with 20000 handed out)
// under the file lock after looking again. No number past 39999 is handed out.
NumberTaken TakeRecipeNumber(datasets::TTzDbf& recipes);

// The recipe with its lines (no summary line); false when there is no such recipe.
bool LoadRecipe(const RecipeTables& tables, long id, TRecipeRecord& recipe, std::string* message = nullptr);

enum class SaveStatus {
    Saved,
    TooLarge,     // a value does not fit its column, or too many lines: nothing written
    NoNumber,     // no recipe number could be taken: nothing written
    Vanished,     // the recipe's record is no longer in the table: nothing written
    Refused,      // the recipe's record could not be locked: no lines written
    LinesRefused  // the record was written, some line write was refused
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    std::string message;  // for the user; empty when saved
};

// The first value of the recipe (its lines and its summary line) that would not fit its
// column of "ingred.dbf", as a message naming ingredient and nutrient; empty when all fit.
std::string CheckRecipeFits(const TRecipeRecord& recipe);

// Saves the recipe: a recipe numbered 0 takes a new number (written into recipe.recipe_id),
// the record is written with its directions memo, then every line under the recipe's number
// with the summary line (each nutrient summed over the lines, per serving) and finally the
// recipe's food row. Nothing is written when a check fails or the record cannot be written.
SaveResult SaveRecipe(const RecipeTables& tables, TRecipeRecord& recipe);

// Saves the recipe under a new number with " (copy)" added to its name (cut to the name's
// width).
SaveResult SaveRecipeAsNew(const RecipeTables& tables, TRecipeRecord& recipe);

// Deletes the recipe's lines, its record and its food row. False when it was not stored.
bool DeleteRecipe(const RecipeTables& tables, long id);

struct RecipeEntry {
    long id = 0;
    std::string name;  // trimmed
    friend bool operator==(const RecipeEntry&, const RecipeEntry&) = default;
};

// The stored recipes in name order (upper-cased name), the counter row left out.
std::vector<RecipeEntry> RecipesByName(datasets::TTzDbf& recipes);

// The recipe before (step -1) or after (step 1) id in name order; 0 at either end or when id is
// not listed.
long NeighbourRecipe(const std::vector<RecipeEntry>& list, long id, int step);

// The recipe to show after id is deleted: the one after it in name order, else the one before,
// else 0 (start a new recipe).
long RecipeAfterDeleting(const std::vector<RecipeEntry>& list, long id);

// A recipe as "New Recipe" starts: serves 4, scale 4, no lines, number 0.
TRecipeRecord NewRecipe();

}  // namespace zelko::recipes
