// The Personal Profile page bound to the loaded profile: what loading shows, the calculations
// when fields are typed, the unit switch, and saving with the password check.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>
#include <QDialog>
#include <QPalette>

#include "app/about_window.h"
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
    // Focus, select-all and Delete clear the field through the keyboard, then each character is
    // sent as a key press. The page's handlers therefore see the same edits a user's typing makes,
    // and an empty text leaves the field cleared.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Chooses an item of a closed combo box with the arrow keys.
void Choose(QComboBox* combo, int index) {
    // Focus is needed for the key presses to reach the combo box. Stepping one item per key runs
    // the change handlers for every item passed on the way.
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

std::string Key(const MainHarness& h, const char* section, const char* key) {
    return platform::ReadIniString(h.folder.file("user001._zk"), section, key, "<none>");
}

// Each test calls start once. It writes the profile from the setup, starts the main window and
// keeps pointers to its profile and plan pages, and both pointers are null until then.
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
    // The target follows the metabolism: 1666 − 500 = 1166.
    EXPECT_EQ(plan->lbMetabolism->text(), "1666");
    EXPECT_EQ(p->lbCalories->text(), "1166");

    Choose(p->edExercise, 2);  // moderate: half of 300 on the target, all of it on calories used
    // Worked: the target is 1166 + 150 = 1316, and the total used is 1666 + 300 = 1966.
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
    // A waist written with a fraction is read as 32.25 and brings the metabolism back.
    Type(p->edWaist, "32 1/4");
    EXPECT_EQ(plan->lbMetabolism->text(), "1666");

    // Index 1 of the sex list is Male, and the metabolism is recomputed for it.
    Choose(p->edSex, 1);
    EXPECT_EQ(p->edSex->currentText(), "Male");
    EXPECT_NE(plan->lbMetabolism->text(), "1666");

    Choose(p->edDietType, 2);  // the points plan counts points
    EXPECT_EQ(plan->lbDietType->text(), "Weight Watchers");
    EXPECT_EQ(p->lbTargetCaption->text(), "Target points per day:");
    EXPECT_EQ(plan->lbCalorieCaption->text(), "Points per day");
    EXPECT_EQ(w.user().style, 2);
}

// Metric shows rounded conversions: 65 in is 165 cm, 150 lb is 68 kilos, 32 in is 81 cm and 130 lb
// is 59 kilos. The weekly list is rebuilt with 24 metric rates, and 1 pound becomes 0.5 kilos.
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

    // Switching back gives the original English values and the 14 English rates, with 1 pound
    // chosen again.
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

// Saving stores a blank age as -1, rounds 150.6 pounds to 151, writes 32 1/2 as 32.5 and writes
// the sex as M. No dialog appears when there is no password.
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
    // LocalReg.ini remembers the last user and the page shown at saving, here the diet goals page,
    // whose index is 1.
    EXPECT_EQ(platform::ReadIniString(h.folder.file("LocalReg.ini"), "settings", "LastUser", ""), "user001");
    EXPECT_EQ(platform::ReadIniString(h.folder.file("LocalReg.ini"), "settings", "LastTab", ""), "1");
    EXPECT_EQ(w.windowTitle(), "Zelko: Anna B");

    // File / Save by its shortcut does the same.
    Type(p->edName, "Anna C");
    // The window must be active for Ctrl+S to reach the Save shortcut.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Key(h, "profile", "name"), "Anna C");
}

// A new password is kept only once it is saved. Each refused save shows the verify window and then
// a message, leaves the file as it was and the stored password empty, and keeps the profile marked
// changed.
TEST_F(ProfilePageTest, ChangedPasswordMustBeVerifiedBeforeSaving) {
    TwMain& w = start();
    const std::string before = h.folder.read("user001._zk");
    // The first case gives the verify window no password, and the second gives one that does not
    // match Tulip7.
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
    // With a password set, the weight and waist keys hold -1 and a var1 key is added. The password
    // key does not hold the typed text.
    EXPECT_EQ(Key(h, "profile", "weight"), "-1");
    EXPECT_EQ(Key(h, "profile", "waist"), "-1");
    EXPECT_NE(Key(h, "profile", "var1"), "<none>");
    EXPECT_NE(Key(h, "profile", "password"), "Tulip7");

    // Saving again asks nothing; the protected profile opens with the password.
    h.dialogs.clear();
    EXPECT_TRUE(w.SaveUser());
    EXPECT_TRUE(h.dialogs.shown().empty());
    h.dialogs.password(QString("tulip7"));
    // Loading again asks for the password, here in lower case. The fields still show 150 and 32
    // even though their plain keys hold -1.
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
    // The var1 key is gone once the password is empty.
    EXPECT_EQ(Key(h, "profile", "var1"), "<none>");
}

