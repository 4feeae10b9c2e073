// The recipe builder (TwRecipes, wRecipes, "Recipes"): names a recipe, says how many it serves,
// takes ingredients from the food selector or typed in, and shows the nutrition facts of one
// serving. Shown modally; the lines of the open recipe live in the in-memory ingredient table,
// which the food selector appends to in recipe mode.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ui/food_sel.h"
#include "profile/user_rec.h"
#include "recipes/recipe_book.h"
#include "recipes/ui/recipe_grid.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace zelko::datasets {
class TTzVFile;
class TTzFileDataSet;
}  // namespace zelko::datasets

namespace zelko::gui {
class DialogService;
class StringGrid;
}  // namespace zelko::gui

namespace zelko::recipes::ui {

// The builder's own messages (the food selector sends the first two around its adds).
inline constexpr int kBuilderCopyGrid = 1026;        // copy the grid into the in-memory table
inline constexpr int kBuilderRedisplay = 1027;       // redisplay from the in-memory table
inline constexpr int kBuilderOpenRecipe = 1028;      // lParam: the recipe number to open
inline constexpr int kBuilderProfileBack = 1030;     // lParam: the selector's profile copy

// The tables the builder works on, opened by the caller for as long as the window is shown.
struct RecipeBuilderTables {
    datasets::TTzDbf* recipes = nullptr;      // "recipe.dbf"
    datasets::TTzDbf* ingredients = nullptr;  // "ingred.dbf"
    datasets::TTzDbf* nutrients = nullptr;    // captions of the extra columns; may be missing
    catalogue::ui::FoodSelectorTables selector;  // favorites is where recipes get their food rows
};

class TwRecipes final : public QDialog {
    Q_OBJECT
  public:
    TwRecipes(gui::DialogService& dialogs, platform::AppSettingsStore* store, const RecipeBuilderTables& tables,
              const profile::TUserRec& profile, QWidget* parent = nullptr);
    ~TwRecipes() override;

    // Builds the columns and opens the first recipe in name order, or a new one.
    void Open();

    // What the commands do, callable by tests as the user's actions are.
    void NewRecipe();
    bool SaveRecipe();  // false when the recipe could not be saved
    void SaveAsNew();
    void DeleteRecipe();
    void OpenRecipeDialog();
    void PrevRecipe() { StepRecipe(-1); }
    void NextRecipe() { StepRecipe(1); }
    void AddFromFoodList();
    void AddManually();
    void DeleteIngredient(int row);
    void MoveIngredient(int row, int step);
    void ExportRecipe();
    void ImportRecipe();
    // Opens the recipe, asking first about unsaved changes; false when it is not stored.
    bool OpenRecipe(long id);

    long recipeId() const { return m_recipeId; }
    bool changed() const { return m_changed; }
    datasets::TTzVFile& lines() { return *m_lines; }
    catalogue::ui::TwFoods* selector() const { return m_selector; }
    // The recipe as the window holds it (lines from the in-memory table, without copying the grid).
    TRecipeRecord CurrentRecipe();

    // Controls, by the names the window's description gives them.
    QLineEdit* edName = nullptr;
    QLineEdit* edDesc = nullptr;
    QComboBox* cbServes = nullptr;
    QComboBox* cbScale = nullptr;
    QPlainTextEdit* meDirections = nullptr;
    gui::StringGrid* grIngredients = nullptr;
    QPushButton* cbPrev = nullptr;
    QPushButton* cbNext = nullptr;
    QPushButton* cbAddIngred = nullptr;
    QAction* acPrint = nullptr;
    QAction* acExchange = nullptr;
    QAction* acMoveUp = nullptr;
    QAction* acMoveDown = nullptr;
    QMenu* pmGrid = nullptr;
    QAction* acDeleteIngredient = nullptr;
    // The nutrition facts: Calories, Calories from fat, Total Fat, Saturated Fat, Cholesterol,
    // Sodium, Total Carbohydrate, Dietary Fiber, Sugars, Protein.
    std::vector<QLabel*> factValues;

  public slots:
    void done(int result) override;

  protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildWindow();
    QWidget* BuildPanel();
    void BuildMenus(QMenuBar* bar);
    void BuildColumns();
    void ShowRecipe(const TRecipeRecord& recipe);
    void Redisplay();
    void ShowRow(int row, const TIngredientRecord& line);
    void RefreshPanel();
    void CellEdited(int col, int row);
    void CopyGridToMemory();
    void AskToSave(const QString& question);
    void StepRecipe(int step);
    void SetChanged() { m_changed = true; }
    RecipeTables bookTables() const;
    double factor() const;
    int serves() const;
    int scale() const;
    int gridLineCount() const;

    gui::DialogService& m_dialogs;
    platform::AppSettingsStore* m_store;
    RecipeBuilderTables m_tables;
    profile::TUserRec m_profile;
    std::unique_ptr<datasets::TTzVFile> m_lines;
    std::vector<ExtraColumn> m_extras;
    catalogue::ui::TwFoods* m_selector = nullptr;
    long m_recipeId = 0;
    bool m_changed = false;
    bool m_filling = false;  // the window's own changes set no flag
};

// What the main window's Tools "&Recipes" and the Tools page do: the builder, shown modally over
// the given tables; the profile's changed column widths come back through MSG_PROFILE_FROM_SELECTOR.
void ShowRecipeBuilder(QWidget* parent, gui::DialogService& dialogs, platform::AppSettingsStore* store,
                       const RecipeBuilderTables& tables, const profile::TUserRec& profile);

}  // namespace zelko::recipes::ui
