// The Daily Log page's controls and their look.
#include "diary/ui/daily_log_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "diary/entry_kinds.h"
#include "diary/ui/f_summary.h"
#include "diary/ui/goal_box.h"
#include "gui/named.h"
#include "gui/string_grid.h"

namespace zelko::diary::ui {
namespace {

using gui::Named;
using gui::StringGrid;

// Builds the Daily Log page. It has a date row, a tab bar of meals, exercise and personal data, a
// stacked panel the tabs switch between, and a strip holding the goal box, calorie meter and
// summary box. The food grid starts with fixed columns (a hidden one, then Food, Servings and
// Serv. Size), and setFoodColumns appends one nutrient column per LogColumn, mirrored in the
// totals grid below. Widths set from code raise m_setting so the header resize handlers do not
// report them as user drags, while a user's drag on the food grid is copied to the totals grid and
// emitted.
constexpr const char* kHelpText = "type foods in this area, or click the Food List button to use the food database ";

// A grid whose header row is its title grid: the user drags the titles' edges.
StringGrid* TitledGrid(QWidget* parent, const char* name, int columns) {
    auto* grid = Named(new StringGrid(columns, 1, parent), name);
    grid->horizontalHeader()->show();
    // Without a stretching last section each column keeps exactly the width it was given or
    // dragged to. Unclickable titles leave dragging their edges as the header's only action.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Right-clicks emit customContextMenuRequested for the owner to answer, instead of showing a
    // default menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

}  // namespace

DailyLogPage::DailyLogPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsDailyLog");

    lbWeekday = Named(new QLabel(this), "lbWeekday");
    lbDate = Named(new QLabel(this), "lbDate");
    QFont big = lbDate->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    lbWeekday->setFont(big);
    lbDate->setFont(big);
    lbDate->setMinimumWidth(130);
    btPrevDay = Named(new QPushButton("<<", this), "btPrevDay");
    btNextDay = Named(new QPushButton(">>", this), "btNextDay");
    btPrevDay->setToolTip("The day before");
    btNextDay->setToolTip("The day after");
    for (QPushButton* b : {btPrevDay, btNextDay}) b->setMaximumWidth(40);
    btCalendar = Named(new QPushButton("calendar...", this), "btCalendar");
    btMenuBuilder = Named(new QPushButton("menu builder", this), "btMenuBuilder");

    auto* datePanel = new QHBoxLayout;
    datePanel->addWidget(lbWeekday);
    datePanel->addWidget(lbDate);
    datePanel->addWidget(btPrevDay);
    datePanel->addWidget(btNextDay);
    datePanel->addSpacing(12);
    datePanel->addWidget(btCalendar);
    datePanel->addWidget(btMenuBuilder);
    datePanel->addStretch(1);

    pgDailyLog = Named(new QTabBar(this), "pgDailyLog");
    // The captions matter beyond display: showPanelOfTab picks a panel by caption, and currentKind
    // passes the caption to TabIndex.
    for (const char* tab : {"Breakfast", "Lunch", "Dinner", "Snack 1", "Snack 2", "Meal 6", "Exercise", "Personal"}) {
        pgDailyLog->addTab(tab);
    }
    pgDailyLog->setExpanding(false);

    // Meal tabs: help panel, food grid, totals.
    auto* food = Named(new QWidget(this), "pnFood");
    pnHelp = Named(new QLabel(kHelpText, food), "pnHelp");
    pnHelp->setWordWrap(true);
    pnHelp->setStyleSheet("QLabel { background: #ffffe0; border: 1px solid gray; padding: 4px; }");
    // The grid stays where it is when the help goes.
    QSizePolicy keepPlace = pnHelp->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pnHelp->setSizePolicy(keepPlace);
    pnHelp->hide();
    sgFood = TitledGrid(food, "sgFood", kFixedLogColumns);
    sgFood->setHorizontalHeaderLabels({QString(), "Food", "Servings", "Serv. Size"});
    sgFood->setColumnHidden(0, true);
    pnDaySum = Named(new QWidget(food), "pnDaySum");
    // The grid has three rows. Row 0 holds the meal total and row 1 the day total, both labelled
    // in column 1, and setFoodColumns writes each nutrient caption into row 2. The fixed height is
    // three default rows plus the top and bottom frame, so no scroll bar is needed.
    sgDaySum = Named(new StringGrid(kFixedLogColumns, 3, pnDaySum), "sgDaySum");
    sgDaySum->setColumnHidden(0, true);
    sgDaySum->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgDaySum->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgDaySum->setFixedHeight(3 * sgDaySum->verticalHeader()->defaultSectionSize() + 2 * sgDaySum->frameWidth());
    sgDaySum->setCell(1, 0, "Meal Total-->");
    sgDaySum->setCell(1, 1, "Day Total-->");
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(Named(new QLabel("<-- Meal", pnDaySum), "lbMealArrow"));
    arrows->addWidget(Named(new QLabel("<-- Day", pnDaySum), "lbDayArrow"));
    arrows->addWidget(Named(new QLabel("Total", pnDaySum), "lbTotal"));
    arrows->addStretch(1);
    // The totals sit right under the food grid's columns, their labels beside them.
    auto* sumRow = new QHBoxLayout(pnDaySum);
    sumRow->setContentsMargins(0, 0, 0, 0);
    sumRow->addWidget(sgDaySum, 1);
    sumRow->addLayout(arrows);
    btFoodList = Named(new QPushButton("Food List", food), "btFoodList");
    auto* foodButtons = new QHBoxLayout;
    foodButtons->addWidget(btFoodList);
    foodButtons->addStretch(1);
    auto* foodLayout = new QVBoxLayout(food);
    foodLayout->setContentsMargins(0, 0, 0, 0);
    foodLayout->addWidget(pnHelp);
    foodLayout->addWidget(sgFood, 1);
    foodLayout->addWidget(pnDaySum);
    foodLayout->addLayout(foodButtons);
    // The totals scroll sideways with the food grid.
    connect(sgFood->horizontalScrollBar(), &QScrollBar::valueChanged, sgDaySum->horizontalScrollBar(),
            &QScrollBar::setValue);

