// The food selector window.
#include "catalogue/ui/food_sel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogue/food_catalogue.h"
#include "catalogue/food_numbers.h"
#include "catalogue/food_use.h"
#include "catalogue/nutrient_list.h"
#include "catalogue/ui/engine_guard.h"
#include "catalogue/ui/result_model.h"
#include "catalogue/user_foods.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "gui/dialogs.h"
#include "gui/named.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "gui/widget_placement.h"
#include "gui/window_messages.h"

namespace zelko::catalogue::ui {
namespace {

// The page numbers follow the order in which the constructor adds the tabs.
constexpr int kSearchPage = 0;
constexpr int kBrowsePage = 1;
constexpr int kFavoritesPage = 2;
// Messages to the recipe builder.
constexpr int kRecipeBeforeAdding = 1026;
constexpr int kRecipeAfterAdding = 1027;
// Sent as the parameter of MSG_LOG_CHANGED after foods are added to the day.
constexpr std::intptr_t kLogChangedByFoods = 10;
// The single-shot timer restarts at each edit, so a typing search runs 250 ms after the last
// keystroke.
constexpr int kTypingPauseMs = 250;

}  // namespace

// Both result models are children of the window.
TwFoods::TwFoods(gui::DialogService& dialogs, platform::AppSettingsStore* store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_store(store) {
    setObjectName("wFoods");
    setWindowTitle("Food Database");
    resize(760, 520);
    m_searchModel = new ResultModel(this);
    m_browseModel = new ResultModel(this);

    pcFoods = gui::Named(new QTabWidget(this), "pcFoods");
    pcFoods->addTab(buildSearchPage(), "Search");
    pcFoods->addTab(buildBrowsePage(), "Browse");
    pcFoods->addTab(buildFavoritesPage(), "Add / Edit");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcFoods);
    // Showing Browse with the first group selected re-reads that group's foods, as
    // MSG_FAVORITES_CHANGED does.
    connect(pcFoods, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == kBrowsePage && lbGroups->currentRow() == 0) lbGroupsChange();
    });

    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(kTypingPauseMs);
    connect(&m_typingTimer, &QTimer::timeout, this, &TwFoods::SearchWhileTyping);
}

TwFoods::~TwFoods() = default;

