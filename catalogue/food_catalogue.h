// The catalogue tables at run time: the favourites counter, recipe food rows, deleting a food,
// copying same-named fields, and the preparation the catalogue gets at every start-up.
// Every operation works on tables the caller has opened (the main window owns them) and takes
// the lock each write needs; a write whose lock is refused is skipped.
#pragma once

#include <string>

namespace zelko::datasets {
class TTzCDataSet;
class TTzDbf;
}  // namespace zelko::datasets

namespace zelko::catalogue {

// The open tables the catalogue operations use, and the two components of the earlier
// catalogue layout ("foods.dbf", "foodsx.dbf"), which stay closed unless there is something to
// convert.
struct CatalogueTables {
    datasets::TTzDbf& foods;       // "foods30.dbf"
    datasets::TTzDbf& favorites;   // "fav30.dbf"
    datasets::TTzDbf& recipes;     // "recipe.dbf"
    datasets::TTzDbf& ingredients; // "ingred.dbf"
    datasets::TTzDbf& oldFoods;    // "foods.dbf", declared with the first 18 food fields
    datasets::TTzDbf& oldFoodsX;   // "foodsx.dbf", item_num and the 40 further nutrients
};

// Looks a food number up in the table the numbering rule names (FindExact on FD1); returns that
// table standing on the food, or nullptr when the number is in neither.
datasets::TTzDbf* FindFood(datasets::TTzDbf& foods, datasets::TTzDbf& favorites, long number);

// Hands out the next user-food number: the counter row's number (the row is created with
// 40000 when missing), leaving the next one in the counter. A counter below 40000 or not a
// whole number continues after the highest user food (40000 when there is none). Returns -1
// when the counter's lock is refused.
long TakeUserFoodNumber(datasets::TTzDbf& favorites);

// Writes the food row of recipe recipeId into the favourites (tab 13, group 73, the recipe's
// name, "1 serving", the nutrients of its summary ingredient row), replacing the row it has.
// Does nothing when the recipe or its summary row is missing, or the number is not a recipe
// number (20000-39999). True when a row was written.
bool WriteRecipeFoodRow(long recipeId, datasets::TTzDbf& recipes, datasets::TTzDbf& ingredients,
                        datasets::TTzDbf& favorites);

// Deletes the food row with this number and packs the table. True when a row was deleted.
bool DeleteFoodRow(datasets::TTzDbf& table, long number);

// Copies every field of the source's current record into the same-named field of the target's
// record buffer (character, numeric with and without decimals). Fields the target lacks, or
// holds with another type, are left alone.
void CopySameNamedFields(datasets::TTzCDataSet& source, datasets::TTzCDataSet& target);

// The start-up preparation, in order: converts an earlier catalogue ("foods.dbf" and
// "foodsx.dbf" beside the other tables) into the favourites and deletes its two files; removes
// the recipe rows (group 73) from the shipped foods while no recipe was ever saved; writes the
// food row of every recipe that has none.
void PrepareCatalogue(const CatalogueTables& tables);

}  // namespace zelko::catalogue
