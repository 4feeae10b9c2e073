/*
 * Builds the "Open Recipe..." dialog: a list of the given recipe entries with Open and Cancel
 * buttons. ChooseRecipe fills it from RecipesByName, runs it through the dialog service and
 * returns the id of the chosen entry, or 0 when the dialog ends any other way.
 */
#include "recipes/ui/f_openrec.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs.h"
#include "gui/named.h"
#include "gui/text_convert.h"

namespace zelko::recipes::ui {

using gui::Named;

TwOpenRecipe::TwOpenRecipe(std::vector<RecipeEntry> recipes, QWidget* parent)
    : QDialog(parent), m_recipes(std::move(recipes)) {
    setObjectName("wOpenRecipe");
    setWindowTitle("Open Recipe...");
    auto* layout = new QVBoxLayout(this);
    lbRecipes = Named(new QListWidget(this), "lbRecipes");
    lbRecipes->setMinimumWidth(300);
    layout->addWidget(lbRecipes);
    auto* buttons = new QHBoxLayout;
    cbOpen = Named(new QPushButton("&Open", this), "cbOpen");
    cbCancel = Named(new QPushButton("&Cancel", this), "cbCancel");
    buttons->addStretch();
    buttons->addWidget(cbOpen);
    buttons->addWidget(cbCancel);
    layout->addLayout(buttons);

    // Rows follow m_recipes one for one, so a list row is also an index into m_recipes; an entry
    // with an empty name shows as {no name}.
    for (const RecipeEntry& recipe : m_recipes)
        lbRecipes->addItem(recipe.name.empty() ? QString("{no name}") : gui::toQt(recipe.name));
    // With no recipes the list holds one placeholder row with no entry behind it, so Open is
    // disabled and the double-click handler checks for emptiness as well.
    if (m_recipes.empty()) {
        lbRecipes->addItem(kNoRecipesText);
        cbOpen->setEnabled(false);
    } else {
        lbRecipes->setCurrentRow(0);
    }
    connect(cbOpen, &QPushButton::clicked, this, &TwOpenRecipe::Choose);
    connect(cbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbRecipes, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_recipes.empty()) Choose();
    });
}

void TwOpenRecipe::Choose() {
    const int row = lbRecipes->currentRow();
    // Row -1 (nothing selected) or a row past the entries leaves m_chosen at 0 and the dialog
    // open.
    if (row < 0 || row >= static_cast<int>(m_recipes.size())) return;
    m_chosen = m_recipes[row].id;
    accept();
}

long ChooseRecipe(gui::DialogService& dialogs, datasets::TTzDbf& recipes, QWidget* parent) {
    TwOpenRecipe window(RecipesByName(recipes), parent);
    // Cancel, Escape or the close box all return 0, so 0 means "none chosen".
    if (dialogs.execDialog(window) != QDialog::Accepted) return 0;
    return window.chosen();
}

}  // namespace zelko::recipes::ui
