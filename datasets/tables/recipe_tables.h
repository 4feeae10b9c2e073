// The recipe builder's tables: recipes with their directions memo, the ingredient lines with a
// summary line per recipe, and the in-memory ingredient table of the recipe being edited.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"

namespace zelko::datasets::tables {

// The ingredient schema; the file and the in-memory table differ in the widths of cal,
// prot, fat, carb, fiber and sugar.
std::vector<std::string> IngredientFields(bool inMemory);

std::unique_ptr<TTzDbf> MakeRecipeTable(const std::string& dataDir);      // dbRecipes, "recipe.dbf"
std::unique_ptr<TTzDbf> MakeIngredientTable(const std::string& dataDir);  // dbIngred, "ingred.dbf"
std::unique_ptr<TTzVFile> MakeRecipeLinesTable();                         // dbVIngred1

}  // namespace zelko::datasets::tables
