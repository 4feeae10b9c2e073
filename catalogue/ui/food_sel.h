// The food selector (TwFoods, wFoods, "Food Database"): finds foods by a word search ("Search"),
// lists the foods of a group ("Browse") and keeps the user's own foods ("Add / Edit"), and adds
// the chosen foods to a meal of the day the main window shows, or to the recipe being built.
// One window at a time: created on first use, kept, and handed the open tables and a copy of the
// profile at every opening. Results go back to the owner by window messages only.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/food_adding.h"
#include "catalogue/food_search.h"
#include "catalogue/selector_columns.h"
#include "profile/user_rec.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QTableView;
class QHBoxLayout;

namespace zelko::datasets {
class TTzCDataSet;
class TTzDbf;
}  // namespace zelko::datasets

namespace zelko::platform {
class AppSettingsStore;
}

namespace zelko::gui {
class DialogService;
class StringGrid;
}  // namespace zelko::gui

namespace zelko::catalogue::ui {

class ResultModel;

// The catalogue tables the selector reads and edits; owned by the opener, open while the window
// is used.
struct FoodSelectorTables {
    datasets::TTzDbf* tabs = nullptr;
    datasets::TTzDbf* groups = nullptr;
    datasets::TTzDbf* foods = nullptr;
    datasets::TTzDbf* favorites = nullptr;
    datasets::TTzDbf* words = nullptr;
    datasets::TTzDbf* nutrients = nullptr;  // for the nutrient columns' captions; may be missing
    std::string dataFolder;                 // where "fooduse.dbf" is kept; empty: uses not counted
};

// The person and day the main window shows at this moment; person 0 while no user is loaded.
struct ShownDay {
    long person = 0;
    std::string date;  // "yyyymmdd"
    bool operator==(const ShownDay&) const = default;
};

// Where diary-mode adds go: the day table and the main window's present day and profile.
struct DiaryDestination {
    QObject* owner = nullptr;  // receives MSG_SHOW_LOG_TAB, MSG_REFRESH_LOG, MSG_LOG_CHANGED
    datasets::TTzCDataSet* day = nullptr;
    std::function<ShownDay()> shownDay;
    // The owner's profile as it is now; the changed column widths are sent back on it, so that
    // nothing else of the selector's older copy reaches the owner. Without it, the copy is sent.
    std::function<profile::TUserRec()> currentProfile;
};

// Where recipe-mode adds go: the recipe's ingredient lines and the recipe builder window.
struct RecipeDestination {
    QObject* builder = nullptr;  // receives 1026 before and 1027 after adding
    datasets::TTzCDataSet* lines = nullptr;
};

class TwFoods final : public QWidget {
    Q_OBJECT
  public:
    TwFoods(gui::DialogService& dialogs, platform::AppSettingsStore* store, QWidget* parent = nullptr);
    ~TwFoods() override;

    void SetTables(const FoodSelectorTables& tables);
    void SetProfile(const profile::TUserRec& profile);
    void SetDiary(DiaryDestination diary);
    void SetRecipe(RecipeDestination recipe);
    // Tests give the word table's key counts instead of those of the shipped table.
    void SetKeyCounts(KeyCounts counts);

    // Opening. mode "search": diary mode on the Search page; "main": diary mode on the Browse
    // page; anything else: recipe mode. startText: empty; "*" + text to put in the search box
    // without searching; or a text searched at once. target: the daily-log row (tab position + 1
    // and line) that a double-click replaces; none for 0.
    void Open(std::string_view mode, std::string_view startText, ReplaceTarget target = {});

    bool recipeMode() const { return m_recipeMode; }
    const ReplaceTarget& replaceTarget() const { return m_target; }
    // The add buttons shown on a page (0 Search, 1 Browse), meal buttons or "Recipe".
    std::vector<QPushButton*> addButtons(int page) const;

    // Controls, by the names the window's description gives them.
    QTabWidget* pcFoods = nullptr;
    QLineEdit* edSearch = nullptr;
    QPushButton* cbSearch = nullptr;
    QLabel* lbSearchNote = nullptr;  // the too-broad note while typing
    QTableView* FoodGridSearch = nullptr;
    QListWidget* lbTabs = nullptr;
    QListWidget* lbGroups = nullptr;
    QTableView* FoodGridBrowse = nullptr;
    gui::StringGrid* FavoritesGrid = nullptr;
    QMenu* pmFavorites = nullptr;
    QAction* AddFood1 = nullptr;
    QAction* DeleteFood1 = nullptr;
    QPushButton* cbClose1 = nullptr;
    QPushButton* cbClose2 = nullptr;

    ResultModel& searchModel() const { return *m_searchModel; }
    ResultModel& browseModel() const { return *m_browseModel; }

    // What the controls do, callable by tests as the user's actions are.
    void cbSearchClick();
    void lbGroupsChange();
    void AddFood1Click();
    void DeleteFood1Click();
    // Commits an edit still open in the Add / Edit grid.
    void CommitPendingEdit();

  protected:
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildSearchPage();
    QWidget* buildBrowsePage();
    QWidget* buildFavoritesPage();
    QWidget* buildButtonRow(int page);
    QTableView* makeResultGrid(ResultModel* model, const char* name);
    void BuildColumns();
    void ApplyColumns(QTableView* grid);
    void BuildButtons();
    void LoadTabs();
    void LoadGroups();
    void LoadFavorites();
    void UpdateBrowseButtons();
    void SearchWhileTyping();
    void ShowSearch(SearchResult result);
    void CopySelectedFoods(QTableView* grid, const MealButton* meal);
    std::vector<SelectedFood> SelectedRows(QTableView* grid) const;
    void FavoritesCellEdited(int col, int row);
    std::string StoredText(datasets::TTzDbf& favorites, long number, int col) const;
    void GridWidthsReleased(QTableView* grid);
    void FoodGridSearchDblClick();
    ShownDay shownDay() const;
    datasets::TTzDbf* foodUses();

    gui::DialogService& m_dialogs;
    platform::AppSettingsStore* m_store;
    FoodSelectorTables m_tables;
    std::unique_ptr<FoodSearch> m_search;
    std::unique_ptr<KeyCounts> m_keyCounts;
    std::unique_ptr<datasets::TTzDbf> m_foodUses;
    bool m_foodUsesTried = false;
    profile::TUserRec m_profile;
    DiaryDestination m_diary;
    RecipeDestination m_recipe;
    bool m_recipeMode = false;
    ReplaceTarget m_target;
    ShownDay m_targetDay;  // the day the replace target belongs to
    std::vector<TabEntry> m_tabList;
    std::vector<GroupEntry> m_groupList;
    std::vector<SelectorColumn> m_columns;
    ResultModel* m_searchModel = nullptr;
    ResultModel* m_browseModel = nullptr;
    QHBoxLayout* m_buttonRows[2] = {nullptr, nullptr};
    std::vector<QPushButton*> m_buttons[2];
    QTimer m_typingTimer;
    bool m_placementRestored = false;
};

// Finds the selector window of this main window, creating it on first use.
TwFoods& FoodSelector(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store);

// What the main window's commands do: hand the selector the tables, the day and a copy of the
// profile, open it in the mode with the start text and target, and show it in front.
TwFoods& ShowFoodSelector(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store,
                          const FoodSelectorTables& tables, DiaryDestination diary,
                          const profile::TUserRec& profile, std::string_view mode,
                          std::string_view startText = {}, ReplaceTarget target = {});

}  // namespace zelko::catalogue::ui
