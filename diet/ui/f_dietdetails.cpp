// The goal window's controls, bound to the goal form.
#include "diet/ui/f_dietdetails.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "gui/dialogs.h"
#include "gui/named.h"
#include "gui/text_convert.h"
#include "gui/wait_cursor.h"
#include "gui/widget_placement.h"

namespace zelko::diet::ui {
namespace {

using gui::Named;

// A short number box, 56 pixels wide and 7 characters at most. It has no validator, so any text
// can be typed; the checks run only in ValidateGoalForm when the user saves.
QLineEdit* Number(QWidget* parent, const char* name) {
    auto* field = Named(new QLineEdit(parent), name);
    field->setFixedWidth(56);
    field->setMaxLength(7);
    return field;
}

// A row of a caption and a number with its unit.
QWidget* NumberWith(QLineEdit* field, const QString& unit, QWidget* parent) {
    // Wraps the field and an optional unit label in a margin-free row, so it fits flush in one
    // grid cell. The trailing stretch keeps both pushed to the left.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    if (!unit.isEmpty()) layout->addWidget(new QLabel(unit, row));
    layout->addStretch(1);
    return row;
}

// Adds a tab page with its own grid and hands the grid back through the reference. The caller's
// one grid variable therefore always points at the page being built. Column 2 takes the spare
// width, so columns 0 and 1 keep their natural size.
QWidget* Page(QTabWidget* tabs, const QString& title, QGridLayout*& grid) {
    auto* page = new QWidget(tabs);
    grid = new QGridLayout(page);
    grid->setColumnStretch(2, 1);
    tabs->addTab(page, title);
    return page;
}

// rowCount() is one past the last row used. Stretching that empty row pushes the page's controls
// to the top.
void Finish(QGridLayout* grid) {
    grid->setRowStretch(grid->rowCount(), 1);
}

// Shorthand for std::string to QString, used by setSettings.
QString Q(const std::string& text) {
    return gui::toQt(text);
}

// Shorthand for a field's text as std::string, used by form().
std::string S(const QLineEdit* field) {
    return gui::fromQt(field->text());
}

}  // namespace

TwDietDetails::TwDietDetails(gui::DialogService& dialogs, platform::AppSettingsStore* store, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_store(store) {
    setObjectName("wDietDetails");
    setWindowTitle("Personalize your Diet Goals");
    tabs = Named(new QTabWidget(this), "pgGoals");
    // Each Page call below sets this pointer, so every block adds its widgets to the page it just
    // made.
    QGridLayout* grid = nullptr;

    // General: calories, meals, saturated fat, fiber, cholesterol.
    QWidget* general = Page(tabs, "General", grid);
    cbCalories =
        Named(new QCheckBox("Calories:  Daily value calculated by Zelko!  -->", general), "cbCalories");
    // rbCal1 has no text of its own. Its caption is the checkbox text in column 0 that ends in
    // "-->".
    rbCal1 = Named(new QRadioButton(general), "rbCal1");
    rbCal2 = Named(new QRadioButton("Use my own # of calories -->", general), "rbCal2");
    edCalories = Number(general, "edCalories");
    // The group makes the two calorie radios exclusive. setSettings relies on rbCal1->group()
    // being this group.
    auto* calorieChoice = new QButtonGroup(general);
    calorieChoice->addButton(rbCal1);
    calorieChoice->addButton(rbCal2);
    grid->addWidget(cbCalories, 0, 0);
    grid->addWidget(rbCal1, 0, 1);
    // rbCal2 sits right-aligned in column 0, so its "-->" points at the calorie field in column 1.
    grid->addWidget(rbCal2, 1, 0, Qt::AlignRight);
    grid->addWidget(NumberWith(edCalories, "calories", general), 1, 1, 1, 2);

    cbMeals = Named(new QCheckBox("Ensure percent of calories per meal:", general), "cbMeals");
    grid->addWidget(cbMeals, 2, 0, 1, 3);
    auto* meals = new QWidget(general);
    auto* mealRow = new QHBoxLayout(meals);
    mealRow->setContentsMargins(20, 0, 0, 0);
    // kMeals, kMealFields and edMeals line up by index. Entry i gets its caption, object name and
    // field from the same position, so all three must stay the same length (5).
    static constexpr std::array<const char*, 5> kMeals = {"Brkfst.", "Lunch", "Dinner", "Snack1", "Snack2"};
    static constexpr std::array<const char*, 5> kMealFields = {"edMealBr", "edMealLu", "edMealDi", "edMealS1",
                                                               "edMealS2"};
    for (std::size_t i = 0; i < kMeals.size(); ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(kMeals[i], meals));
        edMeals[i] = Number(meals, kMealFields[i]);
        // Overrides the 56-pixel width set by Number, so five meal boxes fit on one row.
        edMeals[i]->setFixedWidth(40);
        column->addWidget(edMeals[i]);
        mealRow->addLayout(column);
    }
    mealRow->addWidget(new QLabel("%", meals), 0, Qt::AlignBottom);
    mealRow->addStretch(1);
    grid->addWidget(meals, 3, 0, 1, 3);

    cbSatFat = Named(new QCheckBox("Ensure Saturated fat is less than:", general), "cbSatFat");
    edSatFat = Number(general, "edSatFat");
    grid->addWidget(cbSatFat, 4, 0);
    grid->addWidget(NumberWith(edSatFat, "% of calories", general), 4, 1, 1, 2);
    cbFiber = Named(new QCheckBox("Ensure Daily Fiber Intake of:", general), "cbFiber");
    edFiber = Number(general, "edFiber");
    grid->addWidget(cbFiber, 5, 0);
    grid->addWidget(NumberWith(edFiber, "grams", general), 5, 1, 1, 2);
    cbCholesterol = Named(new QCheckBox("Daily Cholesterol Intake of less than:", general), "cbCholesterol");
    edCholesterol = Number(general, "edCholesterol");
    grid->addWidget(cbCholesterol, 6, 0);
    grid->addWidget(NumberWith(edCholesterol, "mg", general), 6, 1, 1, 2);
    Finish(grid);

    // Points.
    QWidget* points = Page(tabs, "Points", grid);
    cbPoints = Named(new QCheckBox("Rate me by food points:         Based on my metabolism -->", points),
                     "cbPoints");
    rbPoints1 = Named(new QRadioButton(points), "rbPoints1");
    rbPoints2 = Named(new QRadioButton("Use my own # of points -->", points), "rbPoints2");
    edPoints = Number(points, "edPoints");
    auto* pointsChoice = new QButtonGroup(points);
    pointsChoice->addButton(rbPoints1);
    pointsChoice->addButton(rbPoints2);
    grid->addWidget(cbPoints, 0, 0);
    grid->addWidget(rbPoints1, 0, 1);
    grid->addWidget(rbPoints2, 1, 0, Qt::AlignRight);
    grid->addWidget(NumberWith(edPoints, "points per day", points), 1, 1, 1, 2);
    Finish(grid);

    // Fat/Carb/Prot: by percent of calories and by grams.
    QWidget* parts = Page(tabs, "Fat/Carb/Prot", grid);
    // Builds one indented row of Fat, Carbs and Prot fields, each followed by the unit. The fields
    // are written through the reference parameters, so the calling line sets the member pointers.
    // names must hold three object names, in the order fat, carbs, prot.
    const auto threeFields = [parts, grid](int row, QLineEdit*& fat, QLineEdit*& carb, QLineEdit*& prot,
                                           const char* names[3], const QString& unit) {
        auto* box = new QWidget(parts);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(20, 0, 0, 0);
        fat = Number(box, names[0]);
        carb = Number(box, names[1]);
        prot = Number(box, names[2]);
        // The pairs hold copies of the field pointers, which were just assigned above, so the
        // order of the statements matters.
        for (auto [caption, field] :
             {std::pair{"Fat", fat}, std::pair{"Carbs", carb}, std::pair{"Prot", prot}}) {
            line->addWidget(new QLabel(caption, box));
            line->addWidget(field);
            line->addWidget(new QLabel(unit, box));
        }
        line->addStretch(1);
        grid->addWidget(box, row, 0, 1, 3);
    };
    cbCalBreak = Named(new QCheckBox("Calories by Percent:", parts), "cbCalBreak");
    grid->addWidget(cbCalBreak, 0, 0, 1, 3);
    const char* percentNames[3] = {"edCalFat", "edCalCarb", "edCalProt"};
    threeFields(1, edCalFat, edCalCarb, edCalProt, percentNames, "%");
    cbGramDiet = Named(new QCheckBox("Calories by Gram:", parts), "cbGramDiet");
    grid->addWidget(cbGramDiet, 2, 0, 1, 3);
    const char* gramNames[3] = {"edGramFat", "edGramCarb", "edGramProt"};
    threeFields(3, edGramFat, edGramCarb, edGramProt, gramNames, "g");
    Finish(grid);

    // Vitamins and Minerals.
    QWidget* vitamins = Page(tabs, "Vitamins and Minerals", grid);
    cbUsrda = Named(new QCheckBox("Ensure that USRDA is met for vitamins and minerals", vitamins), "cbUsrda");
    grid->addWidget(cbUsrda, 0, 0, 1, 3);
    cbSodium = Named(new QCheckBox("Keep Sodium intake under:", vitamins), "cbSodium");
    edSodium = Number(vitamins, "edSodium");
    grid->addWidget(cbSodium, 1, 0);
    grid->addWidget(NumberWith(edSodium, "mg", vitamins), 1, 1, 1, 2);
    Finish(grid);

    // Exercise.
    QWidget* exercise = Page(tabs, "Exercise", grid);
    cbExercise =
        Named(new QCheckBox("Exercise following the Exercise Program on the Diet Goals tab.", exercise),
              "cbExercise");
    grid->addWidget(cbExercise, 0, 0, 1, 3);
    Finish(grid);

    // This is set only in the constructor, never in setSettings, so reopening a kept window shows
    // the tab the user left it on.
    tabs->setCurrentIndex(kTabFatCarbProt);

    btSave = Named(new QPushButton("Save Settings", this), "btSave");
    btCancel = Named(new QPushButton("Cancel", this), "btCancel");
    // Makes Enter trigger Save Settings rather than Cancel.
    btSave->setDefault(true);
    connect(btSave, &QPushButton::clicked, this, &TwDietDetails::SaveSettingsClick);
    // Cancel skips validation and leaves m_settings as setSettings gave it. Both buttons end in
    // done().
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btSave);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // The object name is set at the top of the constructor before this call; the header says the
    // placement is kept under "wDietDetails".
    if (m_store != nullptr) gui::RestoreWindowPlacement(*m_store, *this);
}

