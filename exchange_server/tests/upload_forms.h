// Recipes and upload bodies for the exchange server's tests, built the way the program
// builds them (values URL-encoded, directions lines followed by "<#13><#10>").
#pragma once

#include <string>

#include "recipes/recipe_record.h"

namespace zelko::exchange::testing {

// A recipe of `lines` ingredient lines with varied values, its summary line first.
recipes::TRecipeRecord SampleRecipe(const std::string& name, int lines = 2);

// The body of an upload of recipe (its summary line included as the program sends it).
std::string UploadBody(const recipes::TRecipeRecord& recipe, const std::string& category = "0");

// One ingredient row as the program sends it: each value URL-encoded and followed by "~/~".
std::string UploadRow(const recipes::TIngredientRecord& line);

}  // namespace zelko::exchange::testing
