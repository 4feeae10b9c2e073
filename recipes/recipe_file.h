// Recipe files (".rcp", INI format): a recipe written for another user and read back. The
// reader checks the whole file before anything is used: bytes in, a recipe or one clear
// message out.
#pragma once

#include <string>
#include <string_view>

#include "recipes/recipe_record.h"

namespace zelko::recipes {

// Files beyond this size are refused unread (a recipe of 500 lines takes about 200 KB).
inline constexpr std::size_t kMaxRecipeFileBytes = 4u * 1024u * 1024u;

struct RecipeFileRead {
    bool ok = false;
    TRecipeRecord recipe;  // number 0; lines in file order
    std::string message;   // why the file was refused
};

// Reads a recipe file's bytes.
RecipeFileRead ReadRecipeText(std::string_view bytes);
// Reads the file at path (refusing a missing, unreadable or too large file with a message).
RecipeFileRead ReadRecipeFile(const std::string& path);

// The file's bytes for the recipe and its lines in the order given.
std::string RecipeFileText(const TRecipeRecord& recipe);
// Writes a fresh file atomically (an old file of that name is replaced whole, never merged).
// Empty on success, else the message.
std::string WriteRecipeFile(const std::string& path, const TRecipeRecord& recipe);

// The export path: the folder, a "/" when it has none at its end, the typed name, and ".rcp"
// when the name (not the folder) has no full stop.
std::string RecipeFilePath(std::string_view folder, std::string_view typedName);

}  // namespace zelko::recipes