// Result grids are read-only and allow several rows to be selected. The header viewport is watched
// by eventFilter so that column resizes are caught. Each grid starts hidden until there are
// results.
QTableView* TwFoods::makeResultGrid(ResultModel* model, const char* name) {
    auto* grid = gui::Named(new QTableView, name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->viewport()->installEventFilter(this);
    grid->hide();
    // The header row disappears with the one "no matches found" row.
    connect(model, &QAbstractItemModel::modelReset, grid,
            [grid, model] { grid->horizontalHeader()->setVisible(!model->showsNoMatches()); });
    return grid;
}

QWidget* TwFoods::buildSearchPage() {
    auto* page = new QWidget;
    edSearch = gui::Named(new QLineEdit, "edSearch");
    cbSearch = gui::Named(new QPushButton("Search"), "cbSearch");
    lbSearchNote = gui::Named(new QLabel, "lbSearchNote");
    lbSearchNote->setWordWrap(true);
    FoodGridSearch = makeResultGrid(m_searchModel, "FoodGridSearch");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Search for:"));
    top->addWidget(edSearch, 1);
    top->addWidget(cbSearch);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(lbSearchNote);
    layout->addWidget(FoodGridSearch, 1);
    layout->addStretch(0);
    layout->addWidget(buildButtonRow(kSearchPage));

    connect(cbSearch, &QPushButton::clicked, this, &TwFoods::cbSearchClick);
    connect(edSearch, &QLineEdit::returnPressed, this, &TwFoods::cbSearchClick);
    // Only what the user types searches as they type; text set by the program does not.
    connect(edSearch, &QLineEdit::textEdited, this, [this] { m_typingTimer.start(); });
    connect(FoodGridSearch, &QTableView::doubleClicked, this, &TwFoods::FoodGridSearchDblClick);
    return page;
}

// Choosing a tab reloads its groups, and choosing a group reloads the grid's foods.
QWidget* TwFoods::buildBrowsePage() {
    auto* page = new QWidget;
    lbTabs = gui::Named(new QListWidget, "lbTabs");
    lbGroups = gui::Named(new QListWidget, "lbGroups");
    FoodGridBrowse = makeResultGrid(m_browseModel, "FoodGridBrowse");
    lbTabs->setMaximumWidth(170);
    lbGroups->setMaximumWidth(220);

    auto* lists = new QHBoxLayout;
    lists->addWidget(lbTabs);
    lists->addWidget(lbGroups);
    lists->addWidget(FoodGridBrowse, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists, 1);
    layout->addWidget(buildButtonRow(kBrowsePage));

    connect(lbTabs, &QListWidget::currentRowChanged, this, [this](int) { LoadGroups(); });
    connect(lbGroups, &QListWidget::itemSelectionChanged, this, &TwFoods::lbGroupsChange);
    return page;
}

// The favourites grid can be typed into; each finished cell goes to FavoritesCellEdited.
QWidget* TwFoods::buildFavoritesPage() {
    auto* page = new QWidget;
    FavoritesGrid = gui::Named(new gui::StringGrid(3, 1, page), "FavoritesGrid");
    FavoritesGrid->setFixedRows(1);
    FavoritesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FavoritesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    pmFavorites = gui::Named(new QMenu(page), "pmFavorites");
    AddFood1 = gui::Named(pmFavorites->addAction("&Add Food"), "AddFood1");
    DeleteFood1 = gui::Named(pmFavorites->addAction("&Delete Food"), "DeleteFood1");
    auto* hint = new QLabel("Right-click the list to add or delete a food of your own; type into a cell to change it.");
    hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(hint);
    layout->addWidget(FavoritesGrid, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close = gui::Named(new QPushButton("Close"), "cbClose3");
    closeRow->addWidget(close);
    layout->addLayout(closeRow);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(FavoritesGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFavorites->popup(FavoritesGrid->viewport()->mapToGlobal(at)); });
    connect(AddFood1, &QAction::triggered, this, &TwFoods::AddFood1Click);
    connect(DeleteFood1, &QAction::triggered, this, &TwFoods::DeleteFood1Click);
    connect(FavoritesGrid, &gui::StringGrid::cellEdited, this, &TwFoods::FavoritesCellEdited);
    return page;
}

// The empty layout kept in m_buttonRows[page] is filled later by BuildButtons with the meal or
// recipe buttons.
QWidget* TwFoods::buildButtonRow(int page) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Add Selected Food(s) to:"));
    m_buttonRows[page] = new QHBoxLayout;
    layout->addLayout(m_buttonRows[page]);
    layout->addStretch(1);
    auto* close = gui::Named(new QPushButton("Close"), page == kSearchPage ? "cbClose1" : "cbClose2");
    (page == kSearchPage ? cbClose1 : cbClose2) = close;
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// `same` is computed before m_tables is overwritten. FoodSearch is rebuilt only when there is none
// yet or one of its three tables changed, and only when all three are present; stored key counts
// are handed to the new search.
void TwFoods::SetTables(const FoodSelectorTables& tables) {
    const bool same = m_search && tables.foods == m_tables.foods && tables.favorites == m_tables.favorites &&
                      tables.words == m_tables.words;
    // A new data folder forgets the food-use table, so foodUses tries to open the one in the new
    // folder.
    if (tables.dataFolder != m_tables.dataFolder) {
        m_foodUses.reset();
        m_foodUsesTried = false;
    }
    m_tables = tables;
    if (!same && m_tables.foods && m_tables.favorites && m_tables.words) {
        m_search = std::make_unique<FoodSearch>(*m_tables.foods, *m_tables.favorites, *m_tables.words);
        if (m_keyCounts) m_search->SetKeyCounts(*m_keyCounts);
    }
}

// The counts are owned here so that a FoodSearch built later by SetTables can be given them too.
void TwFoods::SetKeyCounts(KeyCounts counts) {
    m_keyCounts = std::make_unique<KeyCounts>(std::move(counts));
    if (m_search) m_search->SetKeyCounts(*m_keyCounts);
}

void TwFoods::SetProfile(const profile::TUserRec& profile) { m_profile = profile; }
void TwFoods::SetDiary(DiaryDestination diary) { m_diary = std::move(diary); }
void TwFoods::SetRecipe(RecipeDestination recipe) { m_recipe = recipe; }

// Without a callback, the day is a default ShownDay, whose person is taken as not above 0 by the
// checks below.
ShownDay TwFoods::shownDay() const { return m_diary.shownDay ? m_diary.shownDay() : ShownDay{}; }

// Opening is tried once per data folder. A failure is silent (Guarded gets no dialogs) and returns
// null until the folder changes.
datasets::TTzDbf* TwFoods::foodUses() {
    if (!m_foodUsesTried && !m_tables.dataFolder.empty()) {
        m_foodUsesTried = true;
        auto table = datasets::tables::MakeFoodUseTable(m_tables.dataFolder);
        // Counting uses only orders the search; a table that will not open leaves it unordered.
        if (Guarded([&] { table->open(); }) && table->active()) m_foodUses = std::move(table);
    }
    return m_foodUses.get();
}

// Any mode other than "search" or "main" is recipe mode, and "main" opens on Browse. The day is
// remembered so that CopySelectedFoods can drop the target if the day changes.
void TwFoods::Open(std::string_view mode, std::string_view startText, ReplaceTarget target) {
    m_recipeMode = mode != "search" && mode != "main";
    m_target = target;
    m_targetDay = shownDay();
    if (!m_placementRestored && m_store) {
        m_placementRestored = true;
        gui::RestoreWindowPlacement(*m_store, *this);
    }
    BuildColumns();
    BuildButtons();
    LoadTabs();
    pcFoods->setCurrentIndex(mode == "main" ? kBrowsePage : kSearchPage);

    lbSearchNote->clear();
    // "*text" puts the text in the box without searching and clears the results. Any other
    // non-empty text searches at once. Empty text leaves the box as it was.
    if (startText.starts_with('*')) {
        edSearch->setText(gui::toQt(startText.substr(1)));
        m_searchModel->clear();
        FoodGridSearch->hide();
    } else if (!startText.empty()) {
        edSearch->setText(gui::toQt(startText));
        cbSearchClick();
    }
    LoadFavorites();
}

// Only columns with a field and no caption are named from the nutrients table, and they fall back
// to the field name if the look-up fails. Column 0 is hidden in every grid: it carries the food
// number, which LoadFavorites writes and FavoritesCellEdited reads back.
void TwFoods::BuildColumns() {
    m_columns = SelectorColumns(m_profile.DisplayList, m_profile.foodselwidth[0], m_profile.foodselwidth[1]);
    for (SelectorColumn& column : m_columns) {
        if (!column.caption.empty() || column.field.empty()) continue;
        column.caption = column.field;
        if (m_tables.nutrients) Guarded([&] { column.caption = ColumnCaption(*m_tables.nutrients, column.field); });
    }
    m_searchModel->setColumns(m_columns);
    m_browseModel->setColumns(m_columns);
    ApplyColumns(FoodGridSearch);
    ApplyColumns(FoodGridBrowse);
    FavoritesGrid->setColCount(static_cast<int>(m_columns.size()));
    for (int col = 0; col < static_cast<int>(m_columns.size()); ++col) {
        FavoritesGrid->setCell(col, 0, gui::toQt(m_columns[static_cast<std::size_t>(col)].caption));
        FavoritesGrid->setColWidth(col, m_columns[static_cast<std::size_t>(col)].width);
    }
    FavoritesGrid->setColumnHidden(0, true);
}

void TwFoods::ApplyColumns(QTableView* grid) {
    for (int col = 0; col < static_cast<int>(m_columns.size()); ++col) {
        grid->setColumnWidth(col, m_columns[static_cast<std::size_t>(col)].width);
    }
    grid->setColumnHidden(0, true);
}

// The previous buttons are deleted first. Meal buttons appear only outside recipe mode and while a
// person is shown. They are named "cbMeal<meal>_<page + 1>", so meal 2 on Browse is "cbMeal2_2".
// Each button adds from its own page's grid.
void TwFoods::BuildButtons() {
    std::vector<MealButton> meals;
    if (!m_recipeMode && shownDay().person > 0) meals = MealButtons(m_profile.dailymeals);
    for (int page : {kSearchPage, kBrowsePage}) {
        for (QPushButton* button : m_buttons[page]) delete button;
        m_buttons[page].clear();
        QTableView* grid = page == kSearchPage ? FoodGridSearch : FoodGridBrowse;
        auto add = [&](const QString& caption, const QString& name, auto&& action) {
            auto* button = new QPushButton(caption);
            button->setObjectName(name);
            m_buttonRows[page]->addWidget(button);
            m_buttons[page].push_back(button);
            connect(button, &QPushButton::clicked, this, action);
        };
        const QString suffix = QString::number(page + 1);
        if (m_recipeMode) {
            add("Recipe", "cbRecipe" + suffix, [this, grid] { CopySelectedFoods(grid, nullptr); });
        } else {
            for (const MealButton& meal : meals) {
                add(gui::toQt(meal.caption), "cbMeal" + QString::number(meal.meal) + "_" + suffix,
                    [this, grid, meal] { CopySelectedFoods(grid, &meal); });
            }
        }
    }
    UpdateBrowseButtons();
}

std::vector<QPushButton*> TwFoods::addButtons(int page) const { return m_buttons[page]; }

// Browse buttons are disabled while that grid is hidden.
void TwFoods::UpdateBrowseButtons() {
    for (QPushButton* button : m_buttons[kBrowsePage]) button->setEnabled(!FoodGridBrowse->isHidden());
}

// Signals are blocked while the tab list is refilled, so LoadGroups runs once, from the explicit
// call below.
void TwFoods::LoadTabs() {
    m_tabList.clear();
    if (m_tables.tabs) Guarded([&] { m_tabList = catalogue::LoadTabs(*m_tables.tabs); });
    const QSignalBlocker quiet(lbTabs);
    lbTabs->clear();
    for (const TabEntry& tab : m_tabList) lbTabs->addItem(gui::toQt(tab.name));
    lbTabs->setCurrentRow(m_tabList.empty() ? -1 : 0);
    LoadGroups();
}

void TwFoods::LoadGroups() {
    const int row = lbTabs->currentRow();
    // With no tab selected, tab 0 is asked for.
    const int tab = row >= 0 && row < static_cast<int>(m_tabList.size()) ? m_tabList[static_cast<std::size_t>(row)].number : 0;
    m_groupList.clear();
    if (m_tables.groups) Guarded([&] { m_groupList = catalogue::LoadGroups(*m_tables.groups, tab); });
    {
        const QSignalBlocker quiet(lbGroups);
        lbGroups->clear();
        for (const GroupEntry& group : m_groupList) lbGroups->addItem(gui::toQt(group.name));
        lbGroups->setCurrentRow(0);
    }
    lbGroupsChange();
}

// A row out of range empties and hides the grid.
void TwFoods::lbGroupsChange() {
    int row = lbGroups->currentRow();
    if (row < 0 || row >= static_cast<int>(m_groupList.size())) {
        m_browseModel->clear();
        FoodGridBrowse->hide();
        UpdateBrowseButtons();
        return;
    }
    // ChosenGroupRow may pick another row; it is selected with signals blocked so this method is
    // not entered again.
    const int chosen = ChosenGroupRow(m_groupList, row);
    if (chosen != row) {
        const QSignalBlocker quiet(lbGroups);
        lbGroups->setCurrentRow(chosen);
    }
    std::vector<FoodRow> rows;
    if (m_search) Guarded([&] { rows = m_search->GroupFoods(m_groupList[static_cast<std::size_t>(chosen)].number); });
    FoodGridBrowse->setVisible(!rows.empty());
    if (rows.empty()) {
        m_browseModel->clear();
    } else {
        m_browseModel->setRows(std::move(rows));
    }
    UpdateBrowseButtons();
}

// The pending typing search is stopped so the same text is not searched twice. A failed search
// leaves the grid as it was. A search that is too broad empties the grid and explains why in a
// dialog.
void TwFoods::cbSearchClick() {
    m_typingTimer.stop();
    if (!m_search) return;
    SearchResult result;
    const std::string text = gui::fromQt(edSearch->text());
    if (!Guarded([&] { result = m_search->Search(text); })) return;
    if (result.outcome == SearchResult::Outcome::TooBroad) {
        m_searchModel->clear();
        FoodGridSearch->hide();
        lbSearchNote->clear();
        m_dialogs.showMessage(gui::MessageKind::Information, gui::toQt(kTooBroadText));
        return;
    }
    ShowSearch(std::move(result));
}

// Unlike cbSearchClick, a search that is too broad is explained in the note under the box rather
// than in a dialog.
void TwFoods::SearchWhileTyping() {
    if (!m_search) return;
    const std::string text = gui::fromQt(edSearch->text());
    if (!WorthSearchingWhileTyping(text)) {
        // Half a word searches nothing yet; the grid keeps what it shows.
        const bool blank = edSearch->text().trimmed().isEmpty();
        // The note appears only when the text is not blank but yields no search keys.
        lbSearchNote->setText(!blank && MakeSearchTerms(text).keys.empty() ? gui::toQt(kTooBroadText) : QString());
        return;
    }
    SearchResult result;
    if (!Guarded([&] { result = m_search->Search(text); })) return;
    if (result.outcome == SearchResult::Outcome::TooBroad) {
        lbSearchNote->setText(gui::toQt(kTooBroadText));
        return;
    }
    ShowSearch(std::move(result));
}

// Any outcome other than Rows hides the grid. Results are ordered by the person's past use only
// when a person is shown and the use table opened; a failed count keeps the search's order.
void TwFoods::ShowSearch(SearchResult result) {
    lbSearchNote->clear();
    if (result.outcome != SearchResult::Outcome::Rows) {
        m_searchModel->clear();
        FoodGridSearch->hide();
        return;
    }
    const ShownDay day = shownDay();
    if (datasets::TTzDbf* uses = day.person > 0 ? foodUses() : nullptr) {
        FoodUses counts;
        if (Guarded([&] { counts = LoadFoodUses(*uses, day.person); })) RankByUse(result.rows, counts);
    }
    m_searchModel->setRows(std::move(result.rows));
    FoodGridSearch->show();
    FoodGridSearch->scrollToTop();
}

// Nothing is selected while the grid is hidden or shows the no-matches row. Rows are sorted, so
// foods are added in grid order and not in the order they were clicked.
std::vector<SelectedFood> TwFoods::SelectedRows(QTableView* grid) const {
    const auto* model = static_cast<const ResultModel*>(grid->model());
    std::vector<SelectedFood> rows;
    if (model->showsNoMatches() || grid->isHidden()) return rows;
    QModelIndexList selected = grid->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        const FoodRow& row = model->rows()[static_cast<std::size_t>(index.row())];
        rows.push_back({row.number, row.name, row.serving});
    }
    return rows;
}

