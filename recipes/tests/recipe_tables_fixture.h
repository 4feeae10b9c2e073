// Test support for the stored recipes: a fresh folder with the program's recipe, ingredient and
// favourites tables, the engine reset around each test with failures raised as exceptions and
// its messages recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/recipe_tables.h"
#include "engine/display.h"
#include "engine/errors.h"
#include "engine/workarea.h"
#include "recipes/recipe_book.h"
#include "tests/support/temp_folder.h"

namespace zelko::recipes::test {

class QuietDisplay : public engine::EngineDisplay {
public:
    void showFatal(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    void showInformation(std::string_view text) override { messages.emplace_back(text); }
    void showMessage(std::string_view, std::string_view) override {}
    void hideMessage() override {}
    std::vector<std::string> messages;
};

// Opens the three tables of one program in a data folder (creating them when missing).
struct OpenRecipeTables {
    // shared: the indexes are opened as they are, not rebuilt (another program has them open).
    explicit OpenRecipeTables(const std::string& dir, bool shared = false)
        : recipes(datasets::tables::MakeRecipeTable(dir)),
          ingredients(datasets::tables::MakeIngredientTable(dir)),
          favorites(datasets::tables::MakeFavoritesTable(dir)) {
        if (shared) {
            for (auto* table : {recipes.get(), ingredients.get(), favorites.get()})
                table->CreateIndex = datasets::ciNotFound;
        }
        recipes->open();
        ingredients->open();
        favorites->open();
    }
    RecipeTables tables() { return {*recipes, *ingredients, *favorites}; }
    std::unique_ptr<datasets::TTzDbf> recipes, ingredients, favorites;
};

inline void StartEngine(engine::EngineDisplay* display) {
    engine::ResetEngine();
    engine::SetRaiseExceptions(true);
    engine::SetDisplay(display);
    datasets::EnsureEngineLayers();
    datasets::ResetTerminateRequest();
}

class RecipeTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(&m_display);
        m_open = std::make_unique<OpenRecipeTables>(m_folder.path());
    }
    void TearDown() override {
        m_open.reset();
        engine::ResetEngine();
        engine::SetDisplay(nullptr);
    }
    RecipeTables tables() { return m_open->tables(); }

    QuietDisplay m_display;
    zelko::testing::TempFolder m_folder;
    std::unique_ptr<OpenRecipeTables> m_open;
};

// An ingredient line as the builder keeps it after measuring: amount and reference serving.
inline TIngredientRecord Line(int sortOrder, std::string food, std::string serving, int servScale,
                              std::string ingServ, int ingScale, double cal, double fat = 0) {
    TIngredientRecord line;
    line.sort_order = sortOrder;
    line.food = std::move(food);
    line.serving = std::move(serving);
    line.serv_scale = servScale;
    line.ing_serv = std::move(ingServ);
    line.ing_scale = ingScale;
    line.nutrients[0] = cal;
    line.nutrients[3] = fat;
    return line;
}

// 2 cups of a food whose serving is 1 cup (200 calories) and 1 tablespoon of one of 100, serves 4.
inline TRecipeRecord SoupRecipe() {
    TRecipeRecord recipe = NewRecipe();
    recipe.name = "Soup";
    recipe.description = "A thick soup";
    recipe.directions = "Boil.\r\nServe hot; #1 in winter.";
    recipe.lines = {Line(1, "Beans", "2 cups", 288, "1 cup", 144, 200, 10),
                    Line(2, "Oil", "1 tablespoon", 9, "1 tablespoon", 9, 100, 11)};
    return recipe;
}

}  // namespace zelko::recipes::test
