// The main window's diet plan commands: a new diet type applies its preset, the goal window from
// "customize diet settings..." with failing, passing and cancelled saves, and a summary type
// chosen in the summary box reaching the profile file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "diary/ui/f_summary.h"
#include "diet/ui/f_dietdetails.h"
#include "diet/ui/plan_page.h"
#include "platform/ini_file.h"
#include "profile/profile_file.h"
#include "profile/ui/profile_page.h"

namespace zelko::app::testing {
namespace {

// Steps the selection with arrow keys, one item per press, as a user would, rather than setting
// the index directly; going from index 1 to 3 sends Down twice and then stops, and a lower target
// sends Up instead.
void Choose(QComboBox* combo, int index) {
    // The combo takes focus first so that the key presses land on it the way a user's would.
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

class DietPlanWindowTest : public ::testing::Test {
  protected:
    // Writes the profile file for user001, built from the given setup (defaults when none is
    // given), before the harness starts, so the window loads that user at start.
    TwMain& start(const ProfileSetup& setup = {}) {
        h.folder.write("user001._zk", ProfileFileText(setup));
        return h.start();
    }
    // The profile as the file holds it now.
    profile::TUserRec saved() const {
        // Reads the file back from disk rather than the window's record, so a check sees only what
        // a save actually wrote.
        platform::IniFile ini;
        EXPECT_TRUE(ini.load(h.folder.file("user001._zk")).ok());
        profile::TUserRec rec;
        // EXPECT rather than ASSERT, so a load failure is recorded and the record as read so far
        // is still returned to the caller.
        EXPECT_EQ(profile::ReadProfile(ini, {}, TestToday(), &rec), profile::LoadStatus::Loaded);
        return rec;
    }
    // Owns the temporary folder, the scripted dialogs and the main window for each test.
    MainHarness h;
};

TEST_F(DietPlanWindowTest, ChoosingADietTypeAppliesItsPreset) {
    TwMain& w = start();
    ASSERT_FALSE(w.ProfileDirty());
    // One diet type: its combo index, the summary type and plan caption it should set, and goals
    // that must end up switched on or off.
    struct Case {
        int style;
        const char* summary;
        const char* caption;
        std::vector<const char*> on, off;
    };
    // Each case moves from the previous preset, so every change is a real switch; the last case is
    // style 0, which the save below must write.
    const Case cases[] = {
        {3, "gram counter", "Atkins (or gram counter)", {"gramdiet", "usrda"}, {"calin", "calzelk", "exercise"}},
        {1, "healthy heart", "Healthy Heart", {"calin", "fiber", "sodium", "exercise"}, {"gramdiet"}},
        {4, "zone", "Zone", {"calin", "calbreak", "usrda"}, {"fiber", "sodium"}},
        {2, "points", "Weight Watchers", {"points", "pointsnorm", "usrda", "fiber"}, {"calin", "calbreak"}},
        {0, "calorie counter", "Calorie Counting", {"calin", "calzelk", "usrda", "exercise"}, {"points"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        Choose(w.profilePage()->edDietType, c.style);
        const profile::TUserRec& u = w.user();
        EXPECT_EQ(u.style, c.style);
        EXPECT_EQ(u.summarytype, c.summary);
        EXPECT_EQ(w.planPage()->lbDietType->text(), c.caption);
        for (const char* goal : c.on) EXPECT_TRUE(u.GetGoal(goal)) << goal;
        for (const char* goal : c.off) EXPECT_FALSE(u.GetGoal(goal)) << goal;
        // A preset only changes the record in memory; it stays unsaved until SaveUser.
        EXPECT_TRUE(w.ProfileDirty());
        // The gram-counter preset also sets the gram limits: 20 for carbs, 0 for fat and protein.
        if (c.style == 3) {
            EXPECT_EQ(u.GetValue("gramcarb"), 20);
            EXPECT_EQ(u.GetValue("gramfat"), 0);
            EXPECT_EQ(u.GetValue("gramprot"), 0);
        }
        if (c.style == 1) {
            EXPECT_EQ(u.GetValue("gramfat"), 60);
        }
    }
    // Saving writes the chosen plan with its goals.
    ASSERT_TRUE(w.SaveUser());
    // The file holds the last case applied, style 0 with its goals.
    const profile::TUserRec file = saved();
    EXPECT_EQ(file.style, 0);
    EXPECT_EQ(file.summarytype, "calorie counter");
    EXPECT_TRUE(file.GetGoal("exercise"));
    EXPECT_FALSE(file.GetGoal("points"));
}

TEST_F(DietPlanWindowTest, ThePointsPlanKeepsTheOwnAllowance) {
    TwMain& w = start();
    // Goals are set straight on the record, with no window involved, to set up a manual points
    // allowance before the plan is picked.
    w.profileState().user().SetGoal("pointsmanual", true);
    w.profileState().user().SetGoal("pointsnorm", false);
    w.profilePage()->edDietType->setCurrentIndex(2);  // straight there, not through another plan
    EXPECT_TRUE(w.user().GetGoal("pointsmanual"));
    EXPECT_FALSE(w.user().GetGoal("pointsnorm"));
}

TEST_F(DietPlanWindowTest, GoalWindowSavesOnlyWhenEveryCheckPasses) {
    TwMain& w = start();
    QPushButton* customize = w.profilePage()->cbCustomize;
    ASSERT_TRUE(customize->isEnabled());
    ASSERT_FALSE(w.user().GetGoal("cholesterol"));

    // The script answers the next dialog shown; the value it returns stands as that dialog's
    // result.
    h.dialogs.onDialog([&](QDialog& dialog) {
        auto& window = dynamic_cast<diet::ui::TwDietDetails&>(dialog);
        EXPECT_EQ(window.windowTitle(), "Personalize your Diet Goals");
        EXPECT_EQ(window.tabs->currentIndex(), diet::ui::TwDietDetails::kTabFatCarbProt);
        window.cbCholesterol->setChecked(true);
        window.edCholesterol->setText("4");
        // 4 is under the minimum of 5, so this save fails with a message and the dialog is not
        // accepted.
        window.SaveSettingsClick();  // fails: kept open, nothing taken
        EXPECT_NE(window.result(), QDialog::Accepted);
        window.edCholesterol->setText("250");
        // The tab is switched before the passing save so the second opening can show that the
        // window remembers it.
        window.tabs->setCurrentIndex(diet::ui::TwDietDetails::kTabVitamins);
        window.SaveSettingsClick();
        return window.result();
    });
    QTest::mouseClick(customize, Qt::LeftButton);

    // Exactly one message, from the failed save; the passing save adds none.
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>({"Please ensure that \"Cholesterol\" is between 5 and 5000 (300 recommended)\n"}));
    EXPECT_TRUE(w.user().GetGoal("cholesterol"));
    EXPECT_EQ(w.user().GetValue("cholvalue"), 250);
    // A goal save writes the profile file at once, so the profile is clean while the day is marked
    // as changed.
    EXPECT_TRUE(w.DayDirty());
    EXPECT_FALSE(w.ProfileDirty());
    // The diet type box still shows the record's style after the goal window closes.
    EXPECT_EQ(w.profilePage()->edDietType->currentIndex(), w.user().style);
    const profile::TUserRec file = saved();
    EXPECT_TRUE(file.GetGoal("cholesterol"));
    EXPECT_EQ(file.GetValue("cholvalue"), 250);

    // The window is kept: it opens again on the tab last shown. Cancel takes nothing.
    h.dialogs.clear();
    // The second script reaches the same window object, which still holds the earlier checkbox and
    // tab state.
    h.dialogs.onDialog([&](QDialog& dialog) {
        auto& window = dynamic_cast<diet::ui::TwDietDetails&>(dialog);
        EXPECT_EQ(window.tabs->currentIndex(), diet::ui::TwDietDetails::kTabVitamins);
        EXPECT_TRUE(window.cbCholesterol->isChecked());
        window.cbCholesterol->setChecked(false);
        // Returning Rejected without pressing save, so the unticked cholesterol box must not reach
        // the record.
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(customize, Qt::LeftButton);
    EXPECT_TRUE(w.user().GetGoal("cholesterol"));
    EXPECT_TRUE(h.dialogs.messages().empty());
    // The script being used up shows that the window did open the second time.
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

TEST_F(DietPlanWindowTest, SummaryTypeChosenInTheBoxIsSaved) {
    TwMain& w = start();
    // The box works on the main window's own record; its change signal is wired to the window's
    // handler, just as the window would do.
    diary::ui::SummaryBox box(&w.profileState().user());
    QObject::connect(&box, &diary::ui::SummaryBox::summaryTypeChanged, &w, &TwMain::SummaryTypeChange);
    for (const char* type : {"zone", "healthy heart", "gram counter", "points", "calorie counter", "basic"}) {
        box.chooseSummaryType(type);
        // Each chosen type is written at once, leaving nothing unsaved and the file already
        // holding that type.
        EXPECT_FALSE(w.ProfileDirty());
        EXPECT_EQ(saved().summarytype, type);
    }
}

}  // namespace
}  // namespace zelko::app::testing
