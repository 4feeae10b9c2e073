// "Personalize your Diet Goals": its tabs, the controls bound to the goals and values, the
// checks of "Save Settings" through the scripted dialogs, and what a passing save copies back.
#include "diet/ui/f_dietdetails.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "diet/tests/goal_test_plans.h"
#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace zelko::diet::ui {
namespace {

using diet::testing::Plan;
using gui::testing::SaveScreenshot;
using gui::testing::ScriptedDialogs;
using gui::testing::TestApplication;

TEST(DietDetails, OpensOnFatCarbProtThenOnTheTabLastShown) {
    TestApplication();
    ScriptedDialogs dialogs;
    // Passing nullptr as the settings store gives a window with nowhere to keep its placement; the
    // last test passes a real store to check that placement.
    TwDietDetails window(dialogs, nullptr);
    EXPECT_EQ(window.windowTitle(), "Personalize your Diet Goals");
    QStringList titles;
    for (int i = 0; i < window.tabs->count(); ++i) titles << window.tabs->tabText(i);
    EXPECT_EQ(titles, QStringList({"General", "Points", "Fat/Carb/Prot", "Vitamins and Minerals", "Exercise"}));
    // The constructor alone chooses Fat/Carb/Prot, before any settings are given.
    EXPECT_EQ(window.tabs->currentIndex(), TwDietDetails::kTabFatCarbProt);

    // With these goals switched on, the screenshots show the controls that only matter when a goal
    // is on.
    window.setSettings(Plan({"calin", "calzelk", "fiber", "usrda", "sodium", "exercise", "points", "pointsnorm"}));
    window.show();
    for (int i = 0; i < window.tabs->count(); ++i) {
        window.tabs->setCurrentIndex(i);
        // A tab title becomes part of a file name with its spaces and slashes turned into
        // underscores, e.g. "Fat/Carb/Prot" gives "diet_details_Fat_Carb_Prot".
        std::string name = "diet_details_" + window.tabs->tabText(i).toStdString();
        for (char& c : name) {
            if (c == ' ' || c == '/') c = '_';
        }
        SaveScreenshot(window, name);
    }
    // The tab shown when the window is closed with reject must survive the next setSettings, which
    // must not put Fat/Carb/Prot back.
    window.tabs->setCurrentIndex(TwDietDetails::kTabPoints);
    window.reject();
    window.setSettings(Plan({}));
    EXPECT_EQ(window.tabs->currentIndex(), TwDietDetails::kTabPoints);
}

// Each check box and radio button stands for one goal: switched on alone, a save switches on
// that goal alone.
TEST(DietDetails, EachSwitchIsBoundToItsGoal) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDietDetails window(dialogs, nullptr);
    // The goal names are the ones Plan and GoalSettings use; a name given here that no control
    // writes would make the loop's last check fail.
    const std::pair<QAbstractButton*, const char*> switches[] = {
        {window.cbCalories, "calin"},     {window.rbCal1, "calzelk"},           {window.rbCal2, "caloveride"},
        {window.cbMeals, "calmeals"},     {window.cbSatFat, "satfat"},          {window.cbFiber, "fiber"},
        {window.cbCholesterol, "cholesterol"}, {window.cbPoints, "points"},      {window.rbPoints1, "pointsnorm"},
        {window.rbPoints2, "pointsmanual"}, {window.cbCalBreak, "calbreak"},    {window.cbGramDiet, "gramdiet"},
        {window.cbUsrda, "usrda"},        {window.cbSodium, "sodium"},          {window.cbExercise, "exercise"},
    };
    for (const auto& [control, goal] : switches) {
        SCOPED_TRACE(goal);
        // An empty plan switches every goal off, which the next line checks, so each pass starts
        // from the same state whatever the previous pass checked.
        window.setSettings(Plan({}));
        for (const auto& [other, name] : switches) EXPECT_FALSE(other->isChecked()) << name;
        control->setChecked(true);
        window.SaveSettingsClick();
        // The streamed text is built only when the assertion fails, so front() is reached only
        // when at least one message exists.
        ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().toStdString();
        EXPECT_EQ(window.result(), QDialog::Accepted);
        // Every goal in the saved settings is compared, so a control that also switched on a
        // neighbouring goal would fail here.
        for (const GoalSwitch& g : window.settings().goals) EXPECT_EQ(g.on, g.name == goal) << g.name;

        // And the window shows the goal it was given.
        window.setSettings(Plan({goal}));
        EXPECT_TRUE(control->isChecked());
    }
}

