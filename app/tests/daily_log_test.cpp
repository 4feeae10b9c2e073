// The Daily Log page on the main window with the shipped catalogue and the real diary: typing
// into the grids and fields, saving and reloading days, the window messages of the food
// selector, copy and paste, delete, undo and the display settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "app/startup_steps.h"
#include "app/tests/support/harness.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "diary/diary_fields.h"
#include "diary/entry_kinds.h"
#include "diary/ui/daily_log_page.h"
#include "gui/string_grid.h"
#include "gui/window_messages.h"
#include "tests/support/file_bytes.h"

namespace zelko::app {
namespace {

using namespace zelko::app::testing;
using gui::StringGrid;

// Default columns of a new profile: cal, fat, chol, sodium, carb, sugar, fiber, prot.
constexpr int kCalCol = 4;

// The main window on the shipped catalogue, showing the Daily Log.
TwMain* Start(MainHarness& h) {
    TwMain* w = h.startWithCatalogue();
    if (w) w->Output()->setCurrentIndex(TwMain::kPageDailyLog);
    return w;
}

void Tab(TwMain& w, int tab) {
    w.dailyLogPage()->pgDailyLog->setCurrentIndex(tab);
}

void NextDay(TwMain& w) { QTest::mouseClick(w.dailyLogPage()->btNextDay, Qt::LeftButton); }
void PrevDay(TwMain& w) { QTest::mouseClick(w.dailyLogPage()->btPrevDay, Qt::LeftButton); }

// The food grid's rows as name | servings | calories.
std::vector<std::string> FoodRows(TwMain& w) {
    std::vector<std::string> rows;
    StringGrid* g = w.dailyLogPage()->sgFood;
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->cell(1, r).isEmpty()) continue;
        rows.push_back((g->cell(1, r) + "|" + g->cell(2, r) + "|" + g->cell(kCalCol, r)).toStdString());
    }
    return rows;
}

// The diary's records of a kind on a date for user 1, as desc | count | memo.
std::vector<std::string> DiaryRecords(TwMain& w, const std::string& date, int kind) {
    std::vector<std::string> out;
    datasets::TTzDbf& d = w.tables().dbDiary();
    for (d.GoTop(); !d.dEOF(); d.Skip(1)) {
        if (d.GetLongField("person") != 1 || d.GetCField("date") != date || d.GetLongField("index") != kind) continue;
        std::string desc = d.GetCField("desc");
        desc.erase(desc.find_last_not_of(' ') + 1);
        out.push_back(desc + "|" + std::to_string(d.GetRealField("count")) + "|" + diary::ReadComment(d, 4000));
    }
    return out;
}

void Append(TwMain& w, int kind, int subindex, const std::string& desc, const std::string& memo = {}) {
    datasets::TTzDbf& d = w.tables().dbDiary();
    d.ClearRecord();
    d.SetLongField("person", 1);
    d.SetCField("date", "20240307");
    d.SetLongField("index", kind);
    d.SetLongField("subindex", subindex);
    d.SetCField("desc", desc);
    d.SetRealField("count", 1);
    if (!memo.empty()) d.SetBlobField("comments", memo.data(), memo.size());
    ASSERT_TRUE(d.ALock());
    d.AppendRec();
    d.UnLock();
}

