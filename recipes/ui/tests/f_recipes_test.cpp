// The recipe builder on the shipped catalogue: the worked example in the grid and the panel,
// scaling, cell edits, adds through the real food selector, moving between recipes with their
// questions, saving over a recipe deleted elsewhere, the size limit, "Open Recipe..." and the
// export and import of recipe files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "catalogue/ui/result_model.h"
#include "catalogue/ui/tests/window_fixture.h"
#include "datasets/tables/recipe_tables.h"
#include "gui/string_grid.h"
#include "platform/settings_store.h"
#include "recipes/recipe_book.h"
#include "recipes/recipe_lines.h"
#include "recipes/servings.h"
#include "recipes/ui/f_openrec.h"
#include "recipes/ui/f_recipes.h"

namespace zelko::recipes::ui {
namespace {

using catalogue::ui::test::CatalogueWindowTest;
using gui::Answer;
using gui::testing::SaveScreenshot;

// The exact question asked when the window is closed with unsaved changes, checked against the
// last dialog shown.
const QString kLeaving = "You have made changes to the current recipe.  Would you like to save these changes?";
// The exact question asked before another recipe replaces a changed one.
const QString kOpening = "Would you like to save changes to this recipe?";

// Builds an ingredient line in which only nutrients[0] (calories) and nutrients[3] (fat) are set;
// the tests' worked numbers rely on those two.
TIngredientRecord Line(int sortOrder, std::string food, std::string serving, int servScale, std::string ingServ,
                       int ingScale, double cal, double fat) {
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

class RecipeBuilderTest : public CatalogueWindowTest {
  protected:
    // The display list gives cal (dropped as always shown), satfat, fatper (computed) and vc, so
    // the grid gets three extra columns.
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        if (IsSkipped()) return;
        recipeTable = datasets::tables::MakeRecipeTable(folder.path());
        recipeTable->open();
        ingredients = datasets::tables::MakeIngredientTable(folder.path());
        ingredients->open();
        profile.DisplayList[0] = "cal#45";
        profile.DisplayList[1] = "satfat#50";
        profile.DisplayList[2] = "fatper#40";
        profile.DisplayList[3] = "vc#40";
    }
    void TearDown() override {
        // The window holds pointers to these tables, so it is destroyed before them.
        w.reset();
        ingredients.reset();
        recipeTable.reset();
        CatalogueWindowTest::TearDown();
    }
    RecipeTables book() { return {*recipeTable, *ingredients, *favorites}; }
    // 2 cups of a food whose serving is 1 cup (200 calories) and 1 tablespoon of one of 100, serves 4.
    long storeSoup(const std::string& name = "Soup") {
        // Beans shows 2 cups (serv_scale 288) of a 1-cup reference (ing_scale 144), a factor of 2,
        // so 200 calories show as 400; Oil's factor is 1 and it shows 100; 500 over 4 servings
        // gives 125.
        TRecipeRecord recipe = recipes::NewRecipe();
        recipe.name = name;
        recipe.description = "A thick soup";
        recipe.directions = "Boil.\r\nServe hot.";
        recipe.lines = {Line(1, "Beans", "2 cups", 288, "1 cup", 144, 200, 10),
                        Line(2, "Oil", "1 tablespoon", 9, "1 tablespoon", 9, 100, 11)};
        EXPECT_EQ(recipes::SaveRecipe(book(), recipe).status, SaveStatus::Saved);
        return recipe.recipe_id;
    }
    TwRecipes& open() {
        // No settings store is passed, so no placement is read or written.
        RecipeBuilderTables tables{recipeTable.get(), ingredients.get(), nutrients,
                                   {tabs, groups, foods, favorites, words, nutrients, folder.path()}};
        w = std::make_unique<TwRecipes>(dialogs, nullptr, tables, profile);
        // Open runs before show so the window appears with the first recipe in name order already
        // loaded.
        w->Open();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return *w;
    }
    QString cell(int col, int row) const { return w->grIngredients->cell(col, row); }
    // The user types into a cell and leaves it.
    void type(int col, int row, const QString& text) {
        // A cell with no item gets one first; setting its text is what the window handles as the
        // user's edit.
        if (!w->grIngredients->item(row, col)) w->grIngredients->setCell(col, row, "");
        w->grIngredients->item(row, col)->setText(text);
    }
    TRecipeRecord stored(long id) {
        TRecipeRecord recipe;
        // Reads the recipe back from the tables, so it shows what was saved, not what the window
        // holds.
        EXPECT_TRUE(LoadRecipe(book(), id, recipe));
        return recipe;
    }

    std::unique_ptr<datasets::TTzDbf> recipeTable, ingredients;
    profile::TUserRec profile;
    std::unique_ptr<TwRecipes> w;
};

TEST_F(RecipeBuilderTest, ShowsTheWorkedExampleAndScalesOnlyWhatIsShown) {
    const long id = storeSoup();
    open();
    EXPECT_EQ(w->recipeId(), id);
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(w->edName->text(), "Soup");
    EXPECT_EQ(w->meDirections->toPlainText(), "Boil.\nServe hot.");
    ASSERT_EQ(w->grIngredients->rowCount(), 2);
    // Cals, Fat, then the extra columns: satfat, fatper computed, vc (cal left out of them).
    ASSERT_EQ(w->grIngredients->colCount(), kFixedColumnCount + 3);
    // The sort and measure columns hold data for the window but are never shown.
    EXPECT_TRUE(w->grIngredients->isColumnHidden(kColSort));
    EXPECT_TRUE(w->grIngredients->isColumnHidden(kColMeasure));
    EXPECT_EQ(w->grIngredients->colWidth(kColAmount), profile.recipewidth[0]);
    EXPECT_EQ(w->grIngredients->colWidth(kColIngredient), profile.recipewidth[1]);
    // Extra 1 is the computed fatper column and cannot be selected; extra 0, satfat, is stored and
    // can be edited.
    EXPECT_FALSE(w->grIngredients->isSelectableCell(kFixedColumnCount + 1, 0));
    EXPECT_TRUE(w->grIngredients->isSelectableCell(kFixedColumnCount, 0));
    // 200 calories × factor 2 = 400, and fat 10 × 2 = 20.
    EXPECT_EQ(cell(kColCals, 0), "400");
    EXPECT_EQ(cell(kColFat, 0), "20");
    EXPECT_EQ(cell(kColCals, 1), "100");
    EXPECT_EQ(w->factValues[0]->text(), "125");
    EXPECT_FALSE(w->acPrint->isEnabled());
    EXPECT_FALSE(w->acExchange->isEnabled());
    SaveScreenshot(*w, "recipe_builder_worked_example");

    // Index 7 means scaling to 8 of the 4 servings, which doubles every amount and cell (400 →
    // 800, 100 → 200). Per-serving facts stay at 125, and the stored scale and nutrients are not
    // touched.
    w->cbScale->setCurrentIndex(7);  // scale to serve 8
    EXPECT_EQ(cell(kColAmount, 0).toStdString(), ScaleServing("2 cups", 2));
    EXPECT_EQ(cell(kColCals, 0), "800");
    EXPECT_EQ(cell(kColCals, 1), "200");
    EXPECT_EQ(w->factValues[0]->text(), "125");
    EXPECT_EQ(stored(id).scale, 4);
    EXPECT_DOUBLE_EQ(stored(id).lines[0].nutrients[0], 200);

    // Index 1 means serves 2, and the scale follows it to 2: the cells go back to 400, and the
    // facts become 500 / 2 = 250.
    w->cbServes->setCurrentIndex(1);  // serves 2 drags the scale along
    EXPECT_EQ(w->cbScale->currentIndex(), 1);
    EXPECT_EQ(cell(kColCals, 0), "400");
    EXPECT_EQ(w->factValues[0]->text(), "250");
    // Closing asks about the changed servings, and No leaves the stored recipe as it was.
    dialogs.answer(Answer::No);
    w->close();
}

TEST_F(RecipeBuilderTest, TypedValuesAreStoredPerReferenceServing) {
    storeSoup();
    open();
    // 600 typed over 2 cups of a 1-cup reference is stored as 300 per reference serving.
    type(kColCals, 0, "600");  // 2 cups shown of a 1-cup serving
    EXPECT_TRUE(w->changed());
    auto lines = ReadMemoryLines(w->lines());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].nutrients[0], 300);
    EXPECT_EQ(w->factValues[0]->text(), "175");  // (600 + 100) / 4

