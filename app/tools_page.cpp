// The Tools page's buttons.
#include "app/tools_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelko::app {
namespace {

// Every button is made the same way. It is parented to the page, so Qt deletes it with the page.
// It takes the object name passed in and a minimum size of 170 × 44, so the column of buttons
// lines up.
QPushButton* Tool(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(170, 44);
    return button;
}

// Word wrap lets the longer explanations fold within the stretched second column.
QLabel* Explain(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ToolsPage::ToolsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsTools");
    btFoodDatabase = Tool(this, "btFoodDatabase", "Food Database");
    btExerciseDatabase = Tool(this, "btExerciseDatabase", "Exercise Database");
    btGraphs = Tool(this, "btGraphs", "Graphs");
    btRecipes = Tool(this, "btRecipes", "Recipes");
    btMenuBuilder = Tool(this, "btMenuBuilder", "Menu Builder");
    btSettings = Tool(this, "btSettings", "Daily Log Settings");

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Each row pairs a button with its explanation, and the loop below lays the grid out in this
    // order.
    const struct {
        QPushButton* button;
        const char* text;
    } rows[] = {
        {btFoodDatabase, "Look up foods and their nutrients, and keep your own foods and favourites."},
        {btExerciseDatabase, "Activities and the calories they use per hour."},
        {btGraphs, "Your weight, calories and nutrients over a week, a month or longer."},
        {btRecipes, "Build recipes from foods and use them in your diary like any food."},
        {btMenuBuilder, "Plan meals for several days and paste them into your diary."},
        {btSettings, "Choose the meals of a day, the nutrient columns and the daily summary."},
    };
    int row = 0;
    for (const auto& r : rows) {
        // Buttons go in column 0 and their text in column 1, one grid row each.
        grid->addWidget(r.button, row, 0);
        grid->addWidget(Explain(this, r.text), row, 1);
        ++row;
    }
    // Only the text column stretches, so any extra width goes to the explanations.
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The stretch under the grid keeps the rows at the top when the page is taller than they need.
    layout->addStretch(1);
}

}  // namespace zelko::app
