// The food selector on the shipped catalogue: searching (typed, Enter, as you type), browsing
// tabs and groups, adding to a meal of the day and to a recipe with the owner's messages,
// replacing a daily-log row, the user's own foods, and what bad input and a second program do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "catalogue/food_numbers.h"
#include "catalogue/food_search_words.h"
#include "catalogue/ui/food_sel.h"
#include "catalogue/ui/result_model.h"
#include "catalogue/ui/tests/window_fixture.h"
#include "catalogue/user_foods.h"
#include "catalogue/value_list.h"
#include "datasets/tables/recipe_tables.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"

namespace zelko::catalogue::ui::test {
namespace {

using gui::testing::SaveScreenshot;

std::string Trim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    return s;
}

class FoodSelectorTest : public CatalogueWindowTest {
  protected:
    void TearDown() override {
        w.reset();
        CatalogueWindowTest::TearDown();
    }

    TwFoods& open(std::string_view mode, std::string_view text = {}, ReplaceTarget target = {}) {
        if (!w) {
            w = std::make_unique<TwFoods>(dialogs, nullptr);
            w->SetTables({tabs, groups, foods, favorites, words, nutrients, folder.path()});
        }
        w->SetDiary({&owner, day.get(), [this] { return shown; }, [this] { return current; }});
        w->SetProfile(profile);
        w->Open(mode, text, target);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return *w;
    }
    QPushButton* button(int page, const QString& caption) {
        for (QPushButton* b : w->addButtons(page)) {
            if (b->text() == caption) return b;
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
    static void select(QTableView* grid, std::initializer_list<int> rows) {
        grid->clearSelection();
        for (int r : rows) {
            grid->selectionModel()->select(grid->model()->index(r, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static const FoodRow& row(QTableView* grid, int r) {
        return static_cast<ResultModel*>(grid->model())->rows()[static_cast<std::size_t>(r)];
    }
    double foodValue(long number, const char* field) {
        foods->SetOrderTo(1);
        EXPECT_TRUE(foods->FindExact(NumberKey(number)));
        return foods->GetRealField(field);
    }
    // Every day row as "index/subindex person date desc|count|size|cal".
    std::vector<std::string> dayRows() {
        std::vector<std::string> rows;
        for (day->GoTop(); !day->dEOF(); day->Skip(1)) {
            char text[400];
            std::snprintf(text, sizeof text, "%d/%d %d %s %s|%.2f|%s|%.1f", day->GetLongField("index"),
                          day->GetLongField("subindex"), day->GetLongField("person"), day->GetCField("date").c_str(),
                          Trim(day->GetCField("desc")).c_str(), day->GetRealField("count"),
                          Trim(day->GetCField("size")).c_str(), day->GetRealField("cal"));
            rows.push_back(text);
        }
        return rows;
    }
    std::string dayRow(int meal, int line, const FoodRow& food) {
        char text[400];
        std::snprintf(text, sizeof text, "%d/%d %ld %s %s|1.00|%s|%.1f", meal, line, shown.person, shown.date.c_str(),
                      food.name.c_str(), food.serving.c_str(), foodValue(food.number, "cal"));
        return text;
    }
    void dayLine(int meal, int line, const char* name, double cal) {
        day->ClearRecord();
        day->SetLongField("person", static_cast<std::int32_t>(shown.person));
        day->SetCField("date", shown.date);
        day->SetLongField("index", meal);
        day->SetLongField("subindex", line);
        day->SetCField("desc", name);
        day->SetRealField("count", 2);
        day->SetRealField("cal", cal);
        day->AppendRec();
    }
    // The user types into a cell of the Add / Edit grid and leaves it.
    void typeCell(int col, int row, const QString& text) {
        if (!w->FavoritesGrid->item(row, col)) w->FavoritesGrid->setCell(col, row, "");
        w->FavoritesGrid->item(row, col)->setText(text);
    }
    std::string userField(long number, const char* field) {
        favorites->SetOrderTo(1);
        if (!favorites->FindExact(NumberKey(number))) return "(none)";
        const int n = favorites->FieldNo(field);
        if (favorites->FieldType(n) == 'C') return Trim(favorites->GetCField(field));
        char text[64];
        if (favorites->FieldDec(n) > 0) {
            std::snprintf(text, sizeof text, "%.1f", favorites->GetRealField(field));
        } else {
            std::snprintf(text, sizeof text, "%d", favorites->GetLongField(field));
        }
        return text;
    }

    ShownDay shown{3, "20240307"};
    profile::TUserRec profile;
    profile::TUserRec current;
    std::unique_ptr<TwFoods> w;
};

TEST_F(FoodSelectorTest, SearchRunsOnEnterAndAfterATypingPause) {
    open("search");
    EXPECT_EQ(w->windowTitle(), "Food Database");
    EXPECT_EQ(w->pcFoods->currentIndex(), 0);
    EXPECT_TRUE(w->FoodGridSearch->isHidden());
    SaveScreenshot(*w, "food_selector_empty_text");

    w->activateWindow();
    w->edSearch->setFocus();
    QTest::keyClicks(w->edSearch, "raw beef");
    EXPECT_TRUE(w->FoodGridSearch->isHidden());  // the pause has not passed yet
    QTest::keyClick(w->edSearch, Qt::Key_Return);
    ASSERT_FALSE(w->FoodGridSearch->isHidden());
    const auto& rows = w->searchModel().rows();
    // Every food of the two words, also beyond the first 500 word-table rows of the key.
    EXPECT_GE(rows.size(), 35u);
    for (const FoodRow& r : rows) EXPECT_TRUE(NameMatches(LowerAscii(r.name), {"raw", "beef"})) << r.name;
    EXPECT_TRUE(w->FoodGridSearch->isColumnHidden(0));
    EXPECT_EQ(w->searchModel().headerData(1, Qt::Horizontal).toString(), "Food Name");
    EXPECT_EQ(w->searchModel().headerData(2, Qt::Horizontal).toString(), "Serving");
    SaveScreenshot(*w, "food_selector_search");

    // As you type: the search runs after the pause and the box keeps the focus.
    w->edSearch->clear();
    QTest::keyClicks(w->edSearch, "cheddar");
    QTRY_VERIFY_WITH_TIMEOUT(!w->searchModel().rows().empty() &&
                                 NameMatches(LowerAscii(w->searchModel().rows()[0].name), {"cheddar"}),
                             2000);
    EXPECT_EQ(QApplication::focusWidget(), w->edSearch);

    // A too-broad text while typing is said in the window, and the grid keeps its rows.
    const std::size_t before = w->searchModel().rows().size();
    w->edSearch->clear();
    QTest::keyClicks(w->edSearch, "2%");
    QTRY_COMPARE_WITH_TIMEOUT(w->lbSearchNote->text(), gui::toQt(kTooBroadText), 2000);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(w->searchModel().rows().size(), before);
    // Enter says it in a box and hides the grid.
    QTest::keyClick(w->edSearch, Qt::Key_Return);
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{gui::toQt(kTooBroadText)});
    EXPECT_TRUE(w->FoodGridSearch->isHidden());
}

TEST_F(FoodSelectorTest, EmptyResultShowsOneRowThatAddsNothing) {
    open("search", "qqzzx");
    ASSERT_FALSE(w->FoodGridSearch->isHidden());
    EXPECT_EQ(w->searchModel().rowCount(), 1);
    EXPECT_EQ(w->searchModel().index(0, 1).data().toString(), "no matches found");
    EXPECT_TRUE(w->FoodGridSearch->horizontalHeader()->isHidden());
    SaveScreenshot(*w, "food_selector_no_matches");
    select(w->FoodGridSearch, {0});
    button(0, "Breakfast")->click();
    EXPECT_EQ(day->RecCount(), 0u);

    // "*" puts the text in the box without searching; text set by the program never searches.
    open("search", "*cheese");
    EXPECT_EQ(w->edSearch->text(), "cheese");
    EXPECT_TRUE(w->FoodGridSearch->isHidden());
    QTest::qWait(400);
    EXPECT_TRUE(w->FoodGridSearch->isHidden());
}

TEST_F(FoodSelectorTest, BrowseShowsEveryTabAndTheGroupsOfTheChosenOne) {
    open("main");
    EXPECT_EQ(w->pcFoods->currentIndex(), 1);
    EXPECT_FALSE(w->lbTabs->isHidden());
    EXPECT_GE(w->lbTabs->count(), 2);
    ASSERT_GE(w->lbGroups->count(), 4);
    EXPECT_EQ(w->lbGroups->item(0)->text(), "Favorites");
    EXPECT_EQ(w->lbGroups->item(1)->text(), "Recipes");
    EXPECT_EQ(w->lbGroups->item(2)->text(), "---------------");
    // No user foods yet: no grid, and the add buttons are off.
    EXPECT_TRUE(w->FoodGridBrowse->isHidden());
    for (QPushButton* b : w->addButtons(1)) EXPECT_FALSE(b->isEnabled());

    w->lbGroups->setCurrentRow(3);
    ASSERT_FALSE(w->FoodGridBrowse->isHidden());
    EXPECT_GT(w->browseModel().rows().size(), 0u);
    for (QPushButton* b : w->addButtons(1)) EXPECT_TRUE(b->isEnabled());
    SaveScreenshot(*w, "food_selector_browse");

    w->lbGroups->setCurrentRow(2);  // the separator chooses "Recipes"
    EXPECT_EQ(w->lbGroups->currentRow(), 1);

    // Another tab lists its own groups after the three fixed entries.
    const QString firstGroup = w->lbGroups->item(3)->text();
    w->lbTabs->setCurrentRow(1);
    ASSERT_GE(w->lbGroups->count(), 4);
    EXPECT_EQ(w->lbGroups->item(0)->text(), "Favorites");
    EXPECT_NE(w->lbGroups->item(3)->text(), firstGroup);
}

TEST_F(FoodSelectorTest, AddingToAMealWritesTheDayLinesAndTellsTheOwner) {
    open("search", "raw beef");
    std::vector<QString> captions;
    for (QPushButton* b : w->addButtons(0)) captions.push_back(b->text());
    EXPECT_EQ(captions, (std::vector<QString>{"Breakfast", "Lunch", "Dinner", "Snack 1", "Snack 2"}));
    const FoodRow first = row(w->FoodGridSearch, 2);
    const FoodRow second = row(w->FoodGridSearch, 5);
    select(w->FoodGridSearch, {5, 2});
    button(0, "Breakfast")->click();
    EXPECT_EQ(dayRows(), (std::vector<std::string>{dayRow(1, 1, first), dayRow(1, 2, second)}));
    EXPECT_EQ(owner.received, (std::vector<Received>{{gui::MSG_SHOW_LOG_TAB, 0},
                                                     {gui::MSG_REFRESH_LOG, 0},
                                                     {gui::MSG_LOG_CHANGED, 10}}));
    // The values are the food's per serving, field by field.
    day->GoTop();
    EXPECT_FLOAT_EQ(day->GetRealField("prot"), static_cast<float>(foodValue(first.number, "prot")));
    EXPECT_FLOAT_EQ(day->GetRealField("sodium"), static_cast<float>(foodValue(first.number, "sodium")));

    // The foods this user added come first in the next search.
    w->cbSearchClick();
    EXPECT_EQ(row(w->FoodGridSearch, 0).number, first.number);
    EXPECT_EQ(row(w->FoodGridSearch, 1).number, second.number);

    // With six meals, "Meal 6" adds to meal 7 on the sixth tab, from either page.
    profile.dailymeals = "Six";
    owner.received.clear();
    open("main");
    EXPECT_EQ(w->addButtons(1).size(), 6u);
    w->lbGroups->setCurrentRow(3);
    select(w->FoodGridBrowse, {0});
    button(1, "Meal 6")->click();
    EXPECT_EQ(dayRows().back(), dayRow(7, 1, row(w->FoodGridBrowse, 0)));
    EXPECT_EQ(owner.received.front(), (Received{gui::MSG_SHOW_LOG_TAB, 5}));
}

TEST_F(FoodSelectorTest, TheRowOpenedFromIsReplacedOnceAndOnlyOnItsOwnDay) {
    dayLine(6, 1, "apple", 95);
    dayLine(6, 4, "pear", 60);
    open("search", "apple raw", {5, 1});  // the fifth tab, Snack 2, holds meal 6
    ASSERT_GE(w->searchModel().rows().size(), 2u);
    const FoodRow a = row(w->FoodGridSearch, 0);
    const FoodRow b = row(w->FoodGridSearch, 1);
    select(w->FoodGridSearch, {0, 1});
    button(0, "Snack 2")->click();
    // The first replaces the row, the second follows as a new line.
    EXPECT_EQ(dayRows(), (std::vector<std::string>{dayRow(6, 1, a), "6/4 3 20240307 pear|2.00||60.0", dayRow(6, 5, b)}));
    EXPECT_EQ(w->replaceTarget().meal, 0);

    // Double-click with a target adds to the target's meal and closes the window.
    open("search", "apple raw", {5, 4});
    owner.received.clear();
    const QRect cell = w->FoodGridSearch->visualRect(w->searchModel().index(1, 1));
    QTest::mouseClick(w->FoodGridSearch->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w->FoodGridSearch->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dayRows()[1], dayRow(6, 4, b));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(owner.received.front(), (Received{gui::MSG_SHOW_LOG_TAB, 4}));

    // The main window moved to another day meanwhile: the target is dropped, the food goes to
    // the day shown.
    open("search", "apple raw", {5, 1});
    shown.date = "20240308";
    const FoodRow c = row(w->FoodGridSearch, 0);
    select(w->FoodGridSearch, {0});
    button(0, "Snack 2")->click();
    EXPECT_EQ(dayRows()[0], "6/1 3 20240307 " + a.name + "|1.00|" + a.serving + "|" +
                                QString::number(foodValue(a.number, "cal"), 'f', 1).toStdString());
    EXPECT_EQ(dayRows().back(), dayRow(6, 6, c));

    // No user loaded: no meal buttons.
    shown.person = 0;
    open("search");
    EXPECT_TRUE(w->addButtons(0).empty());
}

TEST_F(FoodSelectorTest, RecipeModeAddsIngredientLinesAndTellsTheBuilder) {
    auto lines = datasets::tables::MakeRecipeLinesTable();
    lines->open();
    Receiver builder;
    open("search");
    w->SetRecipe({&builder, lines.get()});
    w->Open("recipe", "cheddar cheese");
    ASSERT_EQ(w->addButtons(0).size(), 1u);
    EXPECT_EQ(w->addButtons(0)[0]->text(), "Recipe");
    EXPECT_EQ(w->addButtons(1)[0]->text(), "Recipe");
    SaveScreenshot(*w, "food_selector_recipe_mode");
    const FoodRow food = row(w->FoodGridSearch, 0);
    select(w->FoodGridSearch, {0});
    w->addButtons(0)[0]->click();
    EXPECT_EQ(builder.received, (std::vector<Received>{{1026, 0}, {1027, 0}}));
    EXPECT_TRUE(owner.received.empty());
    ASSERT_EQ(lines->RecCount(), 1u);
    lines->GoTop();
    EXPECT_EQ(Trim(lines->GetCField("food")), food.name);
    EXPECT_FLOAT_EQ(lines->GetRealField("cal"), static_cast<float>(foodValue(food.number, "cal")));
    EXPECT_EQ(day->RecCount(), 0u);
}

TEST_F(FoodSelectorTest, UserFoodsAreAddedEditedAndDeletedInTheirTable) {
    profile.DisplayList[0] = "cal#45";
    profile.DisplayList[1] = "fatper#40";  // derived: no column
    profile.DisplayList[2] = "vc#50";
    open("search");
    w->pcFoods->setCurrentIndex(2);
    EXPECT_TRUE(w->FavoritesGrid->isHidden());
    ASSERT_EQ(w->FavoritesGrid->colCount(), 5);

    w->AddFood1Click();
    w->AddFood1Click();
    ASSERT_FALSE(w->FavoritesGrid->isHidden());
    EXPECT_EQ(w->FavoritesGrid->cell(0, 1), "40000");
    EXPECT_EQ(w->FavoritesGrid->cell(0, 2), "40001");
    EXPECT_EQ(userField(0, "food"), "40002");  // the counter row holds the next number
    EXPECT_EQ(userField(40001, "group_num"), "48");

    typeCell(1, 1, "Grandma's stew");
    EXPECT_EQ(userField(40000, "food"), "Grandma's stew");
    EXPECT_EQ(w->FavoritesGrid->cell(2, 1), "1");  // the serving shown is stored too
    EXPECT_EQ(userField(40000, "serving"), "1");
    typeCell(4, 1, "50%");
    EXPECT_EQ(w->FavoritesGrid->cell(4, 1), "30");
    EXPECT_EQ(userField(40000, "vc"), "30.0");

    // Typed numbers: what each stores in cal (N 9 1), and what is refused with a message (text
    // that is no quantity stores 0).
    struct Case {
        const char* typed;
        const char* stored;
        bool refused;
    };
    for (const Case& c : {Case{"250", "250.0", false}, Case{"1 1/2", "1.5", false}, Case{"abc", "0.0", false},
                          Case{"1e9", "0.0", false}, Case{"99999999", "0.0", true}}) {
        dialogs.clear();
        typeCell(3, 1, c.typed);
        EXPECT_EQ(userField(40000, "cal"), c.stored) << c.typed;
        EXPECT_EQ(dialogs.messages().size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) EXPECT_EQ(w->FavoritesGrid->cell(3, 1), "") << c.typed;  // shows what is stored
    }
    // A 10 kB paste into the name is cut to the field.
    typeCell(1, 2, QString(10240, 'x'));
    EXPECT_EQ(userField(40001, "food"), std::string(72, 'x'));
    SaveScreenshot(*w, "food_selector_add_edit");

    // The search finds the user's food first.
    w->pcFoods->setCurrentIndex(0);
    w->edSearch->setText("grandma stew");
    w->cbSearchClick();
    EXPECT_EQ(row(w->FoodGridSearch, 0).number, 40000);

    // Deleting asks first; No keeps the food, Yes removes it; the last one hides the grid.
    w->FavoritesGrid->setCurrentCell(2, 1);
    dialogs.answer(gui::Answer::Yes);
    w->DeleteFood1Click();
    EXPECT_EQ(dialogs.shown().back().text, QString("Delete: ") + QString(72, 'x'));
    EXPECT_EQ(userField(40001, "food"), "(none)");
    w->FavoritesGrid->setCurrentCell(1, 1);
    dialogs.answer(gui::Answer::No);
    w->DeleteFood1Click();
    EXPECT_EQ(userField(40000, "food"), "Grandma's stew");
    dialogs.answer(gui::Answer::Yes);
    w->DeleteFood1Click();
    EXPECT_EQ(userField(40000, "food"), "(none)");
    EXPECT_TRUE(w->FavoritesGrid->isHidden());
    EXPECT_TRUE(dialogs.scriptUsedUp());
}

TEST_F(FoodSelectorTest, AnEditStillOpenIsStoredWhenTheWindowCloses) {
    open("search");
    w->pcFoods->setCurrentIndex(2);
    w->AddFood1Click();
    w->activateWindow();
    w->FavoritesGrid->setCurrentCell(1, 1);
    w->FavoritesGrid->editItem(w->FavoritesGrid->item(1, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Half-typed soup");
    EXPECT_EQ(userField(40000, "food"), "");
    w->close();
    EXPECT_EQ(userField(40000, "food"), "Half-typed soup");
    EXPECT_EQ(userField(40000, "serving"), "1");
}

TEST_F(FoodSelectorTest, ASecondProgramHoldingTheCounterAddsNoFood) {
    open("search");
    w->AddFood1Click();
    const std::uint32_t rows = favorites->RecCount();
    auto other = otherProgram(*favorites);
    other->SetOrderTo(1);
    ASSERT_TRUE(other->FindExact(NumberKey(0)));
    ASSERT_TRUE(other->RLock());
    dialogs.clear();
    w->AddFood1Click();
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{gui::toQt(kFoodsInUseText)});
    EXPECT_EQ(favorites->RecCount(), rows);
    EXPECT_EQ(w->FavoritesGrid->rowCount(), 2);
    other->UnLock();
    w->AddFood1Click();
    EXPECT_EQ(w->FavoritesGrid->cell(0, 2), "40001");
}

TEST_F(FoodSelectorTest, ChangedWidthsGoBackAloneAndFavoritesReloadOnTheOwnersWord) {
    current.name = "Changed elsewhere";
    current.weight = 151;
    open("main");
    w->pcFoods->setCurrentIndex(0);
    w->edSearch->setText("cheese");
    w->cbSearchClick();
    w->FoodGridSearch->horizontalHeader()->resizeSection(1, 300);
    QWidget* header = w->FoodGridSearch->horizontalHeader()->viewport();
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(owner.received.empty());
    EXPECT_EQ(owner.received.back().message, gui::MSG_PROFILE_FROM_SELECTOR);
    EXPECT_EQ(owner.profileBack.name, "Changed elsewhere");
    EXPECT_EQ(owner.profileBack.weight, 151);
    EXPECT_EQ(owner.profileBack.foodselwidth, (std::array<int, 2>{300, 110}));
    EXPECT_EQ(w->FoodGridBrowse->columnWidth(1), 300);

    // A food copied into the favourites elsewhere shows when the owner says so.
    w->pcFoods->setCurrentIndex(1);
    ASSERT_EQ(w->lbGroups->currentRow(), 0);
    const long number = *AddUserFood(*favorites);
    EditUserFoodCell(*favorites, number, "food", "Copied soup", "");
    EXPECT_TRUE(w->FoodGridBrowse->isHidden());
    EXPECT_TRUE(gui::SendWindowMessage(w.get(), 1025));
    ASSERT_FALSE(w->FoodGridBrowse->isHidden());
    EXPECT_EQ(w->browseModel().rows()[0].name, "Copied soup");
}

}  // namespace
}  // namespace zelko::catalogue::ui::test
