// The other areas' windows opened from the main window on the shipped catalogue and the real
// diary: the food selector from a typed daily-log row, the calendar's pick, the graph's settings
// coming back in the profile, and the daily log printed as a PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "app/startup_steps.h"
#include "app/tests/support/harness.h"
#include "app/tools_page.h"
#include "catalogue/ui/food_sel.h"
#include "catalogue/ui/result_model.h"
#include "diary/ui/daily_log_page.h"
#include "gui/string_grid.h"
#include "reports/ui/w_calendar.h"
#include "recipes/ui/f_recipes.h"
#include "reports/ui/wGraph2.h"

namespace zelko::app {
namespace {

using namespace zelko::app::testing;
using gui::StringGrid;

constexpr int kCalCol = 4;  // the first nutrient column of a new profile: calories

// The main window on the shipped catalogue, showing the Daily Log.
TwMain* Start(MainHarness& h) {
    TwMain* w = h.startWithCatalogue();
    if (w) w->Output()->setCurrentIndex(TwMain::kPageDailyLog);
    return w;
}

catalogue::ui::TwFoods* Selector(TwMain& w) { return w.findChild<catalogue::ui::TwFoods*>("wFoods"); }

TEST(ToolWindows, FoodListSearchesATypedNameAndTheChosenFoodReplacesThatRow) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    StringGrid* food = w->dailyLogPage()->sgFood;
    Type(food, 1, 0, "apple raw");
    food->setCurrentCell(0, 1);
    QTest::mouseClick(w->dailyLogPage()->btFoodList, Qt::LeftButton);

    catalogue::ui::TwFoods* selector = Selector(*w);
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->edSearch->text(), "apple raw");
    EXPECT_EQ(selector->replaceTarget().meal, 1);  // the Breakfast tab's position + 1
    ASSERT_GT(selector->searchModel().rowCount(), 1);
    SaveScreenshot(*w, "main_window_with_food_list_search");

    const QString chosen = selector->searchModel().index(0, 1).data().toString();
    const QRect cell = selector->FoodGridSearch->visualRect(selector->searchModel().index(0, 1));
    QTest::mouseClick(selector->FoodGridSearch->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(selector->FoodGridSearch->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(selector->isVisible());

    // The typed row became the food, with its values, and nothing else was added.
    EXPECT_EQ(food->cell(1, 0), chosen);
    EXPECT_FALSE(food->cell(kCalCol, 0).isEmpty());
    EXPECT_TRUE(food->cell(1, 1).isEmpty());
    EXPECT_TRUE(w->DayDirty());

    // It is in the diary after the day is left, and back when it is shown again.
    QTest::mouseClick(w->dailyLogPage()->btNextDay, Qt::LeftButton);
    EXPECT_FALSE(w->DayDirty());
    QTest::mouseClick(w->dailyLogPage()->btPrevDay, Qt::LeftButton);
    EXPECT_EQ(food->cell(1, 0), chosen);
}

TEST(ToolWindows, AFoodWithValuesIsLookedAtAndAddedAsANewLineOfTheMealShown) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    QTest::mouseClick(w->dailyLogPage()->btFoodList, Qt::LeftButton);
    catalogue::ui::TwFoods* selector = Selector(*w);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->replaceTarget().meal, 0);
    selector->edSearch->setText("banana raw");
    QTest::keyClick(selector->edSearch, Qt::Key_Return);
    ASSERT_GT(selector->searchModel().rowCount(), 0);
    selector->FoodGridSearch->selectRow(0);
    for (QPushButton* b : selector->addButtons(0)) {
        if (b->text() == "Dinner") b->click();
    }
    // The main window switched to Dinner and shows the line.
    EXPECT_EQ(w->dailyLogPage()->pgDailyLog->currentIndex(), 2);
    EXPECT_EQ(w->dailyLogPage()->sgFood->cell(1, 0), selector->searchModel().index(0, 1).data().toString());
    EXPECT_TRUE(w->DayDirty());
}

TEST(ToolWindows, ACalendarPickShowsThatDay) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    h.dialogs.onDialog([](QDialog& d) {
        auto* calendar = dynamic_cast<reports::ui::TwCalendar*>(&d);
        EXPECT_NE(calendar, nullptr);
        if (!calendar) return int(QDialog::Rejected);
        auto* days = calendar->findChild<QTableWidget*>();
        EXPECT_NE(days, nullptr);
        if (!days) return int(QDialog::Rejected);
        // The calendar lists the month shown (March 2024) a day a row: the 2nd.
        EXPECT_EQ(days->rowCount(), 31);
        emit days->cellDoubleClicked(1, 0);
        return d.result();
    });
    QTest::mouseClick(w->dailyLogPage()->btCalendar, Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
    EXPECT_EQ(w->CurrentDate(), std::chrono::year_month_day(std::chrono::year(2024) / 3 / 2));
}

TEST(ToolWindows, GraphSettingsComeBackInTheProfile) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    h.dialogs.onDialog([](QDialog& d) {
        auto* graph = dynamic_cast<reports::ui::TwGraph*>(&d);
        EXPECT_NE(graph, nullptr);
        SaveScreenshot(d, "main_window_graph");
        return int(QDialog::Accepted);
    });
    w->actions().graphs->trigger();
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
    // The graph fills in the settings a new profile lacks (its dates); the profile is marked
    // changed so they are saved.
    EXPECT_TRUE(w->ProfileDirty());
}

TEST(ToolWindows, TheRecipeBuilderOpensFromTheToolsPage) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    QString title;
    h.dialogs.onDialog([&](QDialog& d) {
        EXPECT_NE(dynamic_cast<recipes::ui::TwRecipes*>(&d), nullptr);
        title = d.windowTitle();
        return int(QDialog::Rejected);
    });
    w->Output()->setCurrentIndex(TwMain::kPageTools);
    QTest::mouseClick(w->toolsPage()->btRecipes, Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
    EXPECT_EQ(title, "Recipes");
}

TEST(ToolWindows, TheDailyLogPrintsAsAPdfWithTheDayJustTyped) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    StringGrid* food = w->dailyLogPage()->sgFood;
    Type(food, 1, 0, "Porridge of the house");
    Type(food, kCalCol, 0, "321");
    const QString pdf = QString::fromStdString(h.folder.file("day.pdf"));
    h.dialogs.fileName(pdf);
    h.dialogs.onDialog([](QDialog& preview) {
        EXPECT_EQ(preview.objectName(), "wReportPreview");
        preview.findChild<QPushButton*>("bSavePdf")->click();
        preview.findChild<QPushButton*>("bClose")->click();
        return preview.result();
    });
    w->actions().print->trigger();
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
    EXPECT_FALSE(w->DayDirty());  // written before printing
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    if (!text.waitForFinished(30000) || text.exitStatus() != QProcess::NormalExit) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Porridge of the house")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("321")) << printed.toStdString();
}

}  // namespace
}  // namespace zelko::app
