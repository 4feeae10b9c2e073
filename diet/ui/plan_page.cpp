// The Diet Plan page's controls.
#include "diet/ui/plan_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/click_label.h"
#include "gui/named.h"

namespace zelko::diet::ui {
namespace {

using gui::Named;

// A bold value label with no text yet. The 60-pixel minimum width keeps the columns from jumping
// as the numbers change.
QLabel* Figure(QWidget* parent, const char* name) {
    auto* label = Named(new QLabel(parent), name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setMinimumWidth(60);
    return label;
}

QLabel* Note(QWidget* parent, const char* name) {
    auto* label = Named(new QLabel(parent), name);
    QPalette p = label->palette();
    // QLabel draws its text with the WindowText role, so changing that role mutes only this
    // label's text colour.
    p.setColor(QPalette::WindowText, QColor(0x45, 0x5a, 0x64));
    label->setPalette(p);
    return label;
}

}  // namespace

PlanPage::PlanPage(QWidget* parent) : QWidget(parent) {
    // The page's object name.
    setObjectName("tsDietGoals");

    gbPlan = Named(new QGroupBox("Your Diet Plan", this), "gbPlan");
    lbDietType = Figure(gbPlan, "lbDietType");
    lbCalorieCaption = Named(new QLabel("Calories per day", gbPlan), "lbCalorieCaption");
    lbPlanFigure = Figure(gbPlan, "lbPlanFigure");
    lbTargetDesc = Note(gbPlan, "lbTargetDesc");
    lbCurrentWeight = Figure(gbPlan, "lbCurrentWeight");
    // The form layout puts each caption in the left column and its value in the right.
    auto* plan = new QFormLayout(gbPlan);
    plan->addRow("Type of diet:", lbDietType);
    auto* eatRow = new QHBoxLayout;
    eatRow->addWidget(lbPlanFigure);
    // The figure comes before its caption, so the row reads like "1800 Calories per day".
    eatRow->addWidget(lbCalorieCaption);
    eatRow->addStretch(1);
    plan->addRow("Each day, you will eat:", eatRow);
    plan->addRow("Your weight now:", lbCurrentWeight);
    // An empty caption puts the target description under the current weight, in the value column.
    plan->addRow(QString(), lbTargetDesc);

    gbMetabolism = Named(new QGroupBox("Your Metabolism", this), "gbMetabolism");
    lbMetabolism = Figure(gbMetabolism, "lbPlanMetabolism");
    // The BMI and body fat captions are gui::ClickLabel rather than QLabel. The header exposes
    // them so the owner can connect to them.
    lbBMICaption = Named(new gui::ClickLabel("BMI", gbMetabolism), "lbBMICaption");
    lbBMI = Figure(gbMetabolism, "lbBMI");
    lbBMIRange = Note(gbMetabolism, "lbBMIRange");
    lbBodyFatCaption = Named(new gui::ClickLabel("body fat", gbMetabolism), "lbBodyFatCaption");
    lbBodyFat = Figure(gbMetabolism, "lbBodyFat");
    // Undoes Figure's 60-pixel minimum, so the "%" label sits right after the number.
    lbBodyFat->setMinimumWidth(0);
    lbBodyFatRange = Note(gbMetabolism, "lbBodyFatRange");
    auto* metab = new QGridLayout(gbMetabolism);
    metab->addWidget(new QLabel("You use up:", gbMetabolism), 0, 0);
    metab->addWidget(lbMetabolism, 0, 1);
    metab->addWidget(new QLabel("calories per day, without exercise", gbMetabolism), 0, 2);
    metab->addWidget(lbBMICaption, 1, 0);
    metab->addWidget(lbBMI, 1, 1);
    metab->addWidget(lbBMIRange, 1, 2);
    auto* fatRow = new QHBoxLayout;
    // No margins, so the nested row lines up with the plain widgets in the other grid cells.
    fatRow->setContentsMargins(0, 0, 0, 0);
    fatRow->addWidget(lbBodyFat);
    fatRow->addWidget(new QLabel("%", gbMetabolism));
    fatRow->addStretch(1);
    metab->addWidget(lbBodyFatCaption, 2, 0);
    metab->addLayout(fatRow, 2, 1);
    metab->addWidget(lbBodyFatRange, 2, 2);
    // The range notes in column 2 take the spare width, so the captions and figures keep their
    // natural size.
    metab->setColumnStretch(2, 1);

    gbHow = Named(new QGroupBox("How your plan works", this), "gbHow");
    lbCalIn = Figure(gbHow, "lbCalIn");
    lbCalInCaption = Named(new QLabel("Calories per day", gbHow), "lbCalInCaption");
    lbMetabUsed = Figure(gbHow, "lbMetabUsed");
    lbExerciseUsed = Figure(gbHow, "lbExerciseUsed");
    lbTotalUsed = Figure(gbHow, "lbTotalUsed");
    lbNet = Figure(gbHow, "lbNet");
    // Left blank here; the header shows the kind of text it is given later.
    lbEquivalentCaption = Named(new QLabel(gbHow), "lbEquivalentCaption");
    lbPlanWeekly = Figure(gbHow, "lbPlanWeekly");
    auto* how = new QGridLayout(gbHow);
    int row = 0;
    // Captures row by reference and moves it down one after each call, so the order of the addRow
    // calls below sets the order of the rows. Values are right-aligned in column 1, which lines up
    // the numbers.
    auto addRow = [&](QWidget* caption, QLabel* value) {
        how->addWidget(caption, row, 0);
        how->addWidget(value, row, 1, Qt::AlignRight);
        ++row;
    };
    addRow(lbCalInCaption, lbCalIn);
    addRow(new QLabel("Calories used by your metabolism", gbHow), lbMetabUsed);
    addRow(new QLabel("Calories used by your exercise program", gbHow), lbExerciseUsed);
    addRow(new QLabel("Total calories used per day", gbHow), lbTotalUsed);
    addRow(new QLabel("Net calories per day", gbHow), lbNet);
    addRow(lbEquivalentCaption, lbPlanWeekly);
    // Nothing is placed in column 2. Stretching that empty column keeps the captions and numbers
    // packed at the left.
    how->setColumnStretch(2, 1);

    gbNutrients = Named(new QGroupBox("Your Nutrients", this), "gbNutrients");
    cbNutrientProfile = Named(new QPushButton("Nutrient Profile", gbNutrients), "cbNutrientProfile");
    auto* nutrients = new QVBoxLayout(gbNutrients);
    auto* nutrientsText = new QLabel(
        "See how the vitamins and minerals in your diary compare with the amounts recommended for you.",
        gbNutrients);
    nutrientsText->setWordWrap(true);
    nutrients->addWidget(nutrientsText);
    nutrients->addWidget(cbNutrientProfile, 0, Qt::AlignLeft);

    // Two columns of equal stretch. The trailing stretches pin each column's group boxes to the
    // top.
    auto* left = new QVBoxLayout;
    left->addWidget(gbPlan);
    left->addWidget(gbMetabolism);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(gbHow);
    right->addWidget(gbNutrients);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

}  // namespace zelko::diet::ui