// Every number field shows its value and a save writes what was typed into it.
TEST(DietDetails, EachNumberFieldIsBoundToItsValue) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDietDetails window(dialogs, nullptr);
    window.setSettings(Plan({}));
    const std::pair<QLineEdit*, const char*> fields[] = {
        {window.edCalories, "caloverideval"}, {window.edMeals[0], "mealbr"},  {window.edMeals[1], "meallu"},
        {window.edMeals[2], "mealdi"},        {window.edMeals[3], "meals1"},  {window.edMeals[4], "meals2"},
        {window.edSatFat, "satfat"},          {window.edFiber, "fiber"},      {window.edCholesterol, "cholvalue"},
        {window.edPoints, "pointsvalue"},     {window.edCalFat, "calfat"},    {window.edCalCarb, "calcarb"},
        {window.edCalProt, "calprot"},        {window.edGramFat, "gramfat"},  {window.edGramCarb, "gramcarb"},
        {window.edGramProt, "gramprot"},      {window.edSodium, "sodium"},
    };
    // A fresh plan is compared field by field with what the window shows, so each field starts
    // from the plan's own value.
    const GoalSettings given = Plan({});
    for (const auto& [field, value] : fields) {
        EXPECT_EQ(field->text().toInt(), given.Value(value)) << value;
    }
    // Each field gets a number of its own that every check accepts (percents left as they add up).
    int n = 11;
    for (const auto& [field, value] : fields) {
        const std::string name = value;
        // Meal and calorie-percent fields are left alone because their groups must add up to 100,
        // which distinct counters would break.
        if (name.starts_with("meal") || (name.starts_with("cal") && name != "caloverideval")) continue;
        field->setText(QString::number(name == "caloverideval" ? 2100 : ++n));
    }
    window.SaveSettingsClick();
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().toStdString();
    // Untouched fields are compared too, so a save that overwrote them would fail here.
    for (const auto& [field, value] : fields) {
        EXPECT_EQ(window.settings().Value(value), field->text().toInt()) << value;
    }
}

