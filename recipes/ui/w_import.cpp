/*
 * Lets the user pick a recipe file, reads it, and returns the recipe only when the read reports
 * ok.
 */
#include "recipes/ui/w_import.h"

#include <QDir>

#include "gui/dialogs.h"
#include "recipes/recipe_file.h"
#include "recipes/ui/w_export.h"

namespace zelko::recipes::ui {

std::optional<TRecipeRecord> ImportRecipeFile(gui::DialogService& dialogs) {
    const auto chosen = dialogs.openFileName("Import Recipe...", QDir::homePath(), kRecipeFileFilter);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    RecipeFileRead read = ReadRecipeFile(QDir::toNativeSeparators(*chosen).toStdString());
    // A failed read returns nothing, so no part of a refused file reaches the caller.
    if (!read.ok) {
        dialogs.showMessage(gui::MessageKind::Error, QString::fromStdString(read.message));
        return std::nullopt;
    }
    return std::move(read.recipe);
}

}  // namespace zelko::recipes::ui
