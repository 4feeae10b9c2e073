// The Personal Profile page bound to the loaded profile: what loading shows, the calculations
// when fields are typed, the unit switch, and saving with the password check.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "diary/ui/daily_log_page.h"
#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "diet/ui/plan_page.h"
#include "platform/ini_file.h"
#include "profile/ui/profile_page.h"
#include "tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

// Replaces a field's text by typing, as the user would.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Chooses an item of a closed combo box with the arrow keys.
void Choose(QComboBox* combo, int index) {
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

std::string Key(const MainHarness& h, const char* section, const char* key) {
    return platform::ReadIniString(h.folder.file("user001._zk"), section, key, "<none>");
}

class ProfilePageTest : public ::testing::Test {
  protected:
    TwMain& start(const ProfileSetup& setup = {}) {
        h.folder.write("user001._zk", ProfileFileText(setup));
        TwMain& w = h.start();
        p = w.profilePage();
        plan = w.planPage();
        return w;
    }
    MainHarness h;
    profile::ui::ProfilePage* p = nullptr;
    diet::ui::PlanPage* plan = nullptr;
};

TEST_F(ProfilePageTest, LoadingShowsTheProfileAndItsFigures) {
    ProfileSetup setup;
    setup.waist = "32.25";
    setup.age = "-1";
    setup.target = "0";
    setup.exercise = 2;
    TwMain& w = start(setup);
    EXPECT_EQ(w.windowTitle(), "Zelko: Anna");
    EXPECT_EQ(p->edName->text(), "Anna");
    EXPECT_EQ(p->edPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p->edMeasure->currentText(), "English");
    EXPECT_EQ(p->edSex->currentText(), "Female");
    EXPECT_EQ(p->edAge->text(), "");     // -1: not given
    EXPECT_EQ(p->edTarget->text(), "");  // 0: no target
    EXPECT_EQ(p->edWaist->text(), "32.25");
    EXPECT_EQ(p->edHeight->text(), "65");
    EXPECT_EQ(p->edweekly->currentText(), "1 pound");
    EXPECT_EQ(p->edExercise->currentIndex(), 2);
    EXPECT_EQ(p->lbHeight->text(), "Height (inches):");
    EXPECT_EQ(plan->lbCurrentWeight->text(), "150");
    EXPECT_EQ(plan->lbDietType->text(), "Calorie Counting");
    EXPECT_EQ(p->lbTargetCaption->text(), "Target calories per day:");
    EXPECT_FALSE(w.ProfileDirty());
    EXPECT_FALSE(w.DayDirty());
    // Without an age there is no metabolism.
    EXPECT_EQ(plan->lbMetabolism->text(), "??");
    EXPECT_EQ(plan->lbBMI->text(), "??");
}

TEST_F(ProfilePageTest, TypedFieldsAreRecalculatedAndMarkTheProfileChanged) {
    TwMain& w = start();  // female, 30, 65 in, 150 lb, waist 32, level 1, lose 1 pound a week
    EXPECT_EQ(plan->lbMetabolism->text(), "1466");
    EXPECT_EQ(plan->lbBodyFat->text(), "29");
    EXPECT_EQ(plan->lbBodyFatRange->text(), "this is in the range:  Acceptable");
    EXPECT_EQ(plan->lbBMI->text(), "25");
    EXPECT_EQ(plan->lbBMIRange->text(), "this BMI is in the range: Overweight");
    EXPECT_EQ(p->lbCalories->text(), "966");  // 1466 - 500
    EXPECT_EQ(plan->lbNet->text(), "-500 lost");
    EXPECT_EQ(p->lbWeeklyChange->text(), "1.0");
    EXPECT_EQ(p->lbChangeWord->text(), "you will lose:");
    EXPECT_EQ(p->lbWeeks->text(), "20");
    EXPECT_EQ(w.user().calorietarget, 966);
    EXPECT_EQ(w.dailyLogPage()->edDailyMetab->text(), "1466");
    EXPECT_FALSE(w.ProfileDirty());

    Choose(p->edActivity, 2);  // level 3 adds 200
    EXPECT_TRUE(w.ProfileDirty());
    EXPECT_EQ(plan->lbMetabolism->text(), "1666");
    EXPECT_EQ(p->lbCalories->text(), "1166");

    Choose(p->edExercise, 2);  // moderate: half of 300 on the target, all of it on calories used
    EXPECT_EQ(p->lbCalories->text(), "1316");
    EXPECT_EQ(plan->lbExerciseUsed->text(), "300");
    EXPECT_EQ(plan->lbTotalUsed->text(), "1966");

    Type(p->edWeight, "550");  // shown by the metabolism, beyond the goals' range
    EXPECT_EQ(plan->lbCurrentWeight->text(), "550");
    EXPECT_FLOAT_EQ(w.user().weight, 550);
    EXPECT_NE(plan->lbMetabolism->text(), "??");
    EXPECT_EQ(p->lbMetabolism->text(), "??");
    EXPECT_EQ(plan->lbMetabUsed->text(), "??");

    Type(p->edWeight, "150");
    Type(p->edWaist, "");  // no waist: no metabolism at all
    EXPECT_EQ(p->lbMetabolism->text(), "??");
    EXPECT_EQ(plan->lbBodyFat->text(), "??");
    Type(p->edWaist, "32 1/4");
    EXPECT_EQ(plan->lbMetabolism->text(), "1666");

    Choose(p->edSex, 1);
    EXPECT_EQ(p->edSex->currentText(), "Male");
    EXPECT_NE(plan->lbMetabolism->text(), "1666");

    Choose(p->edDietType, 2);  // the points plan counts points
    EXPECT_EQ(plan->lbDietType->text(), "Weight Watchers");
    EXPECT_EQ(p->lbTargetCaption->text(), "Target points per day:");
    EXPECT_EQ(plan->lbCalorieCaption->text(), "Points per day");
    EXPECT_EQ(w.user().style, 2);
}

TEST_F(ProfilePageTest, UnitSwitchConvertsTheMeasuredFieldsBothWays) {
    TwMain& w = start();
    Choose(p->edMeasure, 1);
    EXPECT_TRUE(w.ProfileDirty());
    EXPECT_EQ(w.user().measure, "Metric");
    EXPECT_EQ(p->edHeight->text(), "165");
    EXPECT_EQ(p->edWeight->text(), "68");
    EXPECT_EQ(p->edWaist->text(), "81");
    EXPECT_EQ(p->edTarget->text(), "59");
    EXPECT_EQ(p->edweekly->count(), 24);
    EXPECT_EQ(p->edweekly->currentText(), "0.5 kilos");
    EXPECT_EQ(p->lbHeight->text(), "Height (cm):");
    EXPECT_EQ(p->lbWeight->text(), "Weight (kilos):");
    EXPECT_EQ(p->lbWeeklyUnit->text(), "kilos per week");
    EXPECT_EQ(plan->lbTargetDesc->text(), "(target weight:  59 kilos)");
    EXPECT_EQ(plan->lbBMI->text(), "25");
    EXPECT_EQ(plan->lbCurrentWeight->text(), "68");

    Choose(p->edMeasure, 0);
    EXPECT_EQ(w.user().measure, "English");
    EXPECT_EQ(p->edHeight->text(), "65");
    EXPECT_EQ(p->edWeight->text(), "150");
    EXPECT_EQ(p->edWaist->text(), "32");
    EXPECT_EQ(p->edTarget->text(), "130");
    EXPECT_EQ(p->edweekly->count(), 14);
    EXPECT_EQ(p->edweekly->currentText(), "1 pound");
    EXPECT_EQ(p->lbHeight->text(), "Height (inches):");
}

TEST_F(ProfilePageTest, SavingWritesTheFieldsAndTheStore) {
    TwMain& w = start();
    Type(p->edName, "Anna B");
    Type(p->edAge, "");
    Type(p->edWeight, "150.6");
    Type(p->edWaist, "32 1/2");
    Choose(p->edSex, 1);
    Choose(p->edGainLose, 1);
    w.Output()->setCurrentIndex(TwMain::kPageDietGoals);
    EXPECT_TRUE(w.SaveUser());
    EXPECT_FALSE(w.ProfileDirty());
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(Key(h, "profile", "name"), "Anna B");
    EXPECT_EQ(Key(h, "profile", "age"), "-1");
    EXPECT_EQ(Key(h, "profile", "weight"), "151");
    EXPECT_EQ(Key(h, "profile", "waist"), "32.5");
    EXPECT_EQ(Key(h, "profile", "sex"), "M");
    EXPECT_EQ(Key(h, "goal", "gainlose"), "1");
    EXPECT_EQ(platform::ReadIniString(h.folder.file("LocalReg.ini"), "settings", "LastUser", ""), "user001");
    EXPECT_EQ(platform::ReadIniString(h.folder.file("LocalReg.ini"), "settings", "LastTab", ""), "1");
    EXPECT_EQ(w.windowTitle(), "Zelko: Anna B");

    // File / Save by its shortcut does the same.
    Type(p->edName, "Anna C");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Key(h, "profile", "name"), "Anna C");
}