    // A share of the daily value becomes the amount; 2 cups shown store half of it.
    type(kFixedColumnCount + 2, 0, "50%");
    // 50% of vc's daily value shows as 30 in the cell; divided by factor 2, 15 is stored.
    EXPECT_EQ(cell(kFixedColumnCount + 2, 0), "30");
    EXPECT_DOUBLE_EQ(ReadMemoryLines(w->lines())[0].nutrients[NutrientIndex("vc")], 15);

    // A new amount rescales the line's other cells, the typed value stays as typed.
    type(kColAmount, 0, "1 cup");
    // "1 cup" makes the factor 1, so the cells show the stored values: 300 calories and 10 fat.
    EXPECT_EQ(cell(kColCals, 0), "300");
    EXPECT_EQ(cell(kColFat, 0), "10");

    // A typed line takes what is typed as it is until it is saved.
    w->AddManually();
    // AddManually appends a row with the next sort order, 3, and measure -1, which marks a typed
    // line.
    ASSERT_EQ(w->grIngredients->rowCount(), 3);
    EXPECT_EQ(cell(kColSort, 2), "3");
    EXPECT_EQ(cell(kColMeasure, 2), "-1");
    type(kColIngredient, 2, "Salt");
    type(kColCals, 2, "40");
    lines = ReadMemoryLines(w->lines());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].food, "Salt");
    EXPECT_DOUBLE_EQ(lines[2].nutrients[0], 40);
    ASSERT_TRUE(w->SaveRecipe());
    EXPECT_FALSE(w->changed());
    const TRecipeRecord saved = stored(w->recipeId());
    ASSERT_EQ(saved.lines.size(), 3u);
    EXPECT_EQ(saved.lines[2].food, "Salt");
    EXPECT_DOUBLE_EQ(saved.lines[2].nutrients[0], 40);
    // The typed line keeps its 40 after the save: (300 + 100 + 40) / 4 = 110.
    EXPECT_EQ(w->factValues[0]->text(), "110");  // (300 + 100 + 40) / 4
}

