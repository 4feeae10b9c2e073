// The addresses of the recipe exchange's requests, built from the base address the location
// page names. Texts are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace zelko::recipes {

// The first entry of the category lists; choosing it searches category "0".
inline constexpr std::string_view kNoCategoryChoice = "Select a Category";

std::string CategoriesAddress(std::string_view base);  // base + "/RecipeCats.asp"

// base + "/RecipeList.asp?" + SearchQuery(...).
std::string SearchAddress(std::string_view base, std::string_view category, std::string_view text,
                          bool inTitle, bool inDescription, bool inIngredients);

// "searchnow=yes&cat=" + category + "&searchtext=" + text, then "&searchtitle=yes",
// "&searchdesc=yes", "&searchingred=yes" for the boxes checked. category is "all", or the
// chosen category ("0" for "Select a Category"). Category and text are URL-encoded, so "&",
// "#", "%" and "+" in them reach the server as typed; blanks still become "+".
std::string SearchQuery(std::string_view category, std::string_view text, bool inTitle, bool inDescription,
                        bool inIngredients);

std::string PreviewAddress(std::string_view base, int recipeId);     // ".../RecipeDisplay.asp?recipeid=N"
std::string FullRecipeAddress(std::string_view base, int recipeId);  // ... + "&display=full"
std::string UploadAddress(std::string_view base);                    // base + "/RecipeUpload.asp"

}  // namespace zelko::recipes