TEST_F(ProfilePageTest, ChangedPasswordMustBeVerifiedBeforeSaving) {
    TwMain& w = start();
    const std::string before = h.folder.read("user001._zk");
    const struct {
        std::optional<QString> retyped;
        const char* message;
    } refused[] = {
        {std::nullopt,
         "Save has been cancelled; You must either verify your password or remove it before saving."},
        {QString("Tulip8"),
         "Your password did not match, save has been cancelled; You must either verify your password or "
         "remove it "
         "before saving."},
    };
    Type(p->edPassword, "Tulip7");
    for (const auto& c : refused) {
        h.dialogs.clear();
        h.dialogs.password(c.retyped);
        EXPECT_FALSE(w.SaveUser());
        ASSERT_EQ(h.dialogs.shown().size(), 2u);
        EXPECT_EQ(h.dialogs.shown()[0].passwordWindow, gui::PasswordWindow::Verify);
        EXPECT_EQ(h.dialogs.shown()[1].text, c.message);
        EXPECT_EQ(h.folder.read("user001._zk"), before);
        EXPECT_TRUE(w.ProfileDirty());
        EXPECT_EQ(w.user().password, "");
    }

    h.dialogs.clear();
    h.dialogs.password(QString("TULIP7"));  // compared without regard to case
    EXPECT_TRUE(w.SaveUser());
    EXPECT_EQ(Key(h, "profile", "weight"), "-1");
    EXPECT_EQ(Key(h, "profile", "waist"), "-1");
    EXPECT_NE(Key(h, "profile", "var1"), "<none>");
    EXPECT_NE(Key(h, "profile", "password"), "Tulip7");

    // Saving again asks nothing; the protected profile opens with the password.
    h.dialogs.clear();
    EXPECT_TRUE(w.SaveUser());
    EXPECT_TRUE(h.dialogs.shown().empty());
    h.dialogs.password(QString("tulip7"));
    ASSERT_TRUE(w.LoadUser("user001"));
    EXPECT_EQ(p->edWeight->text(), "150");
    EXPECT_EQ(p->edWaist->text(), "32");

    // Erasing the password needs no verifying and stores the weight plainly again.
    h.dialogs.clear();
    Type(p->edPassword, "");
    EXPECT_TRUE(w.SaveUser());
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(Key(h, "profile", "password"), "");
    EXPECT_EQ(Key(h, "profile", "weight"), "150");
    EXPECT_EQ(Key(h, "profile", "var1"), "<none>");
}