    auto* exercise = Named(new QWidget(this), "pnExercise");
    sgExercise = TitledGrid(exercise, "sgExercise", 4);
    sgExercise->setHorizontalHeaderLabels({"Type of Activity", "Cals/Hour", "Minutes", "Cals Used"});
    btExList = Named(new QPushButton("Ex. List", exercise), "btExList");
    auto* exLayout = new QVBoxLayout(exercise);
    exLayout->setContentsMargins(0, 0, 0, 0);
    exLayout->addWidget(sgExercise, 1);
    auto* exButtons = new QHBoxLayout;
    exButtons->addWidget(btExList);
    exButtons->addStretch(1);
    exLayout->addLayout(exButtons);

    auto* personal = Named(new QWidget(this), "pnPersonal");
    edDailyWeight = Named(new QLineEdit(personal), "edDailyWeight");
    edDailyWaist = Named(new QLineEdit(personal), "edDailyWaist");
    edDailyMetab = Named(new QLineEdit(personal), "edDailyMetab");
    edComments = Named(new QPlainTextEdit(personal), "edComments");
    for (QLineEdit* e : {edDailyWeight, edDailyWaist, edDailyMetab}) {
        e->setMaximumWidth(90);
        e->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    auto* personalForm = new QFormLayout(personal);
    personalForm->addRow("Weight:", edDailyWeight);
    personalForm->addRow("Waist:", edDailyWaist);
    personalForm->addRow("Metabolism:", edDailyMetab);
    personalForm->addRow("Comments:", edComments);

    panels = Named(new QStackedWidget(this), "pnLogPanels");
    // showPanelOfTab selects panels by these same index names, so each panel must sit at its own
    // index.
    panels->insertWidget(FoodPanel, food);
    panels->insertWidget(ExercisePanel, exercise);
    panels->insertWidget(PersonalPanel, personal);

    goalBox = Named(new GoalBox(this), "gbGoals");
    calMeter = Named(new CalMeterView(this), "pbCalMeter");
    summaryBox = Named(new SummaryBox(nullptr, this), "gbSummary");
    auto* strip = new QHBoxLayout;
    strip->addWidget(goalBox, 1);
    strip->addWidget(calMeter);
    strip->addWidget(summaryBox);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(datePanel);
    layout->addWidget(pgDailyLog);
    layout->addWidget(panels, 1);
    layout->addLayout(strip);

    connect(pgDailyLog, &QTabBar::currentChanged, this, &DailyLogPage::showPanelOfTab);
    connect(sgFood->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        // While m_setting is above 0 the resize comes from setFoodColumns, so it is neither copied
        // nor reported. A user's drag is copied to the same column of the totals grid, keeping the
        // totals under their columns, and then emitted.
        if (m_setting > 0) return;
        sgDaySum->setColumnWidth(col, width);
        emit foodColumnResized(col, width);
    });
    connect(sgExercise->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        // Only user drags are reported; the widths set by setExerciseWidths are not echoed back.
        if (m_setting == 0) emit exerciseColumnResized(col, width);
    });
    // The connection was made after the tabs were added, so the panel for tab 0 is set here by
    // hand.
    showPanelOfTab(0);
}

// Any caption other than Exercise and Personal is a meal tab, and all meal tabs share the one food
// panel.
void DailyLogPage::showPanelOfTab(int tab) {
    const QString caption = pgDailyLog->tabText(tab);
    if (caption == "Exercise") {
        panels->setCurrentIndex(ExercisePanel);
    } else if (caption == "Personal") {
        panels->setCurrentIndex(PersonalPanel);
    } else {
        panels->setCurrentIndex(FoodPanel);
    }
}