// In recipe mode, the before and after messages bracket the add and the target is cleared.
void TwFoods::CopySelectedFoods(QTableView* grid, const MealButton* meal) {
    const std::vector<SelectedFood> rows = SelectedRows(grid);
    if (m_recipeMode) {
        if (!m_recipe.lines) return;
        gui::SendWindowMessage(m_recipe.builder, kRecipeBeforeAdding, 0);
        Guarded([&] { AddFoodsToRecipe(*m_recipe.lines, *m_tables.foods, *m_tables.favorites, rows); },
                &m_dialogs);
        m_target = {};
        gui::SendWindowMessage(m_recipe.builder, kRecipeAfterAdding, 0);
        return;
    }
    // The day is the one shown now: the main window may have moved to another day or user
    // since the selector was opened, and the target row belongs to the day it was taken on.
    const ShownDay day = shownDay();
    // Nothing is added without a meal, a day table or a person shown. A target taken on another
    // day is dropped.
    if (!meal || !m_diary.day || day.person <= 0) return;
    if (!(day == m_targetDay)) m_target = {};
    gui::SendWindowMessage(m_diary.owner, gui::MSG_SHOW_LOG_TAB, meal->tab);
    Guarded(
        [&] {
            AddFoodsToDay(*m_diary.day, *m_tables.foods, *m_tables.favorites, day.person, day.date, meal->meal,
                          rows, m_target, foodUses());
        },
        &m_dialogs);
    m_target = {};
    gui::SendWindowMessage(m_diary.owner, gui::MSG_REFRESH_LOG);
    gui::SendWindowMessage(m_diary.owner, gui::MSG_LOG_CHANGED, kLogChangedByFoods);
}