TEST_F(RecipeBuilderTest, ASaveWithAValueTooWideForItsColumnIsRefusedAndKeepsTheChanges) {
    const long soup = storeSoup();
    open();
    // 3000 over factor 2 is 1500 g per reference serving, wider than the 999.9 the column holds.
    type(kColFat, 0, "3000");  // 1500 g per reference serving: past the stored 999.9
    // The refusal names the offending line's food, keeps the changed flag and writes nothing, so
    // the stored fat stays 10.
    EXPECT_FALSE(w->SaveRecipe());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].contains("Beans")) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(w->changed());
    EXPECT_DOUBLE_EQ(stored(soup).lines[0].nutrients[3], 10);  // nothing written
    dialogs.answer(Answer::No);
    w->close();
}

TEST_F(RecipeBuilderTest, ARecipeTakesAtMostFiveHundredLines) {
    open();
    std::vector<TIngredientRecord> lines;
    // One line past kMaxRecipeLines, written straight into the in-memory table.
    for (int n = 1; n <= kMaxRecipeLines + 1; ++n) lines.push_back(Line(n, "Pea", "1 cup", 144, "1 cup", 144, 1, 0));
    FillMemoryLines(w->lines(), lines);  // as the selector leaves them after adding past the limit
    // Redisplaying cuts both the grid and the table to the limit and shows a single message.
    gui::SendWindowMessage(w.get(), kBuilderRedisplay);
    EXPECT_EQ(w->grIngredients->rowCount(), kMaxRecipeLines);
    EXPECT_EQ(ReadMemoryLines(w->lines()).size(), static_cast<std::size_t>(kMaxRecipeLines));
    ASSERT_EQ(dialogs.messages().size(), 1u);

    // At the limit, AddManually adds no row and only shows another message.
    w->AddManually();
    EXPECT_EQ(w->grIngredients->rowCount(), kMaxRecipeLines);
    EXPECT_EQ(dialogs.messages().size(), 2u);
    dialogs.answer(Answer::No);
    w->close();
}

