// TwMain (wMain), the main window. It owns the loaded user's profile, the day shown and the
// flags for unsaved changes; its creation is the program's start-up (banner, the table steps,
// the settings store, choosing and loading the last user); its pages are Personal Profile,
// Diet Plan, Daily Log and Tools, with the tabs at the bottom; closing saves what is unsaved
// and writes the settings store. Other windows talk back to it with window messages.
#pragma once

#include <QMainWindow>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_tables.h"
#include "app/startup_steps.h"
#include "catalogue/food_adding.h"
#include "diet/compute.h"
#include "diet/goal_settings.h"
#include "platform/settings_store.h"
#include "profile/profile_state.h"

class QAction;
class QMenu;
class QTabWidget;

namespace zelko::gui {
class DialogService;
}
namespace zelko::platform {
class Clock;
}
namespace zelko::profile::ui {
class ProfilePage;
class TwDisplayOptions;
class TwSettings;
class TwSummaryInfo;
}  // namespace zelko::profile::ui
namespace zelko::diet::ui {
class PlanPage;
class TwDietDetails;
}  // namespace zelko::diet::ui
namespace zelko::diary {
class SaveJournal;
struct DaySnapshot;
struct ExerciseRow;
struct DayInputs;
}  // namespace zelko::diary
namespace zelko::diary::ui {
class DailyLogPage;
}

namespace zelko::app {

// The profile's goal and value slots as the diet plan's lists (free slots kept, so the slot
// order survives the way back).
diet::GoalSettings GoalSettingsOf(const profile::TUserRec& u);

class ChangeFoodsPicture;
using DailyLogPage = diary::ui::DailyLogPage;
class StartupBanner;
class ToolsPage;

// Commands whose windows come with other parts of the program. While a flag is off, the
// command's menu entries and buttons are present but disabled; each part switches its flag on
// when it joins.
struct Features {
    bool newUserWizard = true;   // File / New User; the wizard at the first start
    bool openUser = true;        // File / Open User; also after a refused password at start-up
    bool printing = true;       // File / Print..., Print Blank Daily Log
    bool logEditing = true;      // the Edit menu
    bool menus = false;          // menu mode, Paste from Menu, Import and Export Menu
    bool foodDatabase = true;
    bool exerciseDatabase = true;
    bool graphs = true;
    bool recipes = true;
    bool logSettings = true;  // Daily Log Settings
    bool calendar = true;
    bool dietSettings = true;  // "customize diet settings...", the goal window
    bool nutrientProfile = true;
};

// What the main window is given by the program (or by a test).
struct MainEnvironment {
    std::string dataFolder;                    // "the program's folder"
    std::optional<std::string> shippedFolder;  // where the installation's own files are
    gui::DialogService* dialogs = nullptr;     // required
    const platform::Clock* clock = nullptr;    // required
    StartupSteps steps;
    Features features;
    bool showBanner = true;
};

// The menu commands, by their captions' meaning.
struct MainActions {
    QAction* newUser = nullptr;
    QAction* openUser = nullptr;
    QAction* save = nullptr;
    QAction* print = nullptr;
    QAction* printBlank = nullptr;
    QAction* printBlankPocket = nullptr;
    QAction* importMenu = nullptr;
    QAction* exportMenu = nullptr;
    QAction* backUp = nullptr;
    QAction* restore = nullptr;
    QAction* exit = nullptr;
    std::vector<QAction*> edit;  // the Edit menu's entries, separators left out
    QAction* foodDatabase = nullptr;
    QAction* exerciseDatabase = nullptr;
    QAction* graphs = nullptr;
    QAction* vitamins = nullptr;
    QAction* menuBuilder = nullptr;
    QAction* recipes = nullptr;
    QAction* logSettings = nullptr;
    QAction* helpContents = nullptr;
    QAction* about = nullptr;
};

class TwMain final : public QMainWindow {
    Q_OBJECT
  public:
    // Main pages, in tab order.
    enum Page { kPageProfile = 0, kPageDietGoals = 1, kPageDailyLog = 2, kPageTools = 3, kPageCount = 4 };
    // The window refuses a width of 608 or less and a height below 426.
    static constexpr int kMinWidth = 609;
    static constexpr int kMinHeight = 426;