// Works only outside recipe mode with a target meal: it adds to that meal and closes the window.
void TwFoods::FoodGridSearchDblClick() {
    if (m_recipeMode || m_target.meal <= 0) return;
    const std::optional<MealButton> meal = TargetMeal(m_target.meal);
    if (!meal) return;
    CopySelectedFoods(FoodGridSearch, &*meal);
    close();
}

// Columns 0 to 2 hold number, name and serving; from column 3 on, each column shows the nutrient
// of its field. An empty list hides the grid.
void TwFoods::LoadFavorites() {
    std::vector<FoodRow> rows;
    if (m_search) Guarded([&] { rows = m_search->GroupFoods(kFavoritesGroup); });
    FavoritesGrid->setRowCount(1 + static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const FoodRow& food = rows[static_cast<std::size_t>(r)];
        FavoritesGrid->setCell(0, r + 1, QString::number(food.number));
        FavoritesGrid->setCell(1, r + 1, gui::toQt(food.name));
        FavoritesGrid->setCell(2, r + 1, gui::toQt(food.serving));
        for (int col = 3; col < static_cast<int>(m_columns.size()); ++col) {
            FavoritesGrid->setCell(
                col, r + 1, gui::toQt(NutrientCellText(food.nutrient(m_columns[static_cast<std::size_t>(col)].field))));
        }
    }
    FavoritesGrid->setVisible(!rows.empty());
}

