// Daily Log Settings (TwSettings, wSettings): the number of meals, the displayed fields, the day
// totals, the kind of summary graphs and the diet goals. Works on a copy of the main window's
// record taken at every opening; Save writes the three choices into it and hands it to the main
// window with MSG_SETTINGS_APPLIED; Cancel drops it with whatever its two buttons changed.
#pragma once

#include <QDialog>
#include <functional>

#include "profile/display_options.h"
#include "profile/user_rec.h"

class QComboBox;
class QPushButton;

namespace zelko::gui {
class ClickLabel;
class DialogService;
}  // namespace zelko::gui

namespace zelko::profile::ui {

// The windows the settings window opens, supplied by its owner.
struct SettingsLinks {
    // Opens the column chooser modally on the record, notifying the given window.
    std::function<int(QObject* notify, TUserRec& record)> changeFields;
    // Opens Summary Information.
    std::function<void()> summaryInfo;
    // Opens the goal window modally on the record, without naming a tab; empty while the
    // program has none (the button is then disabled).
    std::function<void(TUserRec& record)> dietGoals;
};

class TwSettings final : public QDialog {
    Q_OBJECT
  public:
    TwSettings(gui::DialogService& dialogs, SettingsLinks links, QWidget* parent = nullptr);

    // Takes a fresh copy of the record, shows its settings and opens the window modally; Save
    // sends MSG_SETTINGS_APPLIED with the copy to mainWindow. Returns the result.
    int Execute(QObject* mainWindow, const TUserRec& record);
    // The state of one opening without showing the window (Execute does this first).
    void Load(QObject* mainWindow, const TUserRec& record);
    const TUserRec& copy() const { return m_copy; }

    QComboBox* cbMeals = nullptr;
    QPushButton* cbFields = nullptr;
    QComboBox* cbDailyTotals = nullptr;
    gui::ClickLabel* lbDailyGraphs = nullptr;
    QComboBox* cbDailySummary = nullptr;
    QPushButton* cbDietGoals = nullptr;
    QPushButton* btSave = nullptr;
    QPushButton* btCancel = nullptr;

  private:
    void SaveClick();

    gui::DialogService& m_dialogs;
    SettingsLinks m_links;
    QObject* m_main = nullptr;
    TUserRec m_copy;
};

}  // namespace zelko::profile::ui