TEST(DailyLog, TypedFoodCellsFollowTheRules) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    w->profileState().user().DisplayList[8] = "vc#45";
    w->profileState().user().DisplayList[9] = "fatcal#45";
    w->RebuildColumns();
    const int vcCol = p->columnOf("vc");
    const int fatcalCol = p->columnOf("fatcal");
    ASSERT_GT(vcCol, 0);
    StringGrid* g = p->sgFood;
    EXPECT_FALSE(w->DayDirty());

    // A name in the empty last row: servings 1, a line number, a new empty row.
    Type(g, 1, 0, "Porridge");
    EXPECT_EQ(g->cell(2, 0), "1");
    EXPECT_EQ(g->cell(0, 0), "1");
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_TRUE(w->DayDirty());
    EXPECT_FALSE(p->pnHelp->isVisible());

    const struct {
        int col;
        QString typed;
        int checkCol;
        QString shown;
    } cases[] = {
        {kCalCol, "200", kCalCol, "200"},    // one serving: as typed
        {2, "2", kCalCol, "400"},            // values are per serving: two servings double them
        {kCalCol, "300", kCalCol, "300"},    // typed for two servings: 150 each
        {2, "1", kCalCol, "150"},
        {vcCol, "25%", vcCol, "15"},         // a share of the daily value becomes the amount
        {2, "1.5", 2, "1.5"},
    };
    for (const auto& c : cases) {
        Type(g, c.col, 0, c.typed);
        EXPECT_EQ(g->cell(c.checkCol, 0), c.shown) << c.typed.toStdString();
    }
    // Derived columns are drawn read-only and cannot be chosen.
    EXPECT_TRUE(g->isReadOnlyColumn(fatcalCol));
    EXPECT_FALSE(g->isSelectableCell(fatcalCol, 0));

    // A number too wide for its field is refused with its limit; the line keeps its value.
    Type(g, 2, 0, "1000");
    ASSERT_FALSE(h.dialogs.messages().empty());
    EXPECT_TRUE(h.dialogs.messages().back().contains("999.99")) << h.dialogs.messages().back().toStdString();
    EXPECT_EQ(g->cell(2, 0), "1.5");

    // Saved by the day change and loaded back as shown.
    NextDay(*w);
    EXPECT_FALSE(w->DayDirty());
    EXPECT_EQ(FoodRows(*w), std::vector<std::string>{});
    PrevDay(*w);
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Porridge|1.5|225"}));
    EXPECT_EQ(g->cell(vcCol, 0), "22.5");
    EXPECT_FALSE(w->DayDirty());
}

TEST(DailyLog, ExercisePersonalFieldsAndCommentReloadAsTyped) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    Tab(*w, diary::kExerciseTab);
    StringGrid* ex = p->sgExercise;
    const char* activities[] = {"Walking", "Aerobics", "Cycling"};
    for (int r = 0; r < 3; ++r) {
        Type(ex, 0, r, activities[r]);
        Type(ex, 1, r, "300");
        Type(ex, 2, r, QString::number(20 * (r + 1)));
    }
    EXPECT_EQ(ex->cell(3, 0), "100");  // 300 an hour for 20 minutes
    EXPECT_EQ(ex->rowCount(), 4);      // an empty row to type into
    Tab(*w, diary::kPersonalTab);
    EXPECT_EQ(p->edDailyMetab->text().toInt(), w->metabolism());  // a day without its own: the plan's
    EXPECT_GT(w->metabolism(), 0);
    p->edDailyWeight->setText("68.4");
    emit p->edDailyWeight->textEdited("68.4");
    p->edComments->setPlainText("Felt fine");
    SaveScreenshot(*w, "daily_log_personal");

    NextDay(*w);
    PrevDay(*w);
    EXPECT_EQ(p->edDailyWeight->text(), "68.4");  // the field's decimal kept
    EXPECT_EQ(p->edComments->toPlainText(), "Felt fine");
    Tab(*w, diary::kExerciseTab);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(ex->cell(0, r), activities[r]) << r;  // the order typed
    EXPECT_EQ(ex->cell(3, 2), "300");
    SaveScreenshot(*w, "daily_log_exercise");
}

TEST(DailyLog, DaysSwitchedUneditedLeaveTheDiaryFilesAsTheyWere) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    Append(*w, 1, 1, "Toast");
    Append(*w, 75, 1, "Comment", "A memo");
    w->GoDate(w->CurrentDate());
    EXPECT_EQ(FoodRows(*w).size(), 1u);
    std::vector<std::vector<std::uint8_t>> before;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(h.folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("diary.", 0) == 0) files.push_back(entry.path().string());
    }
    for (const std::string& f : files) before.push_back(zelko::testing::ReadFileBytes(f));
    for (int i = 0; i < 3; ++i) {
        NextDay(*w);
        PrevDay(*w);
        Tab(*w, i + 1);
        w->Output()->setCurrentIndex(TwMain::kPageTools);  // leaving the page saves an unchanged day: nothing
        w->Output()->setCurrentIndex(TwMain::kPageDailyLog);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(zelko::testing::ReadFileBytes(files[i]), before[i]) << files[i];
    }
}