// Either a failed add or an engine failure gives the in-use warning. The new row holds only its
// number, and the cursor goes to the name cell for typing.
void TwFoods::AddFood1Click() {
    if (!m_tables.favorites) return;
    std::optional<long> number;
    Guarded([&] { number = AddUserFood(*m_tables.favorites); }, &m_dialogs);
    if (!number) {
        m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(kFoodsInUseText));
        return;
    }
    const int row = FavoritesGrid->rowCount();
    FavoritesGrid->setRowCount(row + 1);
    FavoritesGrid->setCell(0, row, QString::number(*number));
    FavoritesGrid->show();
    FavoritesGrid->setCurrentCell(row, 1);
}

void TwFoods::DeleteFood1Click() {
    const int row = FavoritesGrid->currentRow();
    if (!m_tables.favorites || row < FavoritesGrid->fixedRows() || FavoritesGrid->isHidden()) return;
    // The open editor is committed first, so a name just typed is in the cell for the question and
    // has been stored before the delete.
    CommitPendingEdit();
    const std::string name = gui::fromQt(FavoritesGrid->cell(1, row).trimmed());
    if (m_dialogs.ask(gui::MessageKind::Warning, gui::toQt(DeleteFoodQuestion(name)), gui::Buttons::YesNo) !=
        gui::Answer::Yes) {
        return;
    }
    // The number comes from hidden column 0.
    const long number = FavoritesGrid->cell(0, row).toLong();
    bool deleted = false;
    Guarded([&] { deleted = DeleteFoodRow(*m_tables.favorites, number); }, &m_dialogs);
    if (!deleted) {
        m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(kFoodsInUseText));
        return;
    }
    // When only the heading is left, the grid is hidden; otherwise the same row index or the last
    // row is selected. For example, deleting row 3 of rows 1 to 3 leaves 3 rows in all and selects
    // row 2.
    FavoritesGrid->fillQuietly([&] { FavoritesGrid->removeRow(row); });
    if (FavoritesGrid->rowCount() <= FavoritesGrid->fixedRows()) {
        FavoritesGrid->hide();
        return;
    }
    FavoritesGrid->setCurrentCell(std::min(row, FavoritesGrid->rowCount() - 1), 1);
}

