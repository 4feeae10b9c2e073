// The Diet Plan page (tsDietGoals): the diet plan, the metabolism with BMI and body fat, how
// the plan works out in calories, and the way to the nutrient profile. Controls only; the main
// window fills them from the calculations.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace zelko::gui {
class ClickLabel;
}

namespace zelko::diet::ui {

class PlanPage final : public QWidget {
    Q_OBJECT
  public:
    explicit PlanPage(QWidget* parent = nullptr);

    QGroupBox* gbPlan;
    QLabel* lbDietType;        // "Calorie Counting"
    QLabel* lbCalorieCaption;  // "Calories per day"
    QLabel* lbPlanFigure;      // the main figure
    QLabel* lbTargetDesc;      // "(target weight:  150 pounds)"
    QLabel* lbCurrentWeight;   // the weight as typed on the profile page

    QGroupBox* gbMetabolism;
    QLabel* lbMetabolism;
    gui::ClickLabel* lbBMICaption;  // "BMI"
    QLabel* lbBMI;
    QLabel* lbBMIRange;
    gui::ClickLabel* lbBodyFatCaption;  // "body fat"
    QLabel* lbBodyFat;
    QLabel* lbBodyFatRange;

    QGroupBox* gbHow;
    QLabel* lbCalIn;
    QLabel* lbCalInCaption;
    QLabel* lbMetabUsed;
    QLabel* lbExerciseUsed;
    QLabel* lbTotalUsed;
    QLabel* lbNet;
    QLabel* lbEquivalentCaption;  // "Equivalent pounds per week:"
    QLabel* lbPlanWeekly;

    QGroupBox* gbNutrients;
    QPushButton* cbNutrientProfile;
};

}  // namespace zelko::diet::ui