TEST_F(ProfilePageTest, PasswordThatCannotBeStoredIsRefused) {
    TwMain& w = start();
    const std::string before = h.folder.read("user001._zk");
    Type(p->edPassword, "two words");
    h.dialogs.password(QString("two words"));
    EXPECT_FALSE(w.SaveUser());
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].startsWith("Your password may contain only letters"));
    EXPECT_EQ(h.folder.read("user001._zk"), before);
}

TEST_F(ProfilePageTest, LoadingAnotherUserRefusedByPasswordKeepsTheShownOne) {
    TwMain& w = start();
    ProfileSetup other;
    other.name = "Ben";
    other.password = "pw";
    h.folder.write("user002._zk", ProfileFileText(other));
    Type(p->edName, "Anna edited");
    h.dialogs.password(QString("wrong"));
    EXPECT_FALSE(w.LoadUser("2"));
    EXPECT_EQ(w.CurrentUser(), "user001");
    EXPECT_EQ(p->edName->text(), "Anna edited");
    EXPECT_TRUE(w.ProfileDirty());

    h.dialogs.password(QString("PW"));
    EXPECT_TRUE(w.LoadUser("2"));
    EXPECT_EQ(w.CurrentUser(), "user002");
    EXPECT_EQ(w.PersonNumber(), 2);
    EXPECT_EQ(p->edName->text(), "Ben");
    EXPECT_FALSE(w.ProfileDirty());
}

}  // namespace
}  // namespace zelko::app::testing