    // Creates the window and runs the start-up. The window is not shown: the program shows it
    // unless stopped() is set.
    explicit TwMain(MainEnvironment env, QWidget* parent = nullptr);
    ~TwMain() override;

    // The stop flag: start-up ended without a window to show (the user has been told why).
    bool stopped() const { return m_stopped; }
    // The status the program ends with: 0, or kFatalExitStatus after a fatal component error.
    int exitStatus() const { return m_exitStatus; }
    static constexpr int kFatalExitStatus = 3;

    const std::string& CurrentUser() const { return m_profile.CurrentUser(); }
    int PersonNumber() const { return m_profile.PersonNumber(); }
    std::chrono::year_month_day CurrentDate() const { return m_currentDate; }
    const std::string& LogMode() const { return m_logMode; }
    bool DayDirty() const { return m_dayDirty; }
    bool ProfileDirty() const { return m_profile.ProfileDirty(); }
    const profile::TUserRec& user() const { return m_profile.user(); }
    profile::ProfileState& profileState() { return m_profile; }
    // The metabolism kept by the last calculation (0 when unknown).
    int metabolism() const { return m_metabolism; }
    // The nutrient fields of the per-meal totals, in their order.
    const std::vector<std::string>& mealTotalFields() const { return m_mealTotalFields; }

    gui::DialogService& dialogs() const { return *m_env.dialogs; }
    const std::string& dataFolder() const { return m_env.dataFolder; }
    const std::optional<std::string>& shippedFolder() const { return m_env.shippedFolder; }
    // The tables the window owns; the start-up steps open them and closing closes them.
    MainTables& tables() { return m_tables; }
    platform::AppSettingsStore& settingsStore() { return m_store; }
    const Features& features() const { return m_env.features; }
    std::chrono::year_month_day today() const;

    QTabWidget* Output() const { return m_output; }
    profile::ui::ProfilePage* profilePage() const { return m_profilePage; }
    diet::ui::PlanPage* planPage() const { return m_planPage; }
    DailyLogPage* dailyLogPage() const { return m_logPage; }
    ToolsPage* toolsPage() const { return m_toolsPage; }
    const MainActions& actions() const { return m_actions; }

    // Loads a profile (a base name, a number, a file name or a path; empty: the first profile of
    // the data folder) and shows it. On failure the user is told why (unless the file is simply
    // missing) and the loaded profile stays. Returns whether the profile was loaded.
    bool LoadUser(std::string_view name);
    // Writes the settings store and the profile with the fields of the profile page, asking to
    // verify a changed password. Returns whether the profile file was written.
    bool SaveUser();
    // Saves the shown day if it has unsaved changes, then shows the given day. When the save is
    // refused the day stays shown and unsaved (the user has been told why).
    void GoDate(std::chrono::year_month_day date);
    // Writes the shown day to the diary when it has unsaved changes. False when it could not be
    // written: the user has been told why and the day stays unsaved.
    bool HardSave();
    // Leaving the meal tab: the lines its grid no longer shows leave the day table.
    void VSave();
    // Refills the current daily-log tab from the day table and recalculates.
    void FillLogTab();
    // Recomputes the day's totals, the row cells (all but the one being edited), the goal
    // checks, the meter and the summary picture.
    void Recalc();
    // The daily-log tab changed (the user, or MSG_SHOW_LOG_TAB).
    void LogTabChange(int tab);
    // The day shown, as one level of undo keeps it; Undo puts back the day before the last change.
    diary::DaySnapshot DayState();
    void TakeUndoSnapshot();
    void UndoClick();
    bool canUndo() const;
    // Edit commands of the daily log.
    void AddClick();
    void DeleteClick();
    void CopyItemClick();
    void CopyGroupClick();
    void CopyDayFoodClick();
    void CopyDayAllClick();
    void CopyToListClick();
    void PasteClick();
    // Metabolism, body fat and BMI ("Recalculate Metabolism").
    void cbRecalcMetabClick();
    // The calorie target, the weekly change and the weeks to the target.
    void cbRecalcGoalsClick();
    // The unit switch: converts the measured fields when the units choice differs from the profile's.
    void cbMeasureChange();
    // A new diet type: its captions, with presets its goals, values and summary type, then the
    // goal calculation.
    void DietTypeChange(bool presets);
    // "customize diet settings..." and a click on the goal box: the goal window; after a
    // confirmed save the goals are taken, the day marked changed, the plan recalculated and the
    // profile saved.
    void cbCustomizeClick();
    // The goal window on a record (the main one, or the settings window's copy); true when its
    // goals were saved into the record.
    bool EditGoals(profile::TUserRec& record);
    // The profile's summary type was chosen on the Daily Log page: redraw, recalculate, save.
    void SummaryTypeChange();
    // Applies the profile's display settings to the daily log.
    void ChangeDisplay();
    void setDayDirty() { m_dayDirty = true; }
    // The entry kind whose lines the food grid shows (0 when it shows none).
    int filledKind() const { return m_filledKind; }

