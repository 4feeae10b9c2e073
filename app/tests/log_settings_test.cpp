// The daily-log settings from the main window: the settings window and the column chooser on
// the shipped nutrient table, what they change in the record, the profile file and the Daily
// Log page.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "app/change_foods.h"
#include "diary/ui/daily_log_page.h"
#include "app/startup_steps.h"
#include "app/tests/support/harness.h"
#include "app/tools_page.h"
#include "diet/ui/f_dietdetails.h"
#include "gui/click_label.h"
#include "profile/ui/f_display.h"
#include "profile/ui/summary_info.h"
#include "profile/ui/w_usersettings.h"

namespace zelko::app {
namespace {

using namespace zelko::app::testing;
using profile::ui::TwDisplayOptions;
using profile::ui::TwSettings;

// Clicks 6 pixels in from the left edge at half the height, where the tick box sits, rather than
// at the widget's centre.
void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A main window on the shipped catalogue with one user; skips the test without a catalogue.
TwMain* Start(MainHarness& h) { return h.startWithCatalogue(); }

// Returns null when the catalogue is missing; each test then skips with the reason.
TEST(LogSettings, SaveChangesTheRecordTheFileAndTheLog) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    // The Daily Log page is shown so the Change Foods button's visibility can be checked.
    w->Output()->setCurrentIndex(TwMain::kPageDailyLog);
    EXPECT_TRUE(w->actions().logSettings->isEnabled());
    EXPECT_TRUE(w->changeFoods()->isVisible());

    h.dialogs.onDialog([&](QDialog& d) {
        // static_cast relies on script order: the first dialog opened by the action is the
        // settings window.
        auto& s = static_cast<TwSettings&>(d);
        EXPECT_EQ(s.cbMeals->currentText(), "Five");
        s.cbMeals->setCurrentText("Three");
        s.cbDailyTotals->setCurrentText("No");
        s.cbDailySummary->setCurrentText("Healthy Heart");
        // Save closes the dialog; its result is passed back as the result of exec.
        QTest::mouseClick(s.btSave, Qt::LeftButton);
        return s.result();
    });
    w->actions().logSettings->trigger();
    // The box texts are stored in the record's own form: "No" becomes "false" and "Healthy Heart"
    // becomes "healthy heart".
    EXPECT_EQ(w->user().dailymeals, "Three");
    EXPECT_EQ(w->user().showdaytotals, "false");
    EXPECT_EQ(w->user().summarytype, "healthy heart");
    EXPECT_FALSE(w->ProfileDirty());  // saved at once
    const std::string file = h.folder.read("user001._zk");
    EXPECT_NE(file.find("dailymeals=Three"), std::string::npos);
    EXPECT_NE(file.find("showdaytotals=false"), std::string::npos);
    // Turning the day totals off hides the Change Foods button as well.
    EXPECT_FALSE(w->changeFoods()->isVisible());  // hidden with the day totals
    SaveScreenshot(*w, "daily_log_after_three");

    // The Tools page's button opens the same window, afresh.
    h.dialogs.onDialog([&](QDialog& d) {
        // A fresh window reads the values saved just before.
        auto& s = static_cast<TwSettings&>(d);
        EXPECT_EQ(s.cbMeals->currentText(), "Three");
        EXPECT_EQ(s.cbDailyTotals->currentText(), "No");
        return int(QDialog::Rejected);
    });
    w->Output()->setCurrentIndex(TwMain::kPageTools);
    // The Tools page button opens the settings window through the same path as the menu action.
    QTest::mouseClick(w->toolsPage()->btSettings, Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

// Runs Cancel, then Save; each run scripts two dialogs in the order they open: the settings
// window, then the goal window it opens.
TEST(LogSettings, ChangeDailyDietGoalsWorksOnTheCopyUntilSave) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    const bool before = w->user().GetGoal("exercise");
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        h.dialogs.onDialog([&](QDialog& d) {
            auto& s = static_cast<TwSettings&>(d);
            EXPECT_TRUE(s.cbDietGoals->isEnabled());
            QTest::mouseClick(s.cbDietGoals, Qt::LeftButton);  // runs the goal window's handler below
            // The goal window changes only the settings window's copy of the record.
            EXPECT_EQ(s.copy().GetGoal("exercise"), !before);
            EXPECT_EQ(w->user().GetGoal("exercise"), before);  // the main record waits for Save
            QTest::mouseClick(save ? s.btSave : s.btCancel, Qt::LeftButton);
            return s.result();
        });
        h.dialogs.onDialog([&](QDialog& d) {
            auto& goals = static_cast<diet::ui::TwDietDetails&>(d);
            EXPECT_EQ(goals.cbExercise->isChecked(), before);
            goals.cbExercise->setChecked(!before);
            QTest::mouseClick(goals.btSave, Qt::LeftButton);
            return goals.result();
        });
        w->LogSettingsClick();
        EXPECT_TRUE(h.dialogs.scriptUsedUp());
        // Only the Save run carries the flipped goal into the main record.
        EXPECT_EQ(w->user().GetGoal("exercise"), save ? !before : before);
    }
}

// The chooser selects every column so the copy differs; Cancel in the settings window must then
// drop that change.
TEST(LogSettings, CancelAfterChangingTheFieldsLeavesTheColumns) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    const auto before = w->user().DisplayList;
    h.dialogs.onDialog([&](QDialog& d) {
        auto& s = static_cast<TwSettings&>(d);
        QTest::mouseClick(s.cbFields, Qt::LeftButton);  // runs the chooser's handler below
        EXPECT_NE(s.copy().DisplayList, before);
        QTest::mouseClick(s.btCancel, Qt::LeftButton);
        return s.result();
    });
    h.dialogs.onDialog([&](QDialog& d) {
        auto& c = static_cast<TwDisplayOptions&>(d);
        // The chooser opens on its first page.
        EXPECT_EQ(c.currentPage(), 0);
        QTest::mouseClick(c.btSelectAll, Qt::LeftButton);
        QTest::mouseClick(c.btSave, Qt::LeftButton);
        return c.result();
    });
    w->LogSettingsClick();
    EXPECT_EQ(w->user().DisplayList, before);
    EXPECT_FALSE(w->ProfileDirty());
}