// Keeps its own copy of the settings, which SaveSettingsClick later overwrites through
// CopyGoalForm. The controls are then filled from the flat GoalForm view of that copy.
void TwDietDetails::setSettings(const GoalSettings& settings) {
    m_settings = settings;
    const GoalForm f = GoalFormFrom(settings);
    cbCalories->setChecked(f.calin);
    rbCal1->setChecked(f.zelkCalories);
    rbCal2->setChecked(f.ownCalories);
    // Neither radio on is a state of its own: the group would otherwise keep the last choice.
    if (!f.zelkCalories && !f.ownCalories) {
        // An exclusive QButtonGroup will not let its checked button be unchecked. Exclusivity is
        // lifted for the two setChecked(false) calls and then restored.
        rbCal1->group()->setExclusive(false);
        rbCal1->setChecked(false);
        rbCal2->setChecked(false);
        rbCal1->group()->setExclusive(true);
    }
    edCalories->setText(Q(f.caloverideval));
    cbMeals->setChecked(f.calmeals);
    // Meal i of the form goes to edMeals[i], in the Brkfst., Lunch, Dinner, Snack1, Snack2 order.
    for (std::size_t i = 0; i < edMeals.size(); ++i) edMeals[i]->setText(Q(f.meals[i]));
    cbSatFat->setChecked(f.satfat);
    edSatFat->setText(Q(f.satfatValue));
    cbFiber->setChecked(f.fiber);
    edFiber->setText(Q(f.fiberValue));
    cbCholesterol->setChecked(f.cholesterol);
    edCholesterol->setText(Q(f.cholValue));
    cbPoints->setChecked(f.points);
    rbPoints1->setChecked(f.normPoints);
    rbPoints2->setChecked(f.ownPoints);
    // Clears both points radios the same way as the calorie pair above.
    if (!f.normPoints && !f.ownPoints) {
        rbPoints1->group()->setExclusive(false);
        rbPoints1->setChecked(false);
        rbPoints2->setChecked(false);
        rbPoints1->group()->setExclusive(true);
    }
    edPoints->setText(Q(f.pointsValue));
    cbCalBreak->setChecked(f.calbreak);
    edCalFat->setText(Q(f.calfat));
    edCalCarb->setText(Q(f.calcarb));
    edCalProt->setText(Q(f.calprot));
    cbGramDiet->setChecked(f.gramdiet);
    edGramFat->setText(Q(f.gramfat));
    edGramCarb->setText(Q(f.gramcarb));
    edGramProt->setText(Q(f.gramprot));
    cbUsrda->setChecked(f.usrda);
    cbSodium->setChecked(f.sodium);
    edSodium->setText(Q(f.sodiumValue));
    cbExercise->setChecked(f.exercise);
}