TEST(DailyLog, MealNotesAndForeignKindsSurviveASave) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    Append(*w, 1, 1, "Toast");
    Append(*w, 80, 1, "Meal Note", "Less butter");
    Append(*w, 5, 1, "Kind five");
    w->GoDate(w->CurrentDate());
    Type(w->dailyLogPage()->sgFood, 1, 1, "Jam");
    NextDay(*w);
    EXPECT_EQ(DiaryRecords(*w, "20240307", 80), (std::vector<std::string>{"Meal Note|1.000000|Less butter"}));
    EXPECT_EQ(DiaryRecords(*w, "20240307", 5), (std::vector<std::string>{"Kind five|1.000000|"}));
    EXPECT_EQ(DiaryRecords(*w, "20240307", 1).size(), 2u);
}

TEST(DailyLog, PasteTwiceEditOneDeleteOne) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    StringGrid* g = p->sgFood;
    Type(g, 1, 0, "Apple");
    Type(g, kCalCol, 0, "80");
    g->setCurrentCell(0, 1);
    w->CopyItemClick();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("#ZELK#F/"));

    Tab(*w, 2);  // Dinner
    w->PasteClick();
    w->PasteClick();
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Apple|1|80", "Apple|1|80"}));
    EXPECT_NE(g->cell(0, 0), g->cell(0, 1));  // two lines, not one twice
    Type(g, 2, 1, "2");
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Apple|1|80", "Apple|2|160"}));

    g->setCurrentCell(1, 1);
    h.dialogs.answer(gui::Answer::Yes);
    w->DeleteClick();
    EXPECT_EQ(h.dialogs.shown().back().text, "Delete item: Apple");
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Apple|1|80"}));
    EXPECT_EQ(p->sgDaySum->cell(kCalCol, 0), "80");   // the meal
    EXPECT_EQ(p->sgDaySum->cell(kCalCol, 1), "160");  // the day: breakfast and dinner

    NextDay(*w);
    PrevDay(*w);
    Tab(*w, 2);
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Apple|1|80"}));
    SaveScreenshot(*w, "daily_log_meal");
}

TEST(DailyLog, PasteRules) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    Type(p->sgFood, 1, 0, "Egg");
    Type(p->sgFood, 1, 1, "Bacon");
    w->CopyGroupClick();  // Copy Meal
    const QString meal = QGuiApplication::clipboard()->text();

    // Not ours: a beep and nothing else.
    QGuiApplication::clipboard()->setText("hello");
    w->PasteClick();
    EXPECT_EQ(h.dialogs.beeps(), 1);

    // A food item on the Personal tab.
    Type(p->sgFood, 2, 0, "1");
    p->sgFood->setCurrentCell(0, 1);
    w->CopyItemClick();
    Tab(*w, diary::kPersonalTab);
    w->PasteClick();
    EXPECT_EQ(h.dialogs.messages().back(), "You must be on a Food tab to Paste a Food.");

    // A meal over a meal with foods asks; Cancel stops, No adds, Yes replaces.
    QGuiApplication::clipboard()->setText(meal);
    Tab(*w, 3);
    Type(p->sgFood, 1, 0, "Nuts");
    const struct {
        gui::Answer answer;
        std::vector<std::string> rows;
    } answers[] = {
        {gui::Answer::Cancel, {"Nuts|1|"}},
        {gui::Answer::No, {"Nuts|1|", "Egg|1|", "Bacon|1|"}},
        {gui::Answer::Yes, {"Egg|1|", "Bacon|1|"}},
    };
    for (const auto& a : answers) {
        h.dialogs.answer(a.answer);
        w->PasteClick();
        EXPECT_EQ(h.dialogs.shown().back().text, "Replace existing data?");
        EXPECT_EQ(FoodRows(*w), a.rows);
    }
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

TEST(DailyLog, UndoPutsBackTheDayBeforeTheLastChange) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    QAction* undo = nullptr;
    for (QAction* a : w->actions().edit)
        if (a->objectName() == "acUndo") undo = a;
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->isEnabled());
    Type(p->sgFood, 1, 0, "Rice");
    Type(p->sgFood, 2, 0, "2");
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Rice|1|"}));
    EXPECT_FALSE(undo->isEnabled());  // one level

    p->sgFood->setCurrentCell(0, 1);
    h.dialogs.answer(gui::Answer::Yes);
    w->DeleteClick();
    EXPECT_TRUE(FoodRows(*w).empty());
    undo->trigger();
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Rice|1|"}));
    EXPECT_TRUE(w->DayDirty());

    // A day change clears it, and the restored line was saved.
    NextDay(*w);
    EXPECT_FALSE(undo->isEnabled());
    PrevDay(*w);
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Rice|1|"}));
}