TEST(LogSettings, ChangeFoodsRebuildsAtOnceAndClosingWritesTheList) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    w->Output()->setCurrentIndex(TwMain::kPageDailyLog);
    h.dialogs.onDialog([&](QDialog& d) {
        auto& c = static_cast<TwDisplayOptions&>(d);
        // The page buttons are indexed from 0, so index 1 is the Vitamins page.
        QTest::mouseClick(c.pageButtons[1], Qt::LeftButton);  // Vitamins
        QTest::mouseClick(c.btSelectAll, Qt::LeftButton);
        SaveScreenshot(c, "display_options_from_main");
        QTest::mouseClick(c.btSave, Qt::LeftButton);
        return c.result();
    });
    QTest::mouseClick(w->changeFoods(), Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
    // Selecting all vitamins gives more than 12 columns.
    EXPECT_GT(w->user().DisplayCount(), 12);
    // The list is not saved yet, only marked as changed, so closing the window must write it.
    EXPECT_TRUE(w->ProfileDirty());  // else closing would lose the new columns
    // The last column in the list is one of the vitamins just added.
    const std::string vitamin = w->user().DisplayList[static_cast<std::size_t>(w->user().DisplayCount() - 1)];
    // Closing the window writes the unsaved profile to the file.
    h.close();
    const std::string file = h.folder.read("user001._zk");
    EXPECT_NE(file.find(vitamin), std::string::npos) << vitamin;
}

TEST(LogSettings, ChooserSaveWithoutAChangeIsNoProfileChange) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    h.dialogs.onDialog([&](QDialog& d) {
        auto& c = static_cast<TwDisplayOptions&>(d);
        QTest::mouseClick(c.btSave, Qt::LeftButton);
        return c.result();
    });
    const auto before = w->user().DisplayList;
    w->ChangeFoodsClick();
    // The default columns come back in the chooser's order; only a different list is a change.
    EXPECT_EQ(w->ProfileDirty(), w->user().DisplayList != before);
}

TEST(LogSettings, SummaryInformationLeavesTheMainWindowUsable) {
    MainHarness h;
    TwMain* w = Start(h);
    if (!w) GTEST_SKIP() << *CatalogueMissingReason();
    h.dialogs.onDialog([&](QDialog& d) {
        auto& s = static_cast<TwSettings&>(d);
        QTest::mouseClick(s.lbDailyGraphs, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    w->LogSettingsClick();
    // Summary information opens modeless and stays open after the settings window closes.
    EXPECT_TRUE(w->summaryInfo().isVisible());
    EXPECT_FALSE(w->summaryInfo().isModal());
    EXPECT_TRUE(w->isEnabled());
    w->Output()->setCurrentIndex(TwMain::kPageProfile);  // the main window still takes input
    EXPECT_EQ(w->Output()->currentIndex(), TwMain::kPageProfile);
    // Closes the summary window so it does not outlast the test.
    w->summaryInfo().accept();
}

}  // namespace
}  // namespace zelko::app
