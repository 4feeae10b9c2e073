// The exercise list window.
#include "catalogue/ui/ex_sel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogue/ui/engine_guard.h"
#include "datasets/UTzFDS.h"
#include "gui/dialogs.h"
#include "gui/named.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "gui/widget_placement.h"
#include "gui/window_messages.h"
#include "recipes/number_readers.h"

namespace zelko::catalogue::ui {

// The object name "wExercise" is what ExerciseList searches for. The grid has a fixed heading row,
// takes no typing and selects one whole row at a time.
TwExercise::TwExercise(gui::DialogService& dialogs, platform::AppSettingsStore* store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_store(store) {
    setObjectName("wExercise");
    setWindowTitle("Add Exercise");
    resize(360, 420);

    cbList = gui::Named(new QComboBox, "cbList");
    cbList->addItems({"Basic List", "Favorites"});
    ExerciseGrid = gui::Named(new gui::StringGrid(2, 1), "ExerciseGrid");
    ExerciseGrid->setFixedRows(1);
    ExerciseGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExerciseGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExerciseGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ExerciseGrid->setColWidth(0, 200);
    ExerciseGrid->setColWidth(1, 80);
    ExerciseGrid->setCell(0, 0, "Activity");
    ExerciseGrid->setCell(1, 0, "Cal./Hour");
    ExerciseGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QStringList lines;
    // The no-favourites text is joined line by line and shown in place of the grid while the
    // favourites list is empty.
    for (std::string_view line : kNoFavoriteExercisesLines) lines << gui::toQt(line);
    lbNoFavorites = gui::Named(new QLabel(lines.join("\n")), "lbNoFavorites");
    lbNoFavorites->hide();
    btAdd = gui::Named(new QPushButton("Add Exercise"), "btAdd");
    btClose = gui::Named(new QPushButton("Close"), "btClose");
    pmFavorites = gui::Named(new QMenu(this), "pmFavorites");
    Delete1 = gui::Named(pmFavorites->addAction("&Delete"), "Delete1");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btAdd);
    buttons->addStretch(1);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbList);
    layout->addWidget(ExerciseGrid, 1);
    layout->addWidget(lbNoFavorites, 1);
    layout->addLayout(buttons);

    connect(cbList, &QComboBox::currentIndexChanged, this, &TwExercise::ListChanged);
    connect(btAdd, &QPushButton::clicked, this, &TwExercise::AddClick);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    // A double-click on the heading row does nothing; on an activity row it adds that activity and
    // closes the window.
    connect(ExerciseGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < ExerciseGrid->fixedRows()) return;
        AddClick();
        close();
    });
    // The Delete menu pops up only over the favourites list, so DeleteClick is not offered for the
    // basic list.
    connect(ExerciseGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (showsFavorites()) pmFavorites->popup(ExerciseGrid->viewport()->mapToGlobal(at));
    });
    connect(Delete1, &QAction::triggered, this, &TwExercise::DeleteClick);
}

// The destinations and the weight are replaced at every opening, but the saved position is
// restored only at the first opening that has a store. The basic list is then always rebuilt with
// the new weight.
void TwExercise::Open(QObject* mainWindow, datasets::TTzDbf& exercises, QTableWidget& destination, double weight,
                      bool metric) {
    m_main = mainWindow;
    m_exercises = &exercises;
    m_destination = &destination;
    m_weight = weight;
    m_metric = metric;
    if (!m_placementRestored && m_store) {
        m_placementRestored = true;
        gui::RestoreWindowPosition(*m_store, *this);
    }
    FillBasicList();
}

// Combo index 1 is "Favorites".
bool TwExercise::showsFavorites() const { return cbList->currentIndex() == 1; }

void TwExercise::ListChanged() {
    if (showsFavorites()) {
        FillFavorites();
    } else {
        FillBasicList();
    }
}

// The combo is set with its signals blocked, so ListChanged does not run and fill the list a
// second time. Data rows start at row 1, under the heading. The first activity is selected so that
// Add has a row to take.
void TwExercise::FillBasicList() {
    {
        const QSignalBlocker quiet(cbList);
        cbList->setCurrentIndex(0);
    }
    const std::vector<Exercise> list = BasicExerciseList(m_weight, m_metric);
    ExerciseGrid->setRowCount(1 + static_cast<int>(list.size()));
    for (int r = 0; r < static_cast<int>(list.size()); ++r) {
        ExerciseGrid->setCell(0, r + 1, gui::toQt(list[static_cast<std::size_t>(r)].activity));
        ExerciseGrid->setCell(1, r + 1, QString::number(list[static_cast<std::size_t>(r)].calories));
    }
    ExerciseGrid->show();
    lbNoFavorites->hide();
    btAdd->show();
    ExerciseGrid->setCurrentCell(1, 0);
}

// Like FillBasicList, this sets the combo to index 1, so any call, including one from a
// favourites-changed message, switches the window to the favourites list.
void TwExercise::FillFavorites() {
    {
        const QSignalBlocker quiet(cbList);
        cbList->setCurrentIndex(1);
    }
    // The list is cleared first, so a failed load, whose message goes through the dialogs, shows
    // an empty list with the no-favourites label.
    m_favorites.clear();
    if (m_exercises) Guarded([&] { m_favorites = LoadFavoriteExercises(*m_exercises); }, &m_dialogs);
    ExerciseGrid->setRowCount(1 + static_cast<int>(m_favorites.size()));
    for (int r = 0; r < static_cast<int>(m_favorites.size()); ++r) {
        ExerciseGrid->setCell(0, r + 1, gui::toQt(m_favorites[static_cast<std::size_t>(r)].activity));
        ExerciseGrid->setCell(1, r + 1, QString::number(m_favorites[static_cast<std::size_t>(r)].calories));
    }
    // With no favourites, the grid and Add are hidden and the label is shown; AddClick checks
    // isHidden, so it does nothing then.
    const bool any = !m_favorites.empty();
    ExerciseGrid->setVisible(any);
    btAdd->setVisible(any);
    lbNoFavorites->setVisible(!any);
    if (any) ExerciseGrid->setCurrentCell(1, 0);
}