TEST(DailyLog, RefusedSaveKeepsTheDayShownAndUnsaved) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    Tab(*w, diary::kExerciseTab);
    Type(p->sgExercise, 0, 0, "Marathon");
    Type(p->sgExercise, 2, 0, "5000");  // minutes beyond what the diary holds
    const QString date = p->lbDate->text();
    NextDay(*w);
    EXPECT_EQ(p->lbDate->text(), date);
    EXPECT_TRUE(w->DayDirty());
    EXPECT_TRUE(h.dialogs.messages().back().contains("could not be saved")) << h.dialogs.messages().back().toStdString();
    EXPECT_EQ(p->sgExercise->cell(0, 0), "Marathon");

    // Closing asks first; No keeps the window.
    h.dialogs.answer(gui::Answer::No);
    EXPECT_FALSE(w->close());
    Type(p->sgExercise, 2, 0, "50");
    NextDay(*w);
    EXPECT_FALSE(w->DayDirty());
    EXPECT_NE(p->lbDate->text(), date);
}

TEST(DailyLog, SelectorMessagesShowWhatItAdded) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    Tab(*w, 1);
    Type(p->sgFood, 1, 0, "Soup");  // the day is already changed when the selector adds
    // The food selector appends to the day table and tells the main window.
    datasets::TTzVFile& day = w->tables().dbVDiary();
    day.ClearRecord();
    day.SetLongField("person", 1);
    day.SetCField("date", "20240307");
    day.SetLongField("index", 2);
    day.SetLongField("subindex", 2);
    day.SetCField("desc", "Bread");
    day.SetRealField("count", 1);
    day.SetRealField("cal", 70);
    day.AppendRec();
    EXPECT_TRUE(gui::SendWindowMessage(w, gui::MSG_SHOW_LOG_TAB, 1));
    EXPECT_TRUE(gui::SendWindowMessage(w, gui::MSG_REFRESH_LOG));
    EXPECT_TRUE(gui::SendWindowMessage(w, gui::MSG_LOG_CHANGED));
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Soup|1|", "Bread|1|70"}));
    EXPECT_TRUE(w->DayDirty());
    // What the selector added is one change for undo.
    ASSERT_TRUE(w->canUndo());
    w->UndoClick();
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Soup|1|"}));
    day.ClearRecord();
    day.SetLongField("person", 1);
    day.SetCField("date", "20240307");
    day.SetLongField("index", 2);
    day.SetLongField("subindex", 2);
    day.SetCField("desc", "Bread");
    day.SetRealField("count", 1);
    day.SetRealField("cal", 70);
    day.AppendRec();
    EXPECT_TRUE(gui::SendWindowMessage(w, gui::MSG_REFRESH_LOG));
    // From another page the message brings the Daily Log back (saving the day as it goes).
    w->Output()->setCurrentIndex(TwMain::kPageTools);
    EXPECT_TRUE(gui::SendWindowMessage(w, gui::MSG_LOG_CHANGED));
    EXPECT_EQ(w->Output()->currentIndex(), TwMain::kPageDailyLog);
    NextDay(*w);
    PrevDay(*w);
    Tab(*w, 1);
    EXPECT_EQ(FoodRows(*w), (std::vector<std::string>{"Soup|1|", "Bread|1|70"}));
}

TEST(DailyLog, EditCommandsFollowTheTab) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    const auto action = [w](const char* name) {
        for (QAction* a : w->actions().edit)
            if (a->objectName() == name) return a;
        return static_cast<QAction*>(nullptr);
    };
    const struct {
        int tab;
        const char* add;  // "" hidden
        const char* copyItem;
        const char* copyGroup;
    } cases[] = {
        {0, "&Add Food Item Manually", "&Copy Food Item", "Copy &Meal"},
        {diary::kExerciseTab, "&Add Exercise", "&Copy Exercise", "Copy All &Exercises"},
        {diary::kPersonalTab, "", "&Copy Weight", ""},
    };
    for (const auto& c : cases) {
        Tab(*w, c.tab);
        const auto caption = [](QAction* a) { return a->isVisible() ? a->text() : QString(); };
        EXPECT_EQ(caption(action("acAddFoodManually")), c.add) << c.tab;
        EXPECT_EQ(caption(action("acCopyFood")), c.copyItem) << c.tab;
        EXPECT_EQ(caption(action("acCopyMeal")), c.copyGroup) << c.tab;
        EXPECT_EQ(action("acDeleteFood")->isVisible(), c.tab != diary::kPersonalTab) << c.tab;
    }
    // Add on the Exercise tab: a row to type into, and the day is changed.
    Tab(*w, diary::kExerciseTab);
    const int rows = w->dailyLogPage()->sgExercise->rowCount();
    action("acAddFoodManually")->trigger();
    EXPECT_EQ(w->dailyLogPage()->sgExercise->rowCount(), rows + 1);
    EXPECT_TRUE(w->DayDirty());
}