// A password with a space is refused after the verify step. One message explains which characters
// are allowed, and the file is left untouched.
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

// A refused password on another user's file leaves the current user, its unsaved edits and the
// changed mark in place. The right password, given in upper case, then loads user002, found from
// the number 2.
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

// Switching units and back shows exactly what was typed, whichever units it was typed in.
TEST_F(ProfilePageTest, UnitRoundTripGivesBackTheTypedValues) {
    // Each case types its values in one system, then switches away and back twice. The second
    // round checks that repeated switching does not drift the values.
    const struct {
        int typedIn;  // 0 English, 1 Metric
        const char* height;
        const char* weight;
        const char* waist;
        const char* target;
        int weekly;
    } cases[] = {
        {0, "65", "140", "32 1/4", "141", 8},
        {0, "67", "151", "33", "", 9},
        {1, "171", "63.7", "83", "57.3", 22},
        {1, "165", "68.5", "82", "59", 1},
    };
    // All cases share one window. Each begins by choosing its own units and typing every field, so
    // the previous case's values are overwritten.
    TwMain& w = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Choose(p->edMeasure, c.typedIn);
        Type(p->edHeight, c.height);
        Type(p->edWeight, c.weight);
        Type(p->edWaist, c.waist);
        Type(p->edTarget, c.target);
        Choose(p->edweekly, c.weekly);
        for (int round = 0; round < 2; ++round) {
            Choose(p->edMeasure, 1 - c.typedIn);
            Choose(p->edMeasure, c.typedIn);
            EXPECT_EQ(p->edHeight->text(), c.height);
            EXPECT_EQ(p->edWeight->text(), c.weight);
            EXPECT_EQ(p->edWaist->text(), c.waist);
            EXPECT_EQ(p->edTarget->text(), c.target);
            EXPECT_EQ(p->edweekly->currentIndex(), c.weekly);
        }
    }
    // What is saved is what is shown, kilos with their decimal.
    EXPECT_TRUE(w.SaveUser());
    EXPECT_EQ(Key(h, "profile", "measure"), "Metric");
    EXPECT_EQ(Key(h, "profile", "height"), "165");
    // The last case was metric, so the weight 68.5 keeps its decimal in the file, whereas 150.6
    // pounds was saved as 151.
    EXPECT_EQ(Key(h, "profile", "weight"), "68.5");
    ASSERT_TRUE(w.LoadUser("user001"));
    EXPECT_EQ(p->edWeight->text(), "68.5");
}

// Each case selects one field through a pointer to member and types an unusable value. It checks
// the problem line, the colour and the tooltip, then types the earlier text back so the next case
// starts with no problem shown.
TEST_F(ProfilePageTest, EachUnusableFieldIsMarkedAndNamedUnderTheFigures) {
    const struct {
        QLineEdit* profile::ui::ProfilePage::*field;
        const char* text;
        const char* message;
    } cases[] = {
        {&profile::ui::ProfilePage::edAge, "", "Age must be a whole number from 1 to 120"},
        {&profile::ui::ProfilePage::edAge, "130", "Age must be a whole number from 1 to 120"},
        {&profile::ui::ProfilePage::edHeight, "6", "Height must be a number of inches from 24 to 96"},
        {&profile::ui::ProfilePage::edWeight, "550", "Weight must be a number of pounds from 80 to 500"},
        {&profile::ui::ProfilePage::edWaist, "", "Waist must be a number of inches from 15 to 80 (32 1/4 is fine)"},
        {&profile::ui::ProfilePage::edTarget, "1o0",
         "Target weight must be a number of pounds from 80 to 500, or blank"},
    };
    start();
    // The normal background colour is taken before any field is marked.
    const QColor normal = p->edAge->palette().color(QPalette::Base);
    EXPECT_EQ(p->lbProblem->text(), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QLineEdit* edit = p->*c.field;
        const QString before = edit->text();
        Type(edit, c.text);
        EXPECT_EQ(p->lbProblem->text(), c.message);
        EXPECT_NE(edit->palette().color(QPalette::Base), normal);
        EXPECT_EQ(edit->toolTip(), c.message);
        Type(edit, before);
        EXPECT_EQ(p->lbProblem->text(), "");
        EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
    }
    // Several at once: the first is named, the others counted and marked.
    Type(p->edAge, "x");
    Type(p->edWaist, "");
    EXPECT_EQ(p->lbProblem->text(), "Age must be a whole number from 1 to 120 (and 1 more marked)");
    EXPECT_NE(p->edWaist->palette().color(QPalette::Base), normal);
    // In metric the waist limits become centimetres: 15 in is 38 cm and 80 in is 203 cm. Once the
    // age is fixed, the waist is the only problem, so no count follows its message.
    Choose(p->edMeasure, 1);
    Type(p->edAge, "30");
    EXPECT_EQ(p->lbProblem->text(), "Waist must be a number of centimetres from 38 to 203");
    SaveScreenshot(*p->window(), "profile_page_problem");
}

