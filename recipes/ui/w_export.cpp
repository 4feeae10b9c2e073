/*
 * Lets the user pick a file name, writes the recipe there and shows any message the writer returns
 * as an error.
 */
#include "recipes/ui/w_export.h"

#include <QDir>
#include <QFileInfo>

#include "gui/dialogs.h"
#include "recipes/recipe_file.h"

namespace zelko::recipes::ui {

bool ExportRecipeFile(gui::DialogService& dialogs, const TRecipeRecord& recipe) {
    const auto chosen = dialogs.saveFileName("Export Recipe...", QDir::homePath(), kRecipeFileFilter);
    if (!chosen || chosen->isEmpty()) return false;
    const QFileInfo info(*chosen);
    const std::string path =
        RecipeFilePath(QDir::toNativeSeparators(info.absolutePath()).toStdString(), info.fileName().toStdString());
    const std::string message = WriteRecipeFile(path, recipe);
    // An empty message from WriteRecipeFile means the write succeeded; any other text is the
    // reason for the refusal.
    if (message.empty()) return true;
    dialogs.showMessage(gui::MessageKind::Error, QString::fromStdString(message));
    return false;
}

}  // namespace zelko::recipes::ui
