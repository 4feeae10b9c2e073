// The Daily Log page's controls.
#include "app/daily_log_page.h"
#include "gui/named.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelko::app {
namespace {

using gui::Named;

// Each grid starts with one row and one column per title; the row numbers are hidden, and clicking
// selects whole rows.
QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& titles) {
    auto* grid = Named(new QTableWidget(1, static_cast<int>(titles.size()), parent), name);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

}  // namespace

DailyLogPage::DailyLogPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsDailyLog");

    lbWeekday = Named(new QLabel(this), "lbWeekday");
    lbDate = Named(new QLabel(this), "lbDate");
    QFont big = lbDate->font();
    big.setBold(true);
    // Both labels share one copy of the date label's font, made bold and 25% larger, so 9 pt
    // becomes 11.25 pt.
    big.setPointSizeF(big.pointSizeF() * 1.25);
    lbWeekday->setFont(big);
    lbDate->setFont(big);
    // With a minimum width of 130 px, the date column does not shrink below that size when a
    // shorter date is shown.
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
    // There are eight tabs; the six meal tabs all share the one food grid.
    for (const char* tab :
         {"Breakfast", "Lunch", "Dinner", "Snack 1", "Snack 2", "Meal 6", "Exercise", "Personal"}) {
        pgDailyLog->addTab(tab);
    }
    pgDailyLog->setExpanding(false);

    sgFood = Grid(this, "sgFood", {QString(), "Food", "Servings", "Serv. Size"});
    // Column 0 has no title and is given zero width and hidden, so the user never sees it.
    sgFood->setColumnWidth(0, 0);
    sgFood->setColumnHidden(0, true);
    // With an empty title list, the exercise grid has one row and no columns.
    sgExercise = Grid(this, "sgExercise", {});

    auto* personal = Named(new QWidget(this), "pnPersonal");
    edDailyWeight = Named(new QLineEdit(personal), "edDailyWeight");
    edDailyWaist = Named(new QLineEdit(personal), "edDailyWaist");
    edDailyMetab = Named(new QLineEdit(personal), "edDailyMetab");
    edComments = Named(new QPlainTextEdit(personal), "edComments");
    for (QLineEdit* e : {edDailyWeight, edDailyWaist, edDailyMetab}) e->setMaximumWidth(90);
    auto* personalForm = new QFormLayout(personal);
    personalForm->addRow("Weight:", edDailyWeight);
    personalForm->addRow("Waist:", edDailyWaist);
    personalForm->addRow("Metabolism:", edDailyMetab);
    personalForm->addRow("Comments:", edComments);

    panels = Named(new QStackedWidget(this), "pnLogPanels");
    // Panels are inserted in the order 0, 1, 2, so each stack index equals its enum value;
    // inserting at an index past the end would append the panel instead.
    panels->insertWidget(FoodPanel, sgFood);
    panels->insertWidget(ExercisePanel, sgExercise);
    panels->insertWidget(PersonalPanel, personal);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(datePanel);
    layout->addWidget(pgDailyLog);
    // Stretch factor 1 gives the panels all the height left over below the tab bar.
    layout->addWidget(panels, 1);

    connect(pgDailyLog, &QTabBar::currentChanged, this, &DailyLogPage::showPanelOfTab);
    // This is called once after connecting, so the first tab's panel is shown before any tab
    // change occurs.
    showPanelOfTab(0);
}

// The panel is chosen by the tab's caption, not its index: "Exercise" and "Personal" get their own
// panels, and every other caption, including the empty text for an invalid tab, gets the food
// grid.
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

}  // namespace zelko::app
