// "Import Recipe...": asks for a recipe file and reads the whole of it before anything is used.
#pragma once

#include <optional>

#include "recipes/recipe_record.h"

namespace zelko::gui {
class DialogService;
}

namespace zelko::recipes::ui {

// The recipe in the chosen file; nothing when cancelled or when the file was refused (its
// message shown).
std::optional<TRecipeRecord> ImportRecipeFile(gui::DialogService& dialogs);

}  // namespace zelko::recipes::ui