// The kind is whatever TabIndex gives for the current tab's caption together with its position.
int DailyLogPage::currentKind() const {
    const int tab = pgDailyLog->currentIndex();
    return TabIndex(pgDailyLog->tabText(tab).toStdString(), tab);
}

// Rebuilds both grids to the fixed columns plus one per LogColumn, with m_setting raised for the
// whole call so none of these width changes is echoed as a user resize. For example, with two
// LogColumns both grids get two extra columns: widths[0] to widths[2] go to Food, Servings and
// Serv. Size, and each nutrient column takes its own width.
void DailyLogPage::setFoodColumns(const std::array<int, 3>& widths, std::vector<LogColumn> columns,
                                  const std::vector<QString>& captions) {
    ++m_setting;
    // Nutrient columns are first made editable again. Otherwise a column that held a derived field
    // under the old layout would stay read-only after a plain field takes its place.
    for (int col = kFixedLogColumns; col < sgFood->colCount(); ++col) sgFood->setReadOnlyColumn(col, false);
    m_columns = std::move(columns);
    const int count = kFixedLogColumns + static_cast<int>(m_columns.size());
    for (gui::StringGrid* grid : {sgFood, sgDaySum}) {
        grid->setColCount(count);
        grid->setColumnHidden(0, true);
        for (int c = 0; c < 3; ++c) grid->setColumnWidth(c + 1, widths[std::size_t(c)]);
    }
    QStringList titles{QString(), "Food", "Servings", "Serv. Size"};
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const int col = kFixedLogColumns + static_cast<int>(i);
        // When there are fewer captions than columns, the field name stands in as the caption, for
        // example "sodium".
        const QString caption = i < captions.size() ? captions[i] : QString::fromStdString(m_columns[i].field);
        titles << caption;
        for (gui::StringGrid* grid : {sgFood, sgDaySum}) grid->setColumnWidth(col, m_columns[i].width);
        sgFood->setReadOnlyColumn(col, m_columns[i].derived);
        // Row 2 of the totals grid repeats each caption beneath that column's meal and day totals.
        sgDaySum->setCell(col, 2, caption);
    }
    sgFood->setHorizontalHeaderLabels(titles);
    // Every totals cell, the new nutrient columns included, is made read-only.
    for (int col = 0; col < count; ++col) sgDaySum->setReadOnlyColumn(col, true);
    sgDaySum->setCell(1, 0, "Meal Total-->");
    sgDaySum->setCell(1, 1, "Day Total-->");
    --m_setting;
}

// Returns 0, the hidden column, when the field is not shown. With duplicate fields the first match
// wins.
int DailyLogPage::columnOf(std::string_view field) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field) return kFixedLogColumns + static_cast<int>(i);
    return 0;
}

// The inverse of columnOf for nutrient columns: fixed columns and indexes past the end give
// nullptr. The pointer is valid only until the next setFoodColumns replaces m_columns.
const LogColumn* DailyLogPage::columnAt(int gridColumn) const {
    const int i = gridColumn - kFixedLogColumns;
    if (i < 0 || i >= static_cast<int>(m_columns.size())) return nullptr;
    return &m_columns[std::size_t(i)];
}

void DailyLogPage::setExerciseWidths(const std::array<int, 4>& widths) {
    // m_setting hides these programmatic widths from the exerciseColumnResized handler.
    ++m_setting;
    for (int c = 0; c < 4; ++c) sgExercise->setColumnWidth(c, widths[std::size_t(c)]);
    --m_setting;
}

void DailyLogPage::setTotalsShown(bool shown) {
    // The wish is stored as well as applied, since the panel's own visibility also reads false
    // while its parent is hidden.
    m_totalsShown = shown;
    pnDaySum->setVisible(shown);
}

void DailyLogPage::clearFoodGrid() {
    // The grid is cut back to a single row and emptied, never left with zero rows.
    sgFood->setRowCount(1);
    sgFood->clearCells();
}

void DailyLogPage::clearExerciseGrid() {
    sgExercise->setRowCount(1);
    sgExercise->clearCells();
}

void DailyLogPage::addFoodRow() {
    sgFood->setRowCount(sgFood->rowCount() + 1);
}

void DailyLogPage::addExerciseRow() {
    sgExercise->setRowCount(sgExercise->rowCount() + 1);
}

// Checks columns from through to inclusively in the given row. A cell that holds only spaces
// counts as empty.
bool DailyLogPage::RowHasText(const gui::StringGrid& grid, int row, int from, int to) {
    for (int c = from; c <= to; ++c)
        if (!grid.cell(c, row).trimmed().isEmpty()) return true;
    return false;
}

}  // namespace zelko::diary::ui
