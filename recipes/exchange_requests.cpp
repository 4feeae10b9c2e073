// Addresses of the recipe exchange's requests.
#include "recipes/exchange_requests.h"

#include "recipes/exchange_text.h"

namespace zelko::recipes {

// Only the page name is appended, so base must already be the exchange's base address without a
// trailing "/", or the address gets a doubled slash.
std::string CategoriesAddress(std::string_view base) {
    return std::string(base) + "/RecipeCats.asp";
}

std::string SearchQuery(std::string_view category, std::string_view text, bool inTitle, bool inDescription,
                        bool inIngredients) {
    // The placeholder entry of the category lists is sent as category "0"; any other text, "all"
    // included, is sent as it stands.
    const std::string_view cat = category == kNoCategoryChoice ? std::string_view("0") : category;
    std::string query = "searchnow=yes&cat=" + UrlEncode(cat) + "&searchtext=" + UrlEncode(text);
    if (inTitle) query += "&searchtitle=yes";
    if (inDescription) query += "&searchdesc=yes";
    if (inIngredients) query += "&searchingred=yes";
    return query;
}

std::string SearchAddress(std::string_view base, std::string_view category, std::string_view text,
                          bool inTitle, bool inDescription, bool inIngredients) {
    return std::string(base) + "/RecipeList.asp?" +
           SearchQuery(category, text, inTitle, inDescription, inIngredients);
}

// The recipe number is written in plain decimal, so recipe 42 gives base +
// "/RecipeDisplay.asp?recipeid=42".
std::string PreviewAddress(std::string_view base, int recipeId) {
    return std::string(base) + "/RecipeDisplay.asp?recipeid=" + std::to_string(recipeId);
}

std::string FullRecipeAddress(std::string_view base, int recipeId) {
    // Built on the preview address, so both requests always name the recipe the same way and
    // differ only in "&display=full".
    return PreviewAddress(base, recipeId) + "&display=full";
}

std::string UploadAddress(std::string_view base) {
    return std::string(base) + "/RecipeUpload.asp";
}

}  // namespace zelko::recipes