TEST_F(RecipeBuilderTest, FoodsFromTheSelectorBecomeMeasuredLinesAndSaveAsANewRecipe) {
    open();
    // With no recipes stored, the window opens an unsaved "New Recipe" with id 0.
    EXPECT_EQ(w->edName->text(), "New Recipe");
    EXPECT_EQ(w->recipeId(), 0);
    // Opens the food selector in recipe mode, which appends its adds to the window's in-memory
    // table.
    w->AddFromFoodList();
    catalogue::ui::TwFoods* selector = w->selector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->recipeMode());
    selector->edSearch->setText("cheddar cheese");
    selector->cbSearchClick();
    ASSERT_GT(selector->searchModel().rows().size(), 1u);
    const auto food = selector->searchModel().rows()[0];
    // Selects the first search row so that the add button has a food to add.
    selector->FoodGridSearch->selectionModel()->select(selector->FoodGridSearch->model()->index(0, 1),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selector->addButtons(0)[0]->click();

    ASSERT_EQ(w->grIngredients->rowCount(), 1);
    EXPECT_EQ(cell(kColIngredient, 0).toStdString(), food.name);
    EXPECT_EQ(cell(kColAmount, 0).toStdString(), food.serving);
    EXPECT_NE(cell(kColMeasure, 0), "-1");  // measured once it is shown
    const auto lines = ReadMemoryLines(w->lines());
    ASSERT_EQ(lines.size(), 1u);
    // An added food gets equal serving and reference scales, a factor of 1, so its amount shows
    // the food's own serving.
    EXPECT_EQ(lines[0].serv_scale, lines[0].ing_scale);
    EXPECT_EQ(lines[0].ing_serv, food.serving);

    ASSERT_TRUE(w->SaveRecipe());
    // The first recipe saved in empty tables takes kFirstRecipeId.
    EXPECT_EQ(w->recipeId(), kFirstRecipeId);
    EXPECT_EQ(stored(kFirstRecipeId).lines.size(), 1u);
}

TEST_F(RecipeBuilderTest, PrevNextAskAboutChangesAndStopAtEitherEnd) {
    const long soup = storeSoup("Soup");
    const long apple = storeSoup("Apple stew");
    open();
    // "Apple stew" sorts before "Soup", so it is opened first.
    ASSERT_EQ(w->recipeId(), apple);  // first in name order

    // Prev on the first recipe stays put and asks nothing, because the recipe is unchanged.
    w->PrevRecipe();  // already the first
    EXPECT_EQ(w->recipeId(), apple);
    w->edName->setText("Apple stew, hot");
    // setText does not emit textEdited, so the signal is emitted by hand to mark the recipe
    // changed.
    emit w->edName->textEdited(w->edName->text());
    ASSERT_TRUE(w->changed());
    // The queued No answers the save question, so the edited name is discarded.
    dialogs.answer(Answer::No);
    w->NextRecipe();
    EXPECT_EQ(w->recipeId(), soup);
    EXPECT_EQ(dialogs.shown().back().text, kOpening);
    EXPECT_EQ(stored(apple).name, "Apple stew");  // not saved
    // Next on the last recipe stays put, and no answer is used up.
    w->NextRecipe();  // the last: stays, nothing asked while unchanged
    EXPECT_EQ(w->recipeId(), soup);

    w->edDesc->setText("Thin");
    emit w->edDesc->textEdited("Thin");
    // Yes saves Soup's new description before Apple stew is opened.
    dialogs.answer(Answer::Yes);
    w->PrevRecipe();
    EXPECT_EQ(w->recipeId(), apple);
    EXPECT_EQ(stored(soup).description, "Thin");

    // The exchange's message opens a recipe by number.
    gui::SendWindowMessage(w.get(), kBuilderOpenRecipe, 0, soup);
    EXPECT_EQ(w->recipeId(), soup);

    // Closing with changes asks, and Yes saves.
    w->edDesc->setText("Thick again");
    emit w->edDesc->textEdited("Thick again");
    dialogs.answer(Answer::Yes);
    // Escape goes through the same save question as the close box, and the queued Yes stores the
    // description.
    QTest::keyClick(w.get(), Qt::Key_Escape);  // Escape leaves as the close box does
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dialogs.shown().back().text, kLeaving);
    EXPECT_EQ(stored(soup).description, "Thick again");
    // Every queued answer was used, so no question went unasked and none was asked twice.
    EXPECT_TRUE(dialogs.scriptUsedUp());
}

