// Checking an uploaded recipe form: every field the program sends is read, checked against the
// widths of the tables the recipe will be downloaded into, and either turned into a recipe or
// refused with a one-line reason. Nothing of a refused upload is stored.
#pragma once

#include <string>
#include <variant>

#include "exchange_server/form_fields.h"
#include "recipes/recipe_record.h"

namespace zelko::exchange {

inline constexpr std::size_t kMaxDirections = 32000;
// Ingredient rows of an upload: the lines and the summary line.
inline constexpr int kMaxUploadRows = recipes::kMaxRecipeLines + 1;

struct UploadedRecipe {
    // Name, servings (scale = servings), description, directions, and the lines with the
    // summary line recomputed from them first.
    recipes::TRecipeRecord recipe;
    std::string category;  // as sent; "0" or empty when none
};

struct UploadRefusal {
    std::string reason;  // one line
};

std::variant<UploadedRecipe, UploadRefusal> CheckUpload(const FormFields& form);

}  // namespace zelko::exchange
