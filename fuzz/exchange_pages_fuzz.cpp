// Fuzzes the program's readers of recipe exchange pages: any bytes, read as a location,
// category, search results or recipe page, give values or nothing, never a read outside the
// page. A recipe page that reads is written again, and that page must read back to the same
// page once more (what the reader accepts, the writer can carry).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recipes/exchange_pages.h"

using namespace zelko::recipes;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    (void)ReadLocationBase(page);
    for (const std::string& name : ReadCategories(page)) Check(name.size() <= page.size());
    if (const auto results = ReadSearchResults(page, 100)) {
        Check(results->rows.size() <= 100);
        for (const TSearchRow& row : results->rows) {
            Check(row.recipe_id >= 1 && row.recipe_id <= 99999 && !row.name.empty());
            (void)CellFor(*results, row, "cal");
        }
    }
    RecipePageError error = RecipePageError::kNone;
    const auto recipe = ReadRecipePage(page, &error);
    Check(recipe.has_value() == (error == RecipePageError::kNone));
    if (recipe) {
        Check(recipe->servings >= kMinServings && recipe->servings <= kMaxServings);
        Check(recipe->lines.size() <= static_cast<std::size_t>(kMaxRecipeLines) + 1);
        const std::string again = WriteRecipePage(*recipe);
        const auto reread = ReadRecipePage(again);
        Check(reread.has_value());
        Check(WriteRecipePage(*reread) == again);
        (void)WritePreviewPage(*recipe);
    }
    return 0;
}