// At 1 pound a week, 1466 − 500 = 966, which is under the women's floor of 1,200.
TEST_F(ProfilePageTest, TargetBelowTheSafeFloorIsWarnedBesideItAndInTheRateList) {
    TwMain& w = start();  // female, metabolism 1466; losing 1 pound a week gives 966
    EXPECT_EQ(p->lbCalories->text(), "966");
    EXPECT_EQ(p->lbFloorWarning->text(), "below the safe minimum of 1,200 calories a day for women");
    // The open list says which rates give such a target; the chosen item stays "1 pound".
    const auto listed = [this](int i) {
        const QVariant note = p->edweekly->itemData(i, profile::ui::ProfilePage::kListedTextRole);
        return note.isValid() ? note.toString() : p->edweekly->itemText(i);
    };
    // Half a pound a week takes 250 a day: 1466 − 250 = 1216, which clears 1,200, so that item has
    // no note.
    EXPECT_EQ(listed(1), "1/2 pound");
    EXPECT_EQ(listed(2), "1 pound (under 1,200 calories)");
    EXPECT_EQ(listed(13), "10 pounds (under 1,200 calories)");
    EXPECT_EQ(p->edweekly->currentText(), "1 pound");
    SaveScreenshot(w, "profile_page_safe_floor");
    // The popup is opened only to capture its list window, then hidden again.
    p->edweekly->showPopup();
    SaveScreenshot(*p->edweekly->view()->window(), "profile_page_weekly_list");
    p->edweekly->hidePopup();

    Choose(p->edweekly, 1);  // 1216
    EXPECT_EQ(p->lbCalories->text(), "1216");
    EXPECT_EQ(p->lbFloorWarning->text(), "");

    // For a man the floor is 1,500 and the metabolism changes, so even the half-pound rate is
    // flagged.
    Choose(p->edSex, 1);  // a man's floor is higher
    EXPECT_EQ(p->lbFloorWarning->text(), "below the safe minimum of 1,500 calories a day for men");
    EXPECT_EQ(listed(1), "1/2 pound (under 1,500 calories)");

    // When gaining, neither the warning label nor the list items carry a warning.
    Choose(p->edGainLose, 1);  // gaining
    EXPECT_EQ(p->lbFloorWarning->text(), "");
    EXPECT_EQ(listed(2), "1 pound");

    Type(p->edWaist, "");  // no metabolism, no target, nothing to warn about
    EXPECT_EQ(p->lbFloorWarning->text(), "");
}

