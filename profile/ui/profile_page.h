// The Personal Profile page (tsProfile): the user's personal data and weight goal. It only
// holds the controls; the main window binds them to the loaded profile and runs the
// calculations when they change.
#pragma once

#include <QWidget>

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
};

}  // namespace zelko::profile::ui