// Every check runs before anything is reported, and all the failures arrive joined in one message,
// in the fixed order of the expected text.
TEST(DietDetails, AFailingSaveShowsEveryMessageInOneBoxAndCopiesNothing) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDietDetails window(dialogs, nullptr);
    const GoalSettings given = Plan({"fiber"});
    window.setSettings(given);
    window.show();
    // Each setting below breaks exactly one check: 250 calories, percents adding to 90, fiber 4,
    // cholesterol 5001, manual points 9, gram fat -1, gram protein 1001, a meal split not adding
    // to 100, saturated fat 0 and sodium 10001.
    window.rbCal2->setChecked(true);
    window.edCalories->setText("250");
    window.edCalFat->setText("30");
    window.edCalCarb->setText("30");
    window.edCalProt->setText("30");
    window.edFiber->setText("4");
    window.cbCholesterol->setChecked(true);
    window.edCholesterol->setText("5001");
    window.rbPoints2->setChecked(true);
    window.edPoints->setText("9");
    window.cbGramDiet->setChecked(true);
    window.edGramFat->setText("-1");
    window.edGramProt->setText("1001");
    window.edGramCarb->setText("lots");  // reads as 0: allowed
    window.cbMeals->setChecked(true);
    window.edMeals[0]->setText("50");
    window.cbSatFat->setChecked(true);
    window.edSatFat->setText("0");
    window.edSodium->setText("10001");  // too much even with the goal off
    // Clicking the Save button, rather than calling SaveSettingsClick, also covers its connection
    // to the save.
    QTest::mouseClick(window.btSave, Qt::LeftButton);

    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front().toStdString(),
              "Please enter a valid # of calories\n"
              "Please ensure that \"Fat + Carbs + Pro\" add up to 100\n"
              "Please ensure that \"Fiber\" is between 5 and 100 (25 recommended)\n"
              "Please ensure that \"Cholesterol\" is between 5 and 5000 (300 recommended)\n"
              "Please enter a valid # for Points\n"
              "Please enter a valid # for Grams of Fat\n"
              "Please enter a valid # for Grams of Protein\n"
              "Please ensure that \"calories per meal\" values add up to 100\n"
              "Please ensure that \"Saturated Fat percent\" is between 1 and 100\n"
              "Please ensure that \"Sodium Intake\" is between 1 and 10000\n");
    // A failed save leaves the window open and its settings untouched: no goal added, cholesterol
    // still off, fiber still the plan's 25 rather than the typed 4.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.settings().goals.size(), given.goals.size());
    EXPECT_FALSE(window.settings().Goal("cholesterol"));
    EXPECT_EQ(window.settings().Value("fiber"), 25);
    SaveScreenshot(window, "diet_details_failing");
}

TEST(DietDetails, PercentsAreCheckedEvenWithTheirGoalOff) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDietDetails window(dialogs, nullptr);
    // The three calorie percents add up to 90 while their goal (cbCalBreak) stays off.
    window.setSettings(Plan({}, {{"calfat", 30}, {"calcarb", 30}, {"calprot", 30}}));
    EXPECT_FALSE(window.cbCalBreak->isChecked());
    window.SaveSettingsClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front(), "Please ensure that \"Fat + Carbs + Pro\" add up to 100\n");
    // A single failing check is enough to keep the dialog from being accepted.
    EXPECT_NE(window.result(), QDialog::Accepted);
}

TEST(DietDetails, APassingSaveCopiesBackWithoutAddingAbsentGoalsAndKeepsItsPlace) {
    TestApplication();
    ScriptedDialogs dialogs;
    // The store writes into a temporary folder of its own.
    zelko::testing::TempFolder folder;
    platform::AppSettingsStore store(folder.path());
    GoalSettings given = Plan({"calin"});
    // Removing a goal and a value from the given settings makes them absent, which is different
    // from switched off; the save must not bring them back.
    std::erase_if(given.goals, [](const GoalSwitch& g) { return g.name == "gramdiet"; });
    std::erase_if(given.values, [](const GoalValue& v) { return v.name == "gramfat"; });
    {
        TwDietDetails window(dialogs, &store);
        window.setSettings(given);
        window.show();
        window.move(40, 50);
        // The controls of the absent gramdiet goal and gramfat value are changed anyway; sodium,
        // which is present, is changed as a control.
        window.cbGramDiet->setChecked(true);
        window.edGramFat->setText("70");
        window.cbSodium->setChecked(true);
        window.edSodium->setText("1800");
        window.SaveSettingsClick();
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(window.result(), QDialog::Accepted);
        const GoalSettings& saved = window.settings();
        EXPECT_FALSE(saved.HasGoal("gramdiet"));
        EXPECT_FALSE(saved.HasValue("gramfat"));
        EXPECT_EQ(saved.goals.size(), given.goals.size());
        EXPECT_TRUE(saved.Goal("sodium"));
        EXPECT_EQ(saved.Value("sodium"), 1800);
        EXPECT_TRUE(saved.Goal("calin"));
    }
    EXPECT_TRUE(store.restoreWindowPlacement("wDietDetails").has_value());
}

}  // namespace
}  // namespace zelko::diet::ui