// The reverse of setSettings, field by field. The boxes are copied as typed, with no trimming or
// parsing, and the radios report their own state even when both are off.
GoalForm TwDietDetails::form() const {
    GoalForm f;
    f.calin = cbCalories->isChecked();
    f.zelkCalories = rbCal1->isChecked();
    f.ownCalories = rbCal2->isChecked();
    f.caloverideval = S(edCalories);
    f.calmeals = cbMeals->isChecked();
    for (std::size_t i = 0; i < edMeals.size(); ++i) f.meals[i] = S(edMeals[i]);
    f.satfat = cbSatFat->isChecked();
    f.satfatValue = S(edSatFat);
    f.fiber = cbFiber->isChecked();
    f.fiberValue = S(edFiber);
    f.cholesterol = cbCholesterol->isChecked();
    f.cholValue = S(edCholesterol);
    f.points = cbPoints->isChecked();
    f.normPoints = rbPoints1->isChecked();
    f.ownPoints = rbPoints2->isChecked();
    f.pointsValue = S(edPoints);
    f.calbreak = cbCalBreak->isChecked();
    f.calfat = S(edCalFat);
    f.calcarb = S(edCalCarb);
    f.calprot = S(edCalProt);
    f.gramdiet = cbGramDiet->isChecked();
    f.gramfat = S(edGramFat);
    f.gramcarb = S(edGramCarb);
    f.gramprot = S(edGramProt);
    f.usrda = cbUsrda->isChecked();
    f.sodium = cbSodium->isChecked();
    f.sodiumValue = S(edSodium);
    f.exercise = cbExercise->isChecked();
    return f;
}

void TwDietDetails::SaveSettingsClick() {
    // The wait cursor is held in an optional so it can be dropped early. It is reset before the
    // warning box and before accept(), so the user never sees a busy cursor over the message or
    // the closing window.
    std::optional<gui::WaitCursor> wait(std::in_place);
    const GoalForm f = form();
    // An empty string means every check passed. Otherwise it holds all the failure texts, which
    // are shown together in one warning.
    const std::string messages = ValidateGoalForm(f);
    if (!messages.empty()) {
        wait.reset();
        m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(messages));
        return;
    }
    // This runs only when the form is valid. After a failed save, m_settings is unchanged and the
    // dialog stays open for corrections.
    CopyGoalForm(f, m_settings);
    wait.reset();
    accept();
}

// Save, Cancel, Esc and the close box all end in QDialog::done, so the window's placement is
// stored whichever way it closes.
void TwDietDetails::done(int result) {
    if (m_store != nullptr) gui::SaveWindowPlacement(*m_store, *this);
    QDialog::done(result);
}

}  // namespace zelko::diet::ui