TEST_F(RecipeBuilderTest, DeletingIngredientsAndRecipesAsksAndSaves) {
    const long soup = storeSoup("Soup");
    open();
    // Yes confirms the deletion, which is saved at once: the changed flag stays clear, one line is
    // stored, and the facts become 400 / 4 = 100.
    dialogs.answer(Answer::Yes);
    w->DeleteIngredient(1);
    EXPECT_EQ(dialogs.shown().back().text, "Delete ingredient: Oil?");
    EXPECT_FALSE(w->changed());
    ASSERT_EQ(stored(soup).lines.size(), 1u);
    EXPECT_EQ(w->factValues[0]->text(), "100");

    // Moving the last line down does nothing.
    w->MoveIngredient(0, 1);  // nothing below the only line
    EXPECT_EQ(cell(kColIngredient, 0), "Beans");

    // Deleting the recipe empties the table and leaves a new unsaved recipe with id 0.
    dialogs.answer(Answer::Yes);
    w->DeleteRecipe();
    EXPECT_EQ(dialogs.shown().back().text, "Delete this recipe?");
    EXPECT_EQ(w->edName->text(), "New Recipe");
    EXPECT_EQ(w->recipeId(), 0);
    EXPECT_TRUE(RecipesByName(*recipeTable).empty());
}

TEST_F(RecipeBuilderTest, MovingALineSwapsItWithItsNeighbour) {
    const long soup = storeSoup();
    open();
    // Moving row 1 up swaps it with row 0, and the current row follows the moved line.
    w->MoveIngredient(1, -1);
    EXPECT_EQ(cell(kColIngredient, 0), "Oil");
    EXPECT_EQ(cell(kColIngredient, 1), "Beans");
    EXPECT_EQ(w->grIngredients->currentRow(), 0);
    ASSERT_TRUE(w->SaveRecipe());
    const auto lines = stored(soup).lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].food, "Oil");
    // The save numbers the lines from 1 in their shown order.
    EXPECT_EQ(lines[0].sort_order, 1);
}

TEST_F(RecipeBuilderTest, ASaveOverARecipeDeletedElsewhereOffersANewOne) {
    const long soup = storeSoup();
    open();
    // The recipe is deleted from the tables while the window still shows it.
    ASSERT_TRUE(recipes::DeleteRecipe(book(), soup));
    w->edDesc->setText("Mine");
    emit w->edDesc->textEdited("Mine");

    // No declines storing it as a new recipe: the save fails, the changes stay, and nothing is
    // written.
    dialogs.answer(Answer::No);
    EXPECT_FALSE(w->SaveRecipe());
    EXPECT_TRUE(w->changed());
    EXPECT_TRUE(RecipesByName(*recipeTable).empty());

    // Yes stores the window's recipe under a new id, with both of its lines.
    dialogs.answer(Answer::Yes);
    ASSERT_TRUE(w->SaveRecipe());
    EXPECT_NE(w->recipeId(), soup);
    EXPECT_EQ(stored(w->recipeId()).description, "Mine");
    EXPECT_EQ(stored(w->recipeId()).lines.size(), 2u);
}