// The walk follows the focus chain from the name field. It keeps widgets on the page that take Tab
// focus and are visible, and stops on returning to the name field or after 1000 steps if the chain
// never comes back.
TEST_F(ProfilePageTest, TabGoesDownTheLeftColumnThenTheRight) {
    TwMain& w = start();
    w.Output()->setCurrentIndex(TwMain::kPageProfile);
    std::vector<QString> order;
    QWidget* at = p->edName;
    int steps = 0;
    do {
        if (p->isAncestorOf(at) && (at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(p)) {
            order.push_back(at->objectName());
        }
        at = at->nextInFocusChain();
    } while (at != p->edName && ++steps < 1000);
    const std::vector<QString> expected = {"edName",    "edPassword", "edMeasure",     "edSex",
                                           "edAge",     "edHeight",   "edWeight",      "edWaist",
                                           "edActivity", "cbRecalcMetab", "edTarget",  "edGainLose",
                                           "edweekly",  "edDietType", "edExercise",    "cbCustomize"};
    EXPECT_EQ(order, expected);
}

// Widget positions, mapped to window coordinates, must not move when the units, the diet type or
// the problem line change.
TEST_F(ProfilePageTest, FieldsStayInPlaceAndTextsFitAtTheDefaultSize) {
    TwMain& w = start();
    w.Output()->setCurrentIndex(TwMain::kPageProfile);
    const QList<QWidget*> fields = {p->edName, p->edAge, p->edHeight, p->edWeight, p->edWaist,
                                    p->edActivity, p->cbRecalcMetab, p->edTarget, p->edweekly,
                                    p->edDietType, p->edExercise, p->lbCalories, p->cbCustomize};
    auto places = [&] {
        QList<QPoint> r;
        for (QWidget* f : fields) r.push_back(f->mapTo(&w, QPoint()));
        return r;
    };
    // Pending events are processed so that layout changes take effect before positions are read.
    QApplication::processEvents();
    const QList<QPoint> first = places();
    Choose(p->edMeasure, 1);
    QApplication::processEvents();
    EXPECT_EQ(places(), first) << "units";
    Choose(p->edMeasure, 0);
    for (int type = 1; type < p->edDietType->count(); ++type) {
        Choose(p->edDietType, type);
        QApplication::processEvents();
        EXPECT_EQ(places(), first) << "diet type " << type;
    }
    Type(p->edAge, "");  // the problem line appears
    QApplication::processEvents();
    EXPECT_EQ(places(), first) << "problem line";

    // The page needs no scrolling sideways, and the longest activity level's name is whole in
    // its field.
    for (QWidget* up = p->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    }
    const QString level = "Level 5 - Very High Activity";
    Choose(p->edActivity, 4);
    EXPECT_GE(p->edActivity->width(), p->edActivity->fontMetrics().horizontalAdvance(level) + 20);
    SaveScreenshot(w, "profile_page_default_size");
}

// The title changes with each typed name, before any save.
TEST_F(ProfilePageTest, TitleFollowsTheNameAsItIsTyped) {
    TwMain& w = start();
    Type(p->edName, "Bertha");
    EXPECT_EQ(w.windowTitle(), "Zelko: Bertha");
}

// Another copy of the program saved the profile after this one loaded it.
TEST_F(ProfilePageTest, SavingOverAnotherCopysChangeAsksFirst) {
    // The profile on disk is changed after loading. Yes writes mine over it, No loads theirs into
    // the page, and Cancel writes nothing and keeps mine on screen.
    const struct {
        gui::Answer answer;
        bool saved;
        const char* nameInFile;
        const char* nameShown;
    } cases[] = {
        {gui::Answer::Yes, true, "Mine", "Mine"},     // keep mine
        {gui::Answer::No, false, "Theirs", "Theirs"},  // take theirs: loaded again
        {gui::Answer::Cancel, false, "Theirs", "Mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // A fresh harness for each case gives each answer its own folder and window.
        MainHarness local;
        local.folder.write("user001._zk", ProfileFileText({}));
        TwMain& w = local.start();
        profile::ui::ProfilePage* page = w.profilePage();
        Type(page->edName, "Mine");
        // Writing the name straight into the file plays the part of the other copy's save.
        ASSERT_TRUE(platform::WriteIniString(local.folder.file("user001._zk"), "profile", "name", "Theirs").ok());
        local.dialogs.answer(c.answer);
        EXPECT_EQ(w.SaveUser(), c.saved);
        ASSERT_EQ(local.dialogs.shown().size(), 1u);
        EXPECT_TRUE(local.dialogs.shown()[0].text.startsWith("Another copy of Zelko! has saved this profile"));
        EXPECT_EQ(platform::ReadIniString(local.folder.file("user001._zk"), "profile", "name", ""), c.nameInFile);
        EXPECT_EQ(page->edName->text(), c.nameShown);
        local.dialogs.clear();
        // After Cancel the conflict is still unsettled, so the follow-up save is not checked.
        if (c.answer == gui::Answer::Cancel) continue;
        // Once settled, the next save asks nothing.
        Type(page->edName, "Later");
        EXPECT_TRUE(w.SaveUser());
        EXPECT_TRUE(local.dialogs.shown().empty());
    }
}

// The About window shows the data folder as a link whose path is HTML-escaped. Activating the link
// opens the folder as a file URL, or, when opening fails, shows a message ending with the path.
TEST_F(ProfilePageTest, AboutNamesTheDataFolderAndOpensIt) {
    TwMain& w = start();
    TwAbout about(&w);
    auto* folder = about.findChild<QLabel*>("lbDataFolder");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->text().contains(QString::fromStdString(h.folder.path()).toHtmlEscaped()));
    // The link text passed does not matter, because the folder's own path is what opens.
    emit folder->linkActivated("x");
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].kind, Shown::Kind::Url);
    EXPECT_EQ(h.dialogs.shown()[0].text, QUrl::fromLocalFile(QString::fromStdString(h.folder.path())).toString());
    h.dialogs.clear();
    h.dialogs.setOpenUrlResult(false);  // no file manager: the path is shown instead
    emit folder->linkActivated("x");
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].endsWith(QString::fromStdString(h.folder.path())));
}

}  // namespace
}  // namespace zelko::app::testing