// Hidden column 0 and columns beyond the list are ignored. The field of the column, the typed text
// and the serving cell go to EditUserFoodCell.
void TwFoods::FavoritesCellEdited(int col, int row) {
    if (col <= 0 || col >= static_cast<int>(m_columns.size()) || !m_tables.favorites) return;
    const long number = FavoritesGrid->cell(0, row).toLong();
    CellEdit edit;
    Guarded(
        [&] {
            edit = EditUserFoodCell(*m_tables.favorites, number, m_columns[static_cast<std::size_t>(col)].field,
                                    gui::fromQt(FavoritesGrid->cell(col, row)), gui::fromQt(FavoritesGrid->cell(2, row)));
        },
        &m_dialogs);
    // A refused entry shows what the table still holds, not what was typed.
    if (!edit.stored && !edit.message.empty()) Guarded([&] { edit.cellText = StoredText(*m_tables.favorites, number, col); });
    FavoritesGrid->setCell(col, row, gui::toQt(edit.cellText));
    // servingText is set when naming a food stored serving "1" as well.
    if (edit.servingText) FavoritesGrid->setCell(2, row, gui::toQt(*edit.servingText));
    if (!edit.message.empty()) m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(edit.message));
}

// Returns empty text when the number is not found. Character fields are trimmed of trailing
// spaces; other fields are shown through NutrientCellText.
std::string TwFoods::StoredText(datasets::TTzDbf& favorites, long number, int col) const {
    const std::string& field = m_columns[static_cast<std::size_t>(col)].field;
    favorites.SetOrderTo(1);  // Str(item_num, 10)
    if (!favorites.FindExact(NumberKey(number))) return {};
    if (favorites.FieldType(favorites.FieldNo(field)) == 'C') {
        std::string text = favorites.GetCField(field);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    return NutrientCellText(static_cast<float>(favorites.GetRealField(field)));
}

void TwFoods::CommitPendingEdit() {
    // Leaving the current cell commits the open editor, as moving to another cell would.
    const QModelIndex current = FavoritesGrid->currentIndex();
    if (!current.isValid()) return;
    FavoritesGrid->setCurrentIndex(QModelIndex());
    FavoritesGrid->setCurrentIndex(current);
}

// A mouse release on either result grid's header may end a column resize. The event is still
// passed on.
bool TwFoods::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QTableView* grid : {FoodGridSearch, FoodGridBrowse}) {
            if (watched == grid->horizontalHeader()->viewport()) GridWidthsReleased(grid);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only the name (1) and serving (2) widths are kept; if neither changed, nothing happens.
// Otherwise they are copied to the other result grid and the favourites grid, then sent to the
// owner.
void TwFoods::GridWidthsReleased(QTableView* grid) {
    const int name = grid->columnWidth(1);
    const int serving = grid->columnWidth(2);
    if (name == m_profile.foodselwidth[0] && serving == m_profile.foodselwidth[1]) return;
    m_profile.foodselwidth = {name, serving};
    for (QTableView* other : {FoodGridSearch, FoodGridBrowse}) {
        other->setColumnWidth(1, name);
        other->setColumnWidth(2, serving);
    }
    FavoritesGrid->setColWidth(1, name);
    FavoritesGrid->setColWidth(2, serving);
    // Only the widths go back: the rest of the owner's profile may have changed since the copy.
    profile::TUserRec back = m_diary.currentProfile ? m_diary.currentProfile() : m_profile;
    back.foodselwidth = m_profile.foodselwidth;
    gui::SendWindowMessage(m_diary.owner, gui::MSG_PROFILE_FROM_SELECTOR, 0, reinterpret_cast<std::intptr_t>(&back));
}

// Other window messages are dropped without reaching QWidget.
void TwFoods::customEvent(QEvent* event) {
    if (event->type() != gui::WindowMessageEvent::eventType()) return QWidget::customEvent(event);
    const auto* message = static_cast<gui::WindowMessageEvent*>(event);
    if (message->message() != gui::MSG_FAVORITES_CHANGED) return;
    if (lbGroups->currentRow() == 0) lbGroupsChange();
    event->accept();
}

// The buttons are rebuilt at each showing because the meals offered depend on the day shown then.
void TwFoods::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    BuildButtons();
    LoadGroups();
}