TEST_F(RecipeBuilderTest, TheWindowKeepsItsMinimumSizeAndTheDescriptionItsWidth) {
    open();
    // A resize below the minimum is held at 585 × 432.
    w->resize(300, 200);
    EXPECT_GE(w->width(), 585);
    EXPECT_GE(w->height(), 432);
    EXPECT_EQ(w->edDesc->maxLength(), 65);
    EXPECT_EQ(w->edName->maxLength(), 28);
}

TEST_F(RecipeBuilderTest, ExportedRecipesImportAsNewUnsavedOnes) {
    const long soup = storeSoup();
    open();
    const QString path = QString::fromStdString(folder.path()) + "/soup";
    // The queued file name has no extension; the export adds ".rcp".
    dialogs.fileName(path);
    w->ExportRecipe();
    ASSERT_TRUE(QFile::exists(path + ".rcp"));

    // A bad file leaves the open recipe as it is.
    QFile bad(QString::fromStdString(folder.path()) + "/bad.rcp");
    // A file that exists but holds no recipe.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no recipe here");
    bad.close();
    dialogs.fileName(bad.fileName());
    // The bad file brings one message and leaves the open recipe and its id as they were.
    w->ImportRecipe();
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(w->recipeId(), soup);

    dialogs.fileName(path + ".rcp");
    // An imported recipe opens unsaved with id 0 and counts as changed; its grid and facts match
    // the exported worked example.
    w->ImportRecipe();
    EXPECT_EQ(w->recipeId(), 0);
    EXPECT_TRUE(w->changed());
    EXPECT_EQ(w->edName->text(), "Soup");
    EXPECT_EQ(w->edDesc->text(), "A thick soup");
    ASSERT_EQ(w->grIngredients->rowCount(), 2);
    EXPECT_EQ(cell(kColCals, 0), "400");
    EXPECT_EQ(w->factValues[0]->text(), "125");
    EXPECT_EQ(RecipesByName(*recipeTable).size(), 1u);  // nothing stored until saved
}

// Stands in for the main window: keeps the profile sent back.
class MainWindowStandIn final : public QWidget {
  public:
    // The last profile received from the builder.
    profile::TUserRec profileBack;
    // How many profiles have been received, so the test can check it arrived exactly once.
    int received = 0;

  protected:
    // Only MSG_PROFILE_FROM_SELECTOR window messages are handled; the profile that lParam points
    // to is copied into profileBack.
    void customEvent(QEvent* event) override {
        if (event->type() != gui::WindowMessageEvent::eventType()) return;
        const auto* m = static_cast<gui::WindowMessageEvent*>(event);
        if (m->message() != gui::MSG_PROFILE_FROM_SELECTOR) return;
        ++received;
        profileBack = *reinterpret_cast<const profile::TUserRec*>(m->lParam());
        event->accept();
    }
};

TEST_F(RecipeBuilderTest, PlacementIsKeptAndTheSelectorsProfileReachesTheMainWindow) {
    // A settings store in the fixture folder, so the second window can read the first window's
    // placement.
    platform::AppSettingsStore store(folder.path());
    MainWindowStandIn main;
    RecipeBuilderTables tables{recipeTable.get(), ingredients.get(), nutrients,
                               {tabs, groups, foods, favorites, words, nutrients, folder.path()}};
    {
        TwRecipes first(dialogs, &store, tables, profile, &main);
        first.Open();
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        // The move is to a corner, which is not stored, but the size that follows is.
        first.move(40, 30);  // a placement at the screen's corner is not stored
        first.resize(700, 500);
        // A new recipe counts as changed, so closing asks, and No discards it.
        dialogs.answer(Answer::No);  // a new recipe counts as changed
        first.close();
    }
    TwRecipes second(dialogs, &store, tables, profile, &main);
    second.Open();
    // The second window restores the size that the first one stored.
    EXPECT_EQ(second.size(), QSize(700, 500));

    profile::TUserRec widths = profile;
    widths.foodselwidth = {321, 123};
    // The builder passes the selector's profile on to its parent as MSG_PROFILE_FROM_SELECTOR.
    gui::SendWindowMessage(&second, kBuilderProfileBack, 0, reinterpret_cast<std::intptr_t>(&widths));
    EXPECT_EQ(main.received, 1);
    EXPECT_EQ(main.profileBack.foodselwidth, widths.foodselwidth);
    dialogs.answer(Answer::No);
    second.close();
}

