// "Open Recipe...": the stored recipes in name order, one chosen by "&Open" or a double-click.
#pragma once

#include <QDialog>
#include <vector>

#include "recipes/recipe_book.h"

class QListWidget;
class QPushButton;

namespace zelko::gui {
class DialogService;
}

namespace zelko::recipes::ui {

inline constexpr const char* kNoRecipesText = "No recipes have been entered";

class TwOpenRecipe final : public QDialog {
    Q_OBJECT
  public:
    TwOpenRecipe(std::vector<RecipeEntry> recipes, QWidget* parent = nullptr);

    // The chosen recipe's number; 0 when none was chosen.
    long chosen() const { return m_chosen; }

    QListWidget* lbRecipes = nullptr;
    QPushButton* cbOpen = nullptr;
    QPushButton* cbCancel = nullptr;

  private:
    void Choose();

    std::vector<RecipeEntry> m_recipes;
    long m_chosen = 0;
};

// Shows the window over the recipe table; the chosen number, 0 when cancelled.
long ChooseRecipe(gui::DialogService& dialogs, datasets::TTzDbf& recipes, QWidget* parent);

}  // namespace zelko::recipes::ui
