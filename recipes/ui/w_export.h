// "Export Recipe...": asks where the recipe file goes and writes it.
#pragma once

#include "recipes/recipe_record.h"

namespace zelko::gui {
class DialogService;
}

namespace zelko::recipes::ui {

// The file filter of both recipe file windows: ".rcp" in any letter case.
inline constexpr const char* kRecipeFileFilter = "Recipe files (*.rcp *.RCP *.Rcp)";

// Asks for the file and writes the recipe there; a refused write is shown. False when cancelled
// or refused.
bool ExportRecipeFile(gui::DialogService& dialogs, const TRecipeRecord& recipe);

}  // namespace zelko::recipes::ui