// Nothing happens without a destination, with the grid hidden or on the heading row. The calories
// are read back from the cell text with WholeValue.
void TwExercise::AddClick() {
    const int row = ExerciseGrid->currentRow();
    if (!m_destination || ExerciseGrid->isHidden() || row < ExerciseGrid->fixedRows()) return;
    // The main window is asked to show the exercise tab before the row is written and is told of
    // the change afterwards.
    gui::SendWindowMessage(m_main, gui::MSG_SHOW_LOG_TAB, gui::kExerciseTabParam);
    const QString activity = ExerciseGrid->cell(0, row);
    const int calories = recipes::WholeValue(gui::fromQt(ExerciseGrid->cell(1, row)));
    // The grid is filled, not typed into: its cell rules do not run.
    const QSignalBlocker quiet(m_destination);
    // A StringGrid destination keeps its fixed rows and is written through setCell. A plain
    // QTableWidget is taken to have no heading and gets new items.
    auto* grid = qobject_cast<gui::StringGrid*>(m_destination);
    const int fixed = grid ? grid->fixedRows() : 0;
    std::vector<std::string> activities;
    for (int r = fixed; r < m_destination->rowCount(); ++r) {
        const QTableWidgetItem* cell = m_destination->item(r, 0);
        activities.push_back(cell ? gui::fromQt(cell->text()) : std::string());
    }
    // ExerciseGridRow picks an index among the destination's activities, counted from the first
    // data row. For example, with one heading row, an index of 2 gives target row 3, and a
    // destination of 3 rows grows to 4.
    const int target = fixed + static_cast<int>(ExerciseGridRow(activities));
    if (target >= m_destination->rowCount()) m_destination->setRowCount(target + 1);
    if (grid) {
        grid->setCell(0, target, activity);
        grid->setCell(1, target, QString::number(calories));
    } else {
        m_destination->setItem(target, 0, new QTableWidgetItem(activity));
        m_destination->setItem(target, 1, new QTableWidgetItem(QString::number(calories)));
    }
    gui::SendWindowMessage(m_main, gui::MSG_LOG_CHANGED, gui::kExerciseTabParam);
}

// Works only on the favourites list. The index is the grid row less the heading rows, and a row
// beyond m_favorites is ignored.
void TwExercise::DeleteClick() {
    const int row = ExerciseGrid->currentRow();
    if (!showsFavorites() || !m_exercises || row < ExerciseGrid->fixedRows()) return;
    const std::size_t index = static_cast<std::size_t>(row - ExerciseGrid->fixedRows());
    if (index >= m_favorites.size()) return;
    // A copy is taken because FillFavorites below replaces m_favorites.
    const FavoriteExercise favorite = m_favorites[index];
    if (m_dialogs.ask(gui::MessageKind::Warning, gui::toQt(DeleteExerciseQuestion(favorite.activity)),
                      gui::Buttons::YesNo) != gui::Answer::Yes) {
        return;
    }
    // The row's own number names the favourite, whatever rows the table holds besides.
    bool deleted = false;
    Guarded([&] { deleted = DeleteFavoriteExercise(*m_exercises, favorite.id); }, &m_dialogs);
    // The warning also follows an engine failure: Guarded leaves deleted false after showing the
    // engine's own message.
    if (!deleted) {
        m_dialogs.showMessage(gui::MessageKind::Warning,
                              "The favourite could not be deleted: it is gone already, or another window or "
                              "program is changing the list. Please try again in a moment.");
    }
    // The list is rebuilt whether or not the delete succeeded. The selection moves up one row when
    // that row holds data, so deleting row 3 selects row 2; deleting row 1 keeps the first row
    // that FillFavorites selects.
    FillFavorites();
    if (row - 1 >= ExerciseGrid->fixedRows() && row - 1 < ExerciseGrid->rowCount()) ExerciseGrid->setCurrentCell(row - 1, 0);
}

// Window messages other than MSG_FAVORITES_CHANGED are dropped here and are not passed on to
// QWidget.
void TwExercise::customEvent(QEvent* event) {
    if (event->type() != gui::WindowMessageEvent::eventType()) return QWidget::customEvent(event);
    if (static_cast<gui::WindowMessageEvent*>(event)->message() != gui::MSG_FAVORITES_CHANGED) return;
    FillFavorites();
    event->accept();
}

void TwExercise::closeEvent(QCloseEvent* event) {
    if (m_store) gui::SaveWindowPlacement(*m_store, *this);
    QWidget::closeEvent(event);
}

// There is one list per main window: a direct child named "wExercise" is reused, and otherwise a
// new window is made with the main window as parent. With no main window, each call creates a new
// window.
TwExercise& ExerciseList(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store) {
    if (auto* existing =
            mainWindow ? mainWindow->findChild<TwExercise*>("wExercise", Qt::FindDirectChildrenOnly) : nullptr)
        return *existing;
    return *new TwExercise(dialogs, store, mainWindow);
}

// Open runs before show, so the basic list already holds the current weight's values when the
// window appears.
TwExercise& ShowExerciseList(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store,
                             datasets::TTzDbf& exercises, QTableWidget& destination, double weight, bool metric) {
    TwExercise& window = ExerciseList(mainWindow, dialogs, store);
    window.Open(mainWindow, exercises, destination, weight, metric);
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

}  // namespace zelko::catalogue::ui
