// TwDietDetails, "Personalize your Diet Goals": the goals of the diet plan and their values on
// five tabs. It works on a copy of the profile's goal lists; "Save Settings" checks every field,
// shows all failing checks in one box, and only when all pass copies the controls back into
// that copy and closes with OK. The caller then takes settings() into the profile.
#pragma once

#include <QDialog>
#include <array>

#include "diet/goal_form.h"
#include "diet/goal_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zelko::gui {
class DialogService;
}
namespace zelko::platform {
class AppSettingsStore;
}

namespace zelko::diet::ui {

class TwDietDetails final : public QDialog {
    Q_OBJECT
  public:
    enum Tab { kTabGeneral = 0, kTabPoints = 1, kTabFatCarbProt = 2, kTabVitamins = 3, kTabExercise = 4 };

    // The window keeps its place under "wDietDetails" in store (when given). Meant to be created
    // once and kept: it opens on "Fat/Carb/Prot" the first time, then on the tab last shown.
    TwDietDetails(gui::DialogService& dialogs, platform::AppSettingsStore* store, QWidget* parent = nullptr);

    // Shows the goals and values of a copy of the profile's lists.
    void setSettings(const GoalSettings& settings);
    // The lists with the controls copied in after a save that passed; as given before.
    const GoalSettings& settings() const { return m_settings; }
    // The controls as plain values.
    GoalForm form() const;

    // "Save Settings".
    void SaveSettingsClick();

    QTabWidget* tabs;
    QCheckBox* cbCalories;  // goal "calin"
    QRadioButton* rbCal1;   // "calzelk"
    QRadioButton* rbCal2;   // "caloveride"
    QLineEdit* edCalories;  // "caloverideval"
    QCheckBox* cbMeals;
    std::array<QLineEdit*, 5> edMeals{};  // Brkfst., Lunch, Dinner, Snack1, Snack2
    QCheckBox* cbSatFat;
    QLineEdit* edSatFat;
    QCheckBox* cbFiber;
    QLineEdit* edFiber;
    QCheckBox* cbCholesterol;
    QLineEdit* edCholesterol;
    QCheckBox* cbPoints;
    QRadioButton* rbPoints1;  // "pointsnorm"
    QRadioButton* rbPoints2;  // "pointsmanual"
    QLineEdit* edPoints;
    QCheckBox* cbCalBreak;
    QLineEdit* edCalFat;
    QLineEdit* edCalCarb;
    QLineEdit* edCalProt;
    QCheckBox* cbGramDiet;
    QLineEdit* edGramFat;
    QLineEdit* edGramCarb;
    QLineEdit* edGramProt;
    QCheckBox* cbUsrda;
    QCheckBox* cbSodium;
    QLineEdit* edSodium;
    QCheckBox* cbExercise;
    QPushButton* btSave;
    QPushButton* btCancel;

  protected:
    void done(int result) override;

  private:
    gui::DialogService& m_dialogs;
    platform::AppSettingsStore* m_store;
    GoalSettings m_settings;
};

}  // namespace zelko::diet::ui