TEST_F(RecipeBuilderTest, LinesMoveOnlyWhileTheGridHasTheFocus) {
    storeSoup();
    open();
    w->activateWindow();
    w->edName->setFocus();
    // Processing events lets the window react to the focus change before the actions are checked.
    QApplication::processEvents();
    EXPECT_FALSE(w->acMoveUp->isEnabled());
    w->grIngredients->setFocus();
    QApplication::processEvents();
    // The move actions are enabled only while the grid has the focus.
    EXPECT_TRUE(w->acMoveUp->isEnabled());
    EXPECT_TRUE(w->acMoveDown->isEnabled());
}

TEST(RecipeGridColumns, ExtraColumnsLeaveOutTheFourAlwaysShown) {
    // "CAL#45", "prot#45" and "carb#40" are dropped as always shown, and "" is skipped, which
    // leaves fiber, protper, sodium and points.
    const std::vector<std::string> list = {"CAL#45", "", "fiber#60", "prot#45", "protper", "sodium#x", "carb#40",
                                           "points#30"};
    const auto columns = ExtraColumns(list);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].field, "fiber");
    EXPECT_EQ(columns[0].width, 60);
    EXPECT_FALSE(columns[0].computed);
    EXPECT_EQ(columns[1].field, "protper");
    EXPECT_EQ(columns[1].width, 45);  // no width given
    EXPECT_TRUE(columns[1].computed);
    EXPECT_EQ(columns[2].width, 45);  // a width that is no number
    EXPECT_TRUE(columns[3].computed);

    // A line whose factor is 0 shows "---" in every nutrient column.
    TIngredientRecord line;
    line.nutrients[0] = 100;
    const auto cells = NutrientCells(line, 0, columns);
    // Four fixed cells plus four extras give 8 cells, all "---" at factor 0.
    EXPECT_EQ(cells, std::vector<std::string>(8, "---"));
    // 100 calories × factor 2 shows as "200".
    EXPECT_EQ(NutrientCells(line, 2, columns)[0], "200");
}

TEST(OpenRecipeWindow, ListsRecipesByNameOrSaysThereAreNone) {
    gui::testing::TestApplication();
    // An empty list shows a single placeholder row with Open disabled, and double-clicking it
    // chooses nothing (0).
    TwOpenRecipe none({});
    ASSERT_EQ(none.lbRecipes->count(), 1);
    EXPECT_EQ(none.lbRecipes->item(0)->text(), kNoRecipesText);
    EXPECT_FALSE(none.cbOpen->isEnabled());
    none.lbRecipes->itemDoubleClicked(none.lbRecipes->item(0));
    EXPECT_EQ(none.chosen(), 0);

    // Rows follow the order given, and an empty name shows as "{no name}".
    TwOpenRecipe some({{20002, "Apple stew"}, {20001, ""}, {20000, "Soup"}});
    ASSERT_EQ(some.lbRecipes->count(), 3);
    EXPECT_EQ(some.lbRecipes->item(1)->text(), "{no name}");
    some.show();
    SaveScreenshot(some, "open_recipe");
    some.lbRecipes->setCurrentRow(2);
    // Open accepts the dialog with the selected row's recipe id.
    some.cbOpen->click();
    EXPECT_EQ(some.chosen(), 20000);
    EXPECT_EQ(some.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace zelko::recipes::ui
