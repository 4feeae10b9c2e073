// TwMain's commands that open the other areas' windows: the food selector and the exercise
// list, the recipe builder, the graphs, the calendar, the Nutrient Profile and the printed
// reports.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "app/menu_main.h"
#include "app/tools_page.h"
#include "catalogue/nutrient_list.h"
#include "catalogue/ui/ex_sel.h"
#include "catalogue/ui/food_sel.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "diary/entry_kinds.h"
#include "diary/ui/daily_log_page.h"
#include "diet/ui/plan_page.h"
#include "gui/dialogs.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "gui/window_messages.h"
#include "reports/report_diary_rows.h"
#include "reports/report_documents.h"
#include "reports/ui/report_text_measure.h"
#include "reports/ui/w_calendar.h"
#include "reports/ui/w_vitamins.h"
#include "reports/ui/wGraph2.h"
#include "reports/ui/wr_blank.h"
#include "recipes/ui/f_recipes.h"

namespace zelko::app {
namespace {

// The food grid's columns: 0 the line's subindex, 1 the food, 4 the first nutrient.
constexpr int kSubindexColumn = 0;
constexpr int kFoodColumn = 1;
constexpr int kFirstNutrientColumn = 4;

}  // namespace

// Several sources share one handler. The Food Database action and its tools-page button both reach
// FoodDatabaseClick, and the exercise action, its tools button and the log page's exercise-list
// button all reach ExerciseListClick. Qt makes a new connection on each connect call, so calling
// this twice would run every handler twice per click.
void TwMain::connectToolWindows() {
    connect(m_actions.foodDatabase, &QAction::triggered, this, &TwMain::FoodDatabaseClick);
    connect(m_toolsPage->btFoodDatabase, &QPushButton::clicked, this, &TwMain::FoodDatabaseClick);
    connect(m_actions.exerciseDatabase, &QAction::triggered, this, &TwMain::ExerciseListClick);
    connect(m_toolsPage->btExerciseDatabase, &QPushButton::clicked, this, &TwMain::ExerciseListClick);
    connect(m_logPage->btFoodList, &QPushButton::clicked, this, &TwMain::FoodListClick);
    connect(m_logPage->btExList, &QPushButton::clicked, this, &TwMain::ExerciseListClick);
    // Among the edit actions, only the two with these object names are tied to FoodListClick; the
    // match is by name, so an action with any other name gets no connection here.
    for (QAction* action : m_actions.edit) {
        const QString name = action->objectName();
        if (name == "acAddFood" || name == "acAddFromFoodList") {
            connect(action, &QAction::triggered, this, &TwMain::FoodListClick);
        }
    }
    connect(m_actions.recipes, &QAction::triggered, this, &TwMain::RecipesClick);
    connect(m_toolsPage->btRecipes, &QPushButton::clicked, this, &TwMain::RecipesClick);
    connect(m_actions.graphs, &QAction::triggered, this, &TwMain::GraphsClick);
    connect(m_toolsPage->btGraphs, &QPushButton::clicked, this, &TwMain::GraphsClick);
    connect(m_logPage->btCalendar, &QPushButton::clicked, this, &TwMain::CalendarClick);
    connect(m_planPage->cbNutrientProfile, &QPushButton::clicked, this, &TwMain::NutrientProfileClick);
    connect(m_actions.print, &QAction::triggered, this, &TwMain::PrintClick);
    connect(m_actions.printBlank, &QAction::triggered, this, &TwMain::PrintBlankClick);
}

// Does nothing until a profile is loaded. Otherwise it gathers the catalogue tables and the data
// folder, plus a diary destination, and passes them with mode, startText and target to
// ShowFoodSelector.
void TwMain::showFoodSelector(std::string_view mode, std::string_view startText, catalogue::ReplaceTarget target) {
    if (!m_profile.loaded()) return;
    MainTables& t = m_tables;
    const catalogue::ui::FoodSelectorTables tables{&t.dbTabs(),   &t.dbGroups(), &t.dbFoods(), &t.dbFavorites(),
                                                   &t.dbTIndex(), &t.dbNutr(),   m_env.dataFolder};
    // The person and date are read when foods are added: the day shown may change meanwhile.
    const catalogue::ui::DiaryDestination destination{
        this, &t.dbVDiary(),
        [this] { return catalogue::ui::ShownDay{PersonNumber(), dayDateText()}; },
        [this] { return user(); }};
    // The user() argument is taken at this call, unlike the destination's, which is read through
    // its lambda each time foods are added.
    catalogue::ui::ShowFoodSelector(this, dialogs(), &m_store, tables, destination, user(), mode, startText,
                                    target);
}

// Opens the selector in "main" mode with no start text and a default target, so nothing is
// searched or replaced.
void TwMain::FoodDatabaseClick() {
    showFoodSelector("main", {}, {});
}

void TwMain::FoodListClick() {
    // From the selected row: a food with values is looked at ("*" + its name, nothing searched);
    // a typed name is searched and that row replaced by the food chosen.
    std::string startText;
    // Stays default-constructed, so nothing is replaced, unless the row holds a typed name without
    // values.
    catalogue::ReplaceTarget target;
    const gui::StringGrid* grid = m_logPage->sgFood;
    const int row = grid->currentRow();
    // The row is used only on a meal tab and only when the current row lies inside the grid. With
    // no current row (for example -1), startText stays empty and the selector opens on a plain
    // search.
    if (diary::IsMealIndex(m_logPage->currentKind()) && row >= 0 && row < grid->rowCount()) {
        const std::string food = gui::fromQt(grid->cell(kFoodColumn, row).trimmed());
        // The column count is checked first, so a grid with four or fewer columns counts as having
        // no values, and column 4 is never read.
        const bool hasValues =
            grid->columnCount() > kFirstNutrientColumn && !grid->cell(kFirstNutrientColumn, row).trimmed().isEmpty();
        if (!food.empty() && hasValues) {
            startText = "*" + food;
        } else if (!food.empty()) {
            startText = food;
            // The first number is the daily-log page index plus one, and the second is the row's
            // subindex cell. Example: page index 1 with a subindex cell of "3" gives {2, 3}; a
            // non-numeric cell becomes 0 through toInt.
            target = {m_logPage->pgDailyLog->currentIndex() + 1, grid->cell(kSubindexColumn, row).toInt()};
        }
    }
    showFoodSelector("search", startText, target);
}

void TwMain::ExerciseListClick() {
    if (!m_profile.loaded()) return;
    // The weight is truncated by static_cast, so 72.9 becomes 72. The metric flag is true only for
    // the exact text "Metric".
    catalogue::ui::ShowExerciseList(this, dialogs(), &m_store, m_tables.dbExercise(), *m_logPage->sgExercise,
                                    static_cast<int>(user().weight), user().measure == "Metric");
}

void TwMain::RecipesClick() {
    if (!m_profile.loaded()) return;
    MainTables& t = m_tables;
    // Besides the recipe, ingredient and nutrient tables, the builder gets a nested set of the
    // same tables and data folder that showFoodSelector hands to the food selector.
    const recipes::ui::RecipeBuilderTables tables{
        &t.dbRecipes(), &t.dbIngred(), &t.dbNutr(),
        {&t.dbTabs(), &t.dbGroups(), &t.dbFoods(), &t.dbFavorites(), &t.dbTIndex(), &t.dbNutr(), m_env.dataFolder}};
    recipes::ui::ShowRecipeBuilder(this, dialogs(), &m_store, tables, user());
}

void TwMain::tellListWindows() {
    // Foods or exercises were copied to the favourites: an open list shows them.
    if (auto* foods = findChild<catalogue::ui::TwFoods*>("wFoods")) gui::SendWindowMessage(foods, gui::MSG_FAVORITES_CHANGED);
    if (auto* exercises = findChild<catalogue::ui::TwExercise*>("wExercise")) {
        gui::SendWindowMessage(exercises, gui::MSG_FAVORITES_CHANGED);
    }
}

void TwMain::GraphsClick() {
    if (!m_profile.loaded()) return;
    // Unsaved day edits are written first; if HardSave fails, the graph window is not shown.
    if (m_dayDirty && !HardSave()) return;
    reports::ui::TwGraph graph(dialogs(), user(), PersonNumber(), m_tables.dbDiary(), m_tables.dbNutr(),
                               m_currentDate, today(), static_cast<float>(m_metabolism), this);
    // The dialog's result is ignored, so the graph's user replaces the profile's however the
    // window was closed.
    dialogs().execDialog(graph);
    // The graph settings travel in the profile.
    m_profile.replaceUser(graph.user());
}

void TwMain::CalendarClick() {
    if (!m_profile.loaded()) return;
    if (m_dayDirty && !HardSave()) return;
    // Profile edits are saved too, before the calendar reads the diary.
    if (ProfileDirty()) SaveUser();
    reports::ui::TwCalendar calendar(&m_store, this);
    calendar.setToday(today());
    calendar.SetDiarySource(m_tables.dbDiary(), PersonNumber(), m_metabolism);
    // The calendar opens on the month of the current date, with that date's day passed as a plain
    // int.
    calendar.FillMonth(m_currentDate.year() / m_currentDate.month(), static_cast<int>(unsigned(m_currentDate.day())));
    // A cancel, or a chosen date that is not ok, leaves the shown day unchanged.
    if (dialogs().execDialog(calendar) != QDialog::Accepted || !calendar.chosenDate().ok()) return;
    // The tab kind is read before GoDate. After the jump, focus goes to the exercise grid, the
    // food grid or the weight field, to match the tab that was current.
    const int kind = m_logPage->currentKind();
    GoDate(calendar.chosenDate());
    if (kind == diary::kExercise) {
        m_logPage->sgExercise->setFocus();
    } else if (diary::IsMealIndex(kind)) {
        m_logPage->sgFood->setFocus();
    } else {
        m_logPage->edDailyWeight->setFocus();
    }
}

void TwMain::NutrientProfileClick() {
    if (!m_profile.loaded()) return;
    // FileSaveClick runs first and its outcome is not checked before the window opens.
    FileSaveClick();
    reports::ui::TwVitamins window(user(), m_tables.dbNutr(),
                                   reports::ui::HelpFolders{m_env.dataFolder, m_env.shippedFolder}, this);
    dialogs().execDialog(window);
}

void TwMain::PrintClick() {
    if (!m_profile.loaded()) return;
    // The report is picked by the output page. For any page other than these three, the report
    // window is created but nothing is opened in it.
    const int page = m_output->currentIndex();
    reports::ui::TwReport report(dialogs(), this);
    if (page == kPageProfile) {
        report.open(reports::ProfileReport(user(), m_currentDate));
    } else if (page == kPageDietGoals) {
        report.open(reports::GoalsReport(user(), m_currentDate));
    } else if (page == kPageDailyLog) {
        // The day is printed from the diary, so fresh edits are written first.
        if (m_dayDirty && !HardSave()) return;
        std::vector<std::string> captions;
        // The caption key is the entry's text before its first '#'. Example: "abc#1" gives "abc";
        // with no '#', find returns npos and substr keeps the whole entry.
        for (const std::string& entry : reports::DisplayColumns(user())) {
            captions.push_back(catalogue::ColumnCaption(m_tables.dbNutr(), entry.substr(0, entry.find('#'))));
        }
        const std::string day = dayDateText();
        // Start and end are both the shown day's text, so exactly one day's rows are read.
        report.open(reports::DailyLogReport(user(), m_currentDate, captions,
                                            reports::ReadDiaryRows(m_tables.dbDiary(), PersonNumber(), day, day),
                                            reports::ui::QtTextMeasure{}));
    }
}

void TwMain::PrintBlankClick() {
    if (!m_profile.loaded()) return;
    reports::ui::TwReport report(dialogs(), this);
    // The blank sheet is built from the user alone, so no diary is read and no save is needed
    // first.
    report.open(reports::BlankDailyReport(user()));
}

}  // namespace zelko::app