    // The windows of the other areas. The food selector: Tools "&Food Database" (browsing), and
    // "Food List" / "&Add Food Item" from the selected daily-log row (searching, replacing a typed
    // name); the exercise list; the recipe builder; the graphs (their settings come back in the profile); the
    // calendar (the picked day is shown); the Nutrient Profile (after File/Save); File/Print by
    // the page shown, and the blank daily log.
    void FoodDatabaseClick();
    void FoodListClick();
    void ExerciseListClick();
    void RecipesClick();
    void GraphsClick();
    void CalendarClick();
    void NutrientProfileClick();
    void PrintClick();
    void PrintBlankClick();

    // Tools / Daily Log Settings: the settings window, modal, on a copy of the profile.
    void LogSettingsClick();
    // The ChangeFoods picture: the column chooser on the loaded profile itself.
    void ChangeFoodsClick();
    // MSG_SETTINGS_APPLIED: takes the record, saves the profile and reapplies the display.
    void SettingsApplied(const profile::TUserRec& rec);
    // MSG_REBUILD_COLUMNS: the food grid's columns from the profile.
    void RebuildColumns();
    // The settings windows, each created on first use and kept.
    profile::ui::TwSettings& settingsWindow();
    profile::ui::TwDisplayOptions& displayOptions();
    profile::ui::TwSummaryInfo& summaryInfo();
    ChangeFoodsPicture* changeFoods() const { return m_changeFoods; }

    // File / Save: saves and reloads the day, then saves the profile.
    void FileSaveClick();
    // File / Back Up Data...: saves what is unsaved, then writes an archive of the data folder.
    void BackUpClick();
    // File / Restore Data...: unpacks an archive into a new folder and offers to start Zelko!
    // on it (the folder in use is never overwritten).
    void RestoreClick();
    // File / Open User: choose a user and load that profile, saving the current user's day and
    // profile first; the current user stays on any failure.
    void OpenUserClick();
    // File / New User: the new-user wizard, then the user it wrote is loaded. The current user's
    // day and profile are saved first.
    void NewUserClick();
    // Help / Contents: the help pages in the desktop's browser.
    void HelpContentsClick();
    void AboutClick();
    // Opens the Quick Tips window for a tip ("password", "activity", "diettype", "exercise").
    void ShowQuickTips(std::string_view tip);
    void ShowBmiInfo();
    void ShowBodyFatInfo();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;

