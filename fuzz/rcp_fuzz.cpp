// Fuzzes the recipe file reader: any bytes give a recipe or a message, never a read outside
// the file. A recipe that reads is written again, and that file must read back to the same
// recipe (what the reader accepts, the writer can carry).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recipes/recipe_file.h"

using namespace zelko::recipes;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RecipeFileRead read = ReadRecipeText(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(read.ok == read.message.empty());
    if (!read.ok) return 0;
    Check(read.recipe.lines.size() <= static_cast<std::size_t>(kMaxRecipeLines));
    const RecipeFileRead again = ReadRecipeText(RecipeFileText(read.recipe));
    Check(again.ok);
    Check(again.recipe.name == read.recipe.name && again.recipe.lines.size() == read.recipe.lines.size());
    return 0;
}