// A pending cell edit is committed and the typing search stopped before the placement is saved.
void TwFoods::closeEvent(QCloseEvent* event) {
    CommitPendingEdit();
    m_typingTimer.stop();
    if (m_store) gui::SaveWindowPlacement(*m_store, *this);
    QWidget::closeEvent(event);
}

// Same pattern as ExerciseList: one selector per main window, found by the name "wFoods".
TwFoods& FoodSelector(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store) {
    if (auto* existing = mainWindow ? mainWindow->findChild<TwFoods*>("wFoods", Qt::FindDirectChildrenOnly) : nullptr)
        return *existing;
    return *new TwFoods(dialogs, store, mainWindow);
}

// The tables and profile are set before Open, because Open searches and builds the columns from
// them.
TwFoods& ShowFoodSelector(QWidget* mainWindow, gui::DialogService& dialogs, platform::AppSettingsStore* store,
                          const FoodSelectorTables& tables, DiaryDestination diary, const profile::TUserRec& profile,
                          std::string_view mode, std::string_view startText, ReplaceTarget target) {
    TwFoods& window = FoodSelector(mainWindow, dialogs, store);
    window.SetTables(tables);
    window.SetDiary(std::move(diary));
    window.SetProfile(profile);
    window.Open(mode, startText, target);
    window.show();
    window.raise();
    window.activateWindow();
    // On the Search page the user types at once.
    if (window.pcFoods->currentIndex() == 0) window.edSearch->setFocus();
    return window;
}

}  // namespace zelko::catalogue::ui