  private:
    // A table component met an error it cannot go on from (its table is gone): once the
    // component's call has returned, StopAfterFatalError saves what can still be saved, says what
    // failed and closes the program with kFatalExitStatus.
    void onTerminateRequest();
    void StopAfterFatalError();
    void buildMenus();
    void buildPages();
    void connectProfileFields();
    void FormCreate();
    bool chooseAndLoadUser();
    // Start-up fallbacks: Open User after the last user could not be loaded (false when still
    // nobody is loaded), and the wizard when no user could be chosen.
    bool StartupOpenUser();
    void StartupNewUser();
    // Saves the day and the profile when either has unsaved changes; false when the profile
    // could not be saved (the user has been told why), and then nobody else is loaded.
    bool SaveBeforeSwitch();
    void onPageChanged(int index);
    void OutputChange(int index);
    void updateCommandStates();
    void ShowProfile();
    void showDate();
    void setupExerciseGrid();
    diet::ProfileFields readFields() const;
    diet::PlanSwitches planSwitches() const;
    bool fieldEventsOff() const;
    void onProfileFieldEdited();
    void onWeightEdited();
    void onSexChanged();
    void onGoalFieldEdited();
    void onDietTypeChanged();
    void ApplyDietTypePreset(int style);
    void writeSettings(const std::vector<std::pair<std::string, std::string>>& values);
    void reportStoreFailure(const platform::IoResult& result);
    void selectLogTab(std::intptr_t param);
    void connectLogSettings();
    void connectToolWindows();
    void showFoodSelector(std::string_view mode, std::string_view startText, catalogue::ReplaceTarget target);
    // Rows were copied into the favourites: the open food selector or exercise list reloads them.
    void tellListWindows();
    // ChangeFoods shows and hides with the day totals.
    void updateChangeFoods();
    // The daily log: its signals, the grids' cell edits, the tab captions of the Edit commands.
    void connectDailyLog();
    void onFoodCellEdited(int col, int row);
    void onExerciseCellEdited(int col, int row);
    void onPersonalEdited();
    void onFoodColumnResized(int col, int width);
    void onExerciseColumnResized(int col, int width);
    void renameEditCommands();
    void showLogMenu(QWidget* grid, const QPoint& pos);
    void loadDayIntoPage(std::chrono::year_month_day date);
    void clearDayPage();
    diary::DayInputs dayInputs();
    std::vector<diary::ExerciseRow> exerciseRows() const;
    void setExerciseRows(const std::vector<diary::ExerciseRow>& rows);
    void setPersonalField(QWidget* field, const QString& text);
    // Food lines of the grid for the subindex in column 0 (0 for a new row).
    int rowSubindex(int row) const;
    void writeFoodRow(int row);
    std::string dayDateText() const;
    void endDayChange();

    MainEnvironment m_env;
    MainTables m_tables;
    platform::AppSettingsStore m_store;
    profile::ProfileState m_profile;
    std::string m_logMode = "normal";
    std::chrono::year_month_day m_currentDate{};
    bool m_dayDirty = false;
    bool m_stopped = false;
    bool m_fatalStop = false;  // a fatal component error is closing the program
    int m_exitStatus = 0;
    std::string m_fatalError;  // the engine's text of that error
    bool m_storeFailureShown = false;
    int m_showing = 0;  // > 0 while fields are filled by the program, not typed
    int m_metabolism = 0;
    std::vector<std::string> m_mealTotalFields;
    std::unique_ptr<diary::SaveJournal> m_journal;
    std::unique_ptr<diary::DaySnapshot> m_undo;       // the day before the last change
    std::unique_ptr<diary::DaySnapshot> m_lastState;  // the day after it
    bool m_personalEditing = false;                   // a personal field is being typed into
    std::vector<int> m_gridSubs;                      // subindexes the food grid has shown
    int m_filledKind = 0;     // the kind the food grid holds; VSave leaves it
    int m_editingCol = -1;    // the cell being edited keeps its text on Recalc
    int m_editingRow = -1;
    int m_fillingLog = 0;     // > 0 while the program fills the daily log
    QAction* m_undoAction = nullptr;

    QTabWidget* m_output = nullptr;
    profile::ui::ProfilePage* m_profilePage = nullptr;
    diet::ui::PlanPage* m_planPage = nullptr;
    diet::ui::TwDietDetails* m_dietDetails = nullptr;
    DailyLogPage* m_logPage = nullptr;
    ToolsPage* m_toolsPage = nullptr;
    MainActions m_actions;
    StartupBanner* m_banner = nullptr;
    profile::ui::TwSettings* m_settings = nullptr;
    profile::ui::TwDisplayOptions* m_displayOptions = nullptr;
    profile::ui::TwSummaryInfo* m_summaryInfo = nullptr;
    ChangeFoodsPicture* m_changeFoods = nullptr;
};

}  // namespace zelko::app