TEST(DailyLog, MealTabsFollowTheProfile) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    QTabBar* tabs = w->dailyLogPage()->pgDailyLog;
    const struct {
        const char* meals;
        std::vector<QString> shown;
    } cases[] = {
        {"three", {"Breakfast", "Lunch", "Dinner", "Exercise", "Personal"}},
        {"four", {"Breakfast", "Lunch", "Dinner", "Snack", "Exercise", "Personal"}},
        {"Six", {"Meal 1", "Meal 2", "Meal 3", "Meal 4", "Meal 5", "Meal 6", "Exercise", "Personal"}},
        {"two", {"Breakfast", "Lunch", "Dinner", "Snack 1", "Snack 2", "Exercise", "Personal"}},
    };
    for (const auto& c : cases) {
        w->profileState().user().dailymeals = c.meals;
        w->ChangeDisplay();
        std::vector<QString> shown;
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->isTabVisible(t)) shown.push_back(tabs->tabText(t));
        EXPECT_EQ(shown, c.shown) << c.meals;
        EXPECT_EQ(tabs->count(), 8);
    }
}


TEST(DailyLog, CopyDayWithAllValuesCarriesExerciseAndWeight) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    EXPECT_TRUE(p->pnHelp->isVisible());  // an empty day on a meal tab
    w->CopyDayAllClick();
    EXPECT_EQ(h.dialogs.messages().back(), "There is no data to copy for the current day.");

    Tab(*w, diary::kExerciseTab);
    Type(p->sgExercise, 0, 0, "Swimming");
    Type(p->sgExercise, 1, 0, "600");
    Type(p->sgExercise, 2, 0, "30");
    Tab(*w, diary::kPersonalTab);
    p->edDailyWeight->setText("150");
    emit p->edDailyWeight->textEdited("150");
    w->CopyDayAllClick();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("#ZELK#"));

    NextDay(*w);
    w->PasteClick();
    EXPECT_EQ(p->edDailyWeight->text(), "150");
    EXPECT_EQ(p->sgExercise->cell(0, 0), "Swimming");
    EXPECT_EQ(p->sgExercise->cell(3, 0), "300");
    EXPECT_TRUE(w->DayDirty());
}

TEST(DailyLog, CopyToFavoritesAndToTheExerciseList) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    Type(p->sgFood, 1, 0, "Grandma's stew");
    Type(p->sgFood, 2, 0, "2");
    Type(p->sgFood, kCalCol, 0, "500");
    p->sgFood->setCurrentCell(0, 1);
    h.dialogs.answer(gui::Answer::Yes);
    w->CopyToListClick();
    EXPECT_EQ(h.dialogs.shown().back().text, "add:  \"Grandma's stew\" to Food Selector/Favorites?");
    datasets::TTzDbf& fav = w->tables().dbFavorites();
    bool found = false;
    for (fav.GoTop(); !fav.dEOF(); fav.Skip(1)) {
        std::string food = fav.GetCField("food");
        food.erase(food.find_last_not_of(' ') + 1);
        if (food != "Grandma's stew") continue;
        found = true;
        EXPECT_EQ(fav.GetLongField("tab_num"), 13);
        EXPECT_NEAR(fav.GetRealField("cal"), 250, 0.01);  // one serving's, as the line keeps it
    }
    EXPECT_TRUE(found);

    Tab(*w, diary::kExerciseTab);
    Type(p->sgExercise, 0, 0, "Rowing");
    Type(p->sgExercise, 1, 0, "420");
    p->sgExercise->setCurrentCell(0, 0);
    h.dialogs.answer(gui::Answer::Yes);
    w->CopyToListClick();
    EXPECT_EQ(h.dialogs.shown().back().text, "add:  \"Rowing\" to Exercise List?");
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

