// The Personal Profile page (tsProfile): the user's personal data and weight goal. It only
// holds the controls; the main window binds them to the loaded profile and runs the
// calculations when they change.
#pragma once

#include <QWidget>
#include <vector>

#include "diet/profile_checks.h"
#include "diet/unit_switch.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelko::gui {
class ClickLabel;
}

namespace zelko::profile::ui {

class ProfilePage final : public QWidget {
    Q_OBJECT
  public:
    explicit ProfilePage(QWidget* parent = nullptr);

    // Refills the weekly-rate list with the items of the units and selects the index (held to
    // the list) without signalling; relabels the fields.
    void setUnits(bool metric, int weeklyIndex);
    // Shows the diet type's target caption ("Target calories per day:").
    void setTargetCaption(const QString& caption);
    // Marks the fields that have a problem (each with its message as tip) and names the first
    // one on the line under the figures; an empty list clears every mark.
    void showProblems(const std::vector<diet::FieldProblem>& problems);
    // The warning beside the calorie target ("below the safe minimum of ..."), empty for none.
    void setFloorWarning(const QString& warning);
    // The text an item shows in the open list of a choice, where it differs from the item's.
    static constexpr int kListedTextRole = Qt::UserRole + 1;
    // Notes the weekly-rate items whose rate gives a target under the safe floor: the open list
    // says so ("2 pounds (under 1,200 calories)") and shows them in red.
    void markWeeklyRates(const std::vector<bool>& belowFloor, diet::Sex sex);
    // The field that shows a checked value.
    QLineEdit* fieldOf(diet::CheckedField field) const;

  signals:
    // The units changed; equivalent is the caption of the weekly change in the new units
    // ("Equivalent pounds per week:"), which the Diet Plan page shows.
    void unitsRelabelled(const QString& equivalent);

  public:
    QGroupBox* gbPersonal;
    QGroupBox* gbGoals;
    QLineEdit* edName;
    gui::ClickLabel* lbPassword;
    QLineEdit* edPassword;
    QComboBox* edMeasure;
    QComboBox* edSex;
    QLineEdit* edAge;
    QLabel* lbHeight;
    QLabel* lbHeightHint;
    QLineEdit* edHeight;
    QLabel* lbWeight;
    QLabel* lbWeightHint;
    QLineEdit* edWeight;
    QLabel* lbWaist;
    QLabel* lbWaistHint;
    QLineEdit* edWaist;
    gui::ClickLabel* lbActivity;
    QComboBox* edActivity;
    QPushButton* cbRecalcMetab;

    QLineEdit* edTarget;
    QComboBox* edGainLose;
    QComboBox* edweekly;
    QLabel* lbWeeklyUnit;
    gui::ClickLabel* lbDietType;
    QComboBox* edDietType;
    gui::ClickLabel* lbExercise;
    QComboBox* edExercise;
    QLabel* lbTargetCaption;
    QLabel* lbCalories;    // the main figure: calories, points or carbohydrate grams a day
    QLabel* lbMetabolism;  // "You use up:"
    QLabel* lbChangeWord;  // "you will lose:" / "you will gain:"
    QLabel* lbWeeklyChange;
    QLabel* lbChangeUnit;
    QLabel* lbWeeks;
    QPushButton* cbCustomize;  // "customize diet settings..."
    QLabel* lbFloorWarning;    // beside the calorie target
    QLabel* lbProblem;         // under the figures: what is wrong with a field

    // The measured values as typed, so that switching units and back shows them again.
    diet::TypedMeasures typedMeasures;

  private:
    diet::Units m_units = diet::Units::English;
};

}  // namespace zelko::profile::ui
