// The exercise list (TwExercise, wExercise, "Add Exercise"): the basic list of activities scaled
// to the user's weight, and the user's favourite exercises, from which the chosen activity goes
// into the daily exercise grid. Created on first use and kept; the basic list is rebuilt with
// the weight at every opening.
#pragma once

#include <QWidget>
#include <vector>

#include "catalogue/exercise_list.h"

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;

namespace zelko::datasets {
class TTzDbf;
}
namespace zelko::platform {
class AppSettingsStore;
}
namespace zelko::gui {
class DialogService;
class StringGrid;
}  // namespace zelko::gui

namespace zelko::catalogue::ui {

class TwExercise final : public QWidget {
    Q_OBJECT
  public:
    TwExercise(gui::DialogService& dialogs, platform::AppSettingsStore* store, QWidget* parent = nullptr);

    // Opening: the window told of changes (the main window), the favourites table, the daily
    // exercise grid filled (activity in column 0, calories per hour in column 1; its first
    // row may be a heading row), and the user's weight (kilograms when metric).
    void Open(QObject* mainWindow, datasets::TTzDbf& exercises, QTableWidget& destination, double weight,
              bool metric);

    QComboBox* cbList = nullptr;  // "Basic List", "Favorites"
    gui::StringGrid* ExerciseGrid = nullptr;
    QLabel* lbNoFavorites = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btClose = nullptr;
    QMenu* pmFavorites = nullptr;
    QAction* Delete1 = nullptr;

    // What the controls do, callable by tests as the user's actions are.
    void AddClick();
    void DeleteClick();
    void FillBasicList();
    void FillFavorites();
    bool showsFavorites() const;

  protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ListChanged();

    gui::DialogService& m_dialogs;
    platform::AppSettingsStore* m_store;
    QObject* m_main = nullptr;
    datasets::TTzDbf* m_exercises = nullptr;
    QTableWidget* m_destination = nullptr;
    double m_weight = 0;
    bool m_metric = false;
    std::vector<FavoriteExercise> m_favorites;
    bool m_placementRestored = false;
};

// Finds the exercise list of this main window, creating it on first use.
TwExercise& ExerciseList(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store);

// What the "Ex. List" button and Tools "&Exercise Database" do: open the list and show it in front.
TwExercise& ShowExerciseList(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store,
                             datasets::TTzDbf& exercises, QTableWidget& destination, double weight, bool metric);

}  // namespace zelko::catalogue::ui