TEST(DailyLog, ColumnsFollowTheDisplayListAndKeepTheirWidths) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    DailyLogPage* p = w->dailyLogPage();
    Type(p->sgFood, 1, 0, "Orange");
    Type(p->sgFood, kCalCol, 0, "60");
    profile::TUserRec& u = w->profileState().user();
    u.DisplayList.fill({});
    const char* entries[] = {"fat#50", "cal", "vc#abc", "protcal#0", "points#45", "netcarb#45"};
    for (std::size_t i = 0; i < std::size(entries); ++i) u.DisplayList[i] = entries[i];
    EXPECT_TRUE(gui::SendWindowMessage(w, gui::MSG_REBUILD_COLUMNS));
    StringGrid* g = p->sgFood;
    EXPECT_EQ(g->colCount(), 4 + 6);
    EXPECT_EQ(g->columnWidth(4), 50);
    EXPECT_EQ(g->columnWidth(5), 45);  // no width given
    EXPECT_EQ(g->columnWidth(6), 45);  // not a number
    EXPECT_EQ(g->cell(5, 0), "60");    // the cell moved with its column
    EXPECT_EQ(g->horizontalHeaderItem(9)->text(), "Net Carbs");
    EXPECT_EQ(p->sgDaySum->cell(9, 2), "Net Carbs");
    for (int col : {7, 8, 9}) EXPECT_FALSE(g->isSelectableCell(col, 0)) << col;

    // Dragging a title's edge keeps the width in the profile.
    g->horizontalHeader()->resizeSection(1, 222);
    g->horizontalHeader()->resizeSection(4, 70);
    EXPECT_EQ(u.dailywidth[0], 222);
    EXPECT_EQ(u.DisplayList[0], "fat#70");
    EXPECT_EQ(p->sgDaySum->columnWidth(4), 70);
    EXPECT_TRUE(w->ProfileDirty());
}

// A day that passes some goals and fails others, drawn under each summary type: the summary box
// shows no "nan" or "inf", and a picture of each is kept.
TEST(DailyLog, PicturesOfTheDayUnderEachSummaryType) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    StringGrid* g = w->dailyLogPage()->sgFood;
    Type(g, 1, 0, "Oatmeal");
    Type(g, kCalCol, 0, "300");
    Type(g, kCalCol + 1, 0, "5");
    Type(g, 1, 1, "Cheese pizza");
    Type(g, kCalCol, 1, "900");
    Type(g, kCalCol + 1, 1, "40");
    for (const char* type : {"basic", "calorie counter", "gram counter", "healthy heart", "points", "zone"}) {
        w->profileState().user().summarytype = type;
        w->SummaryTypeChange();
        EXPECT_EQ(w->user().summarytype, type);
        for (const QLabel* label : w->dailyLogPage()->findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains("nan") || label->text().contains("inf")) << type;
        }
        std::string name = std::string("daily_log_summary_") + type;
        std::replace(name.begin(), name.end(), ' ', '_');
        SaveScreenshot(*w, name);
    }
}

// A day loaded and then changed elsewhere than in its food grid (here only marked changed, as the
// selector's message or a personal field does) keeps its food lines when it is saved.
TEST(DailyLog, ALoadedDaySavedWithoutFoodEditsKeepsItsLines) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    StringGrid* g = w->dailyLogPage()->sgFood;
    Type(g, 1, 0, "Oatmeal");
    Type(g, kCalCol, 0, "300");
    NextDay(*w);
    PrevDay(*w);
    ASSERT_EQ(FoodRows(*w), std::vector<std::string>{"Oatmeal|1|300"});
    // Two days of 40 lines each, switched back and forth with each save writing.
    const auto typeDay = [&](const QString& food) {
        for (int row = 0; row < 40; ++row) {
            Type(g, 1, row, food + QString::number(row));
            Type(g, kCalCol, row, QString::number(100 + row));
        }
    };
    typeDay("Soup ");
    const std::vector<std::string> soups = FoodRows(*w);
    ASSERT_EQ(soups.size(), 40u);
    NextDay(*w);
    typeDay("Bread ");
    const std::vector<std::string> breads = FoodRows(*w);
    PrevDay(*w);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(FoodRows(*w), soups) << i;
        w->setDayDirty();
        NextDay(*w);
        EXPECT_EQ(FoodRows(*w), breads) << i;
        w->setDayDirty();
        PrevDay(*w);
    }
}

}  // namespace
}  // namespace zelko::app
