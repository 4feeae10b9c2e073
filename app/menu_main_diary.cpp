// TwMain's daily log: loading a day into the page (GoDate), writing it back (HardSave), filling
// the tabs from the day table, the day's recalculation, the food grid's columns and the display
// settings (meal tabs, totals), and the window messages of the food selector and exercise list.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/menu_main.h"
#include "catalogue/nutrient_list.h"
#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "diary/day_log.h"
#include "diary/day_recalc.h"
#include "diary/day_snapshot.h"
#include "diary/day_totals.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "diary/log_columns.h"
#include "diary/save_journal.h"
#include "diary/ui/daily_log_page.h"
#include "diary/ui/f_summary.h"
#include "diary/ui/goal_box.h"
#include "diet/formats.h"
#include "gui/dialogs.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "platform/file_patterns.h"
#include "profile/ui/profile_page.h"

namespace zelko::app {
namespace {

namespace chr = std::chrono;

// Servings with two decimals, or as a whole or one-decimal number when the second is 0
// ("1.25", "1.5", "2"); empty for 0.
QString CountText(double count) {
    std::string text = diet::FormatFixed(count, 2);
    if (!text.empty() && text.back() == '0') text = diet::FormatWhole1(count);
    if (text == "0" || text == "0.0") text.clear();
    return gui::toQt(text);
}

// A nutrient cell: calories whole, the rest as the totals show a line; empty for 0.
QString NutrientCellText(const catalogue::TDatabaseObject& list, const std::string& field) {
    if (field == "cal") {
        const double cal = std::nearbyint(catalogue::NutrientValue("cal", list));
        return cal == 0 ? QString() : QString::number(static_cast<long long>(cal));
    }
    return gui::toQt(diary::LineCellText(list, field));
}

}  // namespace

// The date text that keys the shown day: LoadDay, dayInputs (and so SaveDay), paste, cell updates
// and undo restores all pass it with the person number.
std::string TwMain::dayDateText() const {
    return diary::DateText(m_currentDate);
}

// An invalid date is ignored. The current date may be passed again, as ChangeDisplay and
// FileSaveClick do, to save and reload the same day. HardSave is tried only when the day is dirty,
// and a false result leaves the page untouched.
void TwMain::GoDate(chr::year_month_day date) {
    if (!date.ok()) return;
    // A day that could not be written stays shown, with its changes.
    if (m_dayDirty && !HardSave()) return;
    loadDayIntoPage(date);
}

void TwMain::clearDayPage() {
    // The guard keeps the clears below from counting as user edits, since the comments box's
    // textChanged handler checks m_fillingLog.
    ++m_fillingLog;
    m_logPage->clearFoodGrid();
    m_logPage->clearExerciseGrid();
    m_logPage->edComments->clear();
    m_logPage->edDailyWeight->clear();
    m_logPage->edDailyWaist->clear();
    // With no grid subindices recorded, a later VSave finds nothing dropped from the old day's
    // grid.
    m_gridSubs.clear();
    --m_fillingLog;
}

// The order matters. m_currentDate is set first because dayDateText reads it. m_filledKind is set
// to 0 and m_dayDirty to false before FillLogTab, so that FillLogTab's VSave cannot drop the new
// day's lines by comparing them against the old day's grid.
void TwMain::loadDayIntoPage(chr::year_month_day date) {
    m_currentDate = date;
    showDate();
    clearDayPage();
    m_filledKind = 0;
    datasets::TTzDbf& diaryTable = m_tables.dbDiary();
    bool anyRecord = false;
    // Without a profile or an active diary table, the page stays cleared and anyRecord stays
    // false, so a meal tab shows the help panel.
    if (m_profile.loaded() && diaryTable.active()) {
        const diary::LoadedDay day = diary::LoadDay({diaryTable, m_tables.dbVDiary()}, m_profile.PersonNumber(),
                                                    dayDateText(), m_metabolism);
        // setPlainText fires textChanged, so the fields are filled under the guard; otherwise
        // loading would mark the day dirty and take an undo snapshot.
        ++m_fillingLog;
        setExerciseRows(day.exercise);
        m_logPage->edDailyWeight->setText(gui::toQt(day.weight));
        m_logPage->edDailyWaist->setText(gui::toQt(day.waist));
        // A day without its own metabolism shows the plan's.
        const std::string metabolism =
            !day.metabolism.empty() ? day.metabolism : m_metabolism > 0 ? diet::FormatWholeFrom10(m_metabolism) : "";
        m_logPage->edDailyMetab->setText(gui::toQt(metabolism));
        m_logPage->edComments->setPlainText(gui::toQt(day.comment));
        --m_fillingLog;
        // Warnings and the read failure are shown only after the guard is released. The page keeps
        // whatever part of the day was loaded.
        for (const std::string& message : day.messages) {
            dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(message));
        }
        if (!day.failure.empty()) {
            dialogs().showMessage(gui::MessageKind::Error,
                                  "The day could not be read from your diary:\n" + gui::toQt(day.failure));
        }
        anyRecord = day.anyRecord;
    }
    m_dayDirty = false;
    FillLogTab();
    m_logPage->pnHelp->setVisible(!anyRecord && diary::IsMealIndex(m_logPage->currentKind()));
    // This is cleared again after FillLogTab, so the freshly loaded day counts as unchanged
    // whatever the filling did.
    m_dayDirty = false;
    m_undo.reset();
    // The loaded day is the baseline for undo. The first change's TakeUndoSnapshot copies this
    // state, so undo returns to the day as loaded. DayState's VSave does nothing here because the
    // day is not dirty.
    m_lastState = std::make_unique<diary::DaySnapshot>(DayState());
    m_personalEditing = false;
    if (m_undoAction) m_undoAction->setEnabled(false);
}

std::vector<diary::ExerciseRow> TwMain::exerciseRows() const {
    // One row per grid row, the trailing blank row included. Cells are trimmed, and columns 0 to 3
    // map to activity, calories per hour, minutes and calories used.
    std::vector<diary::ExerciseRow> rows;
    const gui::StringGrid* grid = m_logPage->sgExercise;
    for (int row = 0; row < grid->rowCount(); ++row) {
        rows.push_back({gui::fromQt(grid->cell(0, row).trimmed()), gui::fromQt(grid->cell(1, row).trimmed()),
                        gui::fromQt(grid->cell(2, row).trimmed()), gui::fromQt(grid->cell(3, row).trimmed())});
    }
    return rows;
}

void TwMain::setExerciseRows(const std::vector<diary::ExerciseRow>& rows) {
    gui::StringGrid* grid = m_logPage->sgExercise;
    m_logPage->clearExerciseGrid();
    // At least one row is kept, so a day without exercise still has an editable row.
    grid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->setCell(0, row, gui::toQt(rows[i].activity));
        grid->setCell(1, row, gui::toQt(rows[i].calsPerHour));
        grid->setCell(2, row, gui::toQt(rows[i].minutes));
        grid->setCell(3, row, gui::toQt(rows[i].calsUsed));
    }
}

diary::DayInputs TwMain::dayInputs() {
    diary::DayInputs in;
    in.person = m_profile.PersonNumber();
    in.date = dayDateText();
    in.exercise = exerciseRows();
    in.weight = gui::fromQt(m_logPage->edDailyWeight->text().trimmed());
    in.waist = gui::fromQt(m_logPage->edDailyWaist->text().trimmed());
    in.metabolism = gui::fromQt(m_logPage->edDailyMetab->text().trimmed());
    // Unlike the other fields, the comment is passed untrimmed.
    in.comment = gui::fromQt(m_logPage->edComments->toPlainText());
    return in;
}

// Returns false only when SaveDay fails. In that case m_dayDirty stays true, which GoDate and
// FileSaveClick use to keep the day shown. VSave runs before SaveDay, so lines deleted from the
// grid have left the day table before it is written.
bool TwMain::HardSave() {
    if (!m_dayDirty) return true;
    datasets::TTzDbf& diaryTable = m_tables.dbDiary();
    if (!m_profile.loaded() || !diaryTable.active()) {
        // No diary in this run (start-up stops without one): there is nowhere to write.
        return true;
    }
    SaveUser();
    VSave();
    // The journal is created once, on the first save that reaches this point, and is reused for
    // the rest of the run.
    if (!m_journal) {
        m_journal = std::make_unique<diary::SaveJournal>(platform::JoinPath(m_env.dataFolder, "diary.dbf"));
    }
    const diary::SaveResult result = diary::SaveDay({diaryTable, m_tables.dbVDiary()}, *m_journal, dayInputs());
    if (!result.saved) {
        dialogs().showMessage(gui::MessageKind::Warning,
                              "Your changes to this day could not be saved:\n" + gui::toQt(result.message) +
                                  "\nThe day stays shown with your changes; try saving again.");
        return false;
    }
    m_dayDirty = false;
    return true;
}

// Does nothing unless the day is dirty, a meal was filled into the grid, and the day table is
// active. The meal is m_filledKind, not the current tab, so the meal the grid shows is the one
// written.
void TwMain::VSave() {
    if (!m_dayDirty || !diary::IsMealIndex(m_filledKind) || !m_tables.dbVDiary().active()) return;
    // Only lines the grid showed and no longer shows go: lines the food selector added since
    // the grid was filled are not the grid's to drop.
    std::vector<int> inGrid;
    for (int row = 0; row < m_logPage->sgFood->rowCount(); ++row) {
        if (const int sub = rowSubindex(row); sub > 0) inGrid.push_back(sub);
    }
    // Example: the grid was filled with subindices 3, 5 and 7, and the row of 5 was deleted, so
    // inGrid is {3, 7} and dropped is {5}. If the table holds 3, 7 and 9 for this meal, keep
    // becomes {3, 7, 9}.
    std::vector<int> dropped;
    for (const int sub : m_gridSubs) {
        if (std::find(inGrid.begin(), inGrid.end(), sub) == inGrid.end()) dropped.push_back(sub);
    }
    if (dropped.empty()) return;
    std::vector<int> keep;
    datasets::TTzVFile& day = m_tables.dbVDiary();
    {
        diary::RaiseEngineErrors raise;
        for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
            if (day.GetLongField("index") != m_filledKind) continue;
            const int sub = day.GetLongField("subindex");
            if (std::find(dropped.begin(), dropped.end(), sub) == dropped.end()) keep.push_back(sub);
        }
    }
    // After writing, the grid's subindices become the baseline, so a repeated call finds nothing
    // more dropped.
    diary::VSave(day, m_filledKind, keep);
    m_gridSubs = inGrid;
}

int TwMain::rowSubindex(int row) const {
    bool ok = false;
    const int sub = m_logPage->sgFood->cell(0, row).toInt(&ok);
    // Column 0 holds the line's subindex. An empty or non-numeric cell gives 0, which callers
    // treat as a row with no table line yet.
    return ok ? sub : 0;
}

void TwMain::FillLogTab() {
    ++m_fillingLog;
    m_logPage->pnHelp->hide();
    // VSave runs while m_filledKind still names the meal the grid last showed. Dropped rows of the
    // tab being left are written before the grid is refilled for the new tab.
    VSave();
    const int kind = m_logPage->currentKind();
    m_logPage->showPanelOfTab(m_logPage->pgDailyLog->currentIndex());
    renameEditCommands();
    m_gridSubs.clear();
    if (diary::IsMealIndex(kind)) {
        gui::StringGrid* grid = m_logPage->sgFood;
        m_logPage->clearFoodGrid();
        datasets::TTzVFile& day = m_tables.dbVDiary();
        int row = 0;
        if (day.active()) {
            diary::RaiseEngineErrors raise;
            for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
                if (day.GetLongField("index") != kind) continue;
                const std::string desc = day.GetCField("desc");
                // Lines that HiddenLine rejects for their description and calories stay in the
                // table but get no grid row and no subindex in m_gridSubs, so VSave never drops
                // them.
                if (diary::HiddenLine(desc, day.GetRealField("cal"))) continue;
                if (row >= grid->rowCount()) m_logPage->addFoodRow();
                const int sub = day.GetLongField("subindex");
                grid->setCell(0, row, QString::number(sub));
                grid->setCell(1, row, gui::toQt(diary::Trimmed(desc)));
                grid->setCell(2, row, CountText(day.GetRealField("count")));
                grid->setCell(3, row, gui::toQt(diary::Trimmed(day.GetCField("size"))));
                m_gridSubs.push_back(sub);
                ++row;
            }
        }
        // A trailing blank row is added when the last row has text in columns 1 to 3, so there is
        // always a row to type a new food into.
        if (DailyLogPage::RowHasText(*grid, grid->rowCount() - 1, 1, 3)) m_logPage->addFoodRow();
        // Later cell edits and VSave act on this meal. A non-meal tab sets it to 0, which turns
        // both off.
        m_filledKind = kind;
    } else {
        m_filledKind = 0;
    }
    --m_fillingLog;
    Recalc();
    updateChangeFoods();
}

void TwMain::LogTabChange(int) {
    // Changing tabs ends a personal typing run, so the next keystroke takes a fresh undo snapshot.
    m_personalEditing = false;
    FillLogTab();
}

void TwMain::Recalc() {
    if (!m_profile.loaded()) return;
    datasets::TTzVFile& day = m_tables.dbVDiary();
    // Every line's value list, kept while the recalculation reads it.
    std::vector<catalogue::TDatabaseObject> lists;
    std::vector<std::string> descs;
    std::vector<std::pair<int, int>> keys;  // kind, subindex
    if (day.active()) {
        diary::RaiseEngineErrors raise;
        // Every line of the day table is read, whatever its meal, because the day totals need all
        // of them.
        for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
            lists.emplace_back();
            catalogue::RowToNutrientList(day, lists.back());
            descs.push_back(day.GetCField("desc"));
            keys.emplace_back(day.GetLongField("index"), day.GetLongField("subindex"));
        }
    }
    std::vector<diary::DayLine> lines;
    // The pointers are taken only after lists has stopped growing. Taken earlier, a reallocation
    // of lists would leave them dangling.
    for (std::size_t i = 0; i < lists.size(); ++i) lines.push_back({keys[i].first, descs[i], &lists[i]});

    // The row cells of the meal shown, but the one being typed into.
    gui::StringGrid* grid = m_logPage->sgFood;
    const int kind = m_filledKind;
    if (diary::IsMealIndex(kind)) {
        ++m_fillingLog;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const int sub = rowSubindex(row);
            const catalogue::TDatabaseObject* list = nullptr;
            // Rows with subindex 0 match no line, so their nutrient cells are emptied.
            for (std::size_t i = 0; i < keys.size() && sub > 0; ++i) {
                if (keys[i] == std::make_pair(kind, sub)) list = &lists[i];
            }
            for (std::size_t c = 0; c < m_logPage->columns().size(); ++c) {
                const int col = diary::kFixedLogColumns + static_cast<int>(c);
                // The cell just typed into is skipped. onFoodCellEdited sets m_editingCol and
                // m_editingRow around its Recalc, so the typed text is not replaced by the
                // recomputed value.
                if (col == m_editingCol && row == m_editingRow) continue;
                grid->setCell(col, row, list ? NutrientCellText(*list, m_logPage->columns()[c].field) : QString());
            }
        }
        --m_fillingLog;
    }

    diary::RecalcInputs in;
    in.lines = lines;
    std::vector<std::string> calsUsed;
    // Calories used come from every exercise row; blank rows give empty strings.
    for (const diary::ExerciseRow& row : exerciseRows()) calsUsed.push_back(row.calsUsed);
    in.calsUsed = calsUsed;
    in.metabolism = m_metabolism;
    const profile::TUserRec& u = m_profile.user();
    in.plan = GoalSettingsOf(u);
    in.person.calorieTarget = u.calorietarget;
    in.person.age = gui::fromQt(m_profilePage->edAge->text());
    in.person.sex = u.sex;
    in.summaryType = u.summarytype;
    in.goalOffset = m_logPage->goalBox->offset();
    const diary::DaySummary summary = diary::RecalcDay(in);

    // The totals grid: the meal's sums and the day's.
    gui::StringGrid* sums = m_logPage->sgDaySum;
    // When MealSlot gives 0, the meal row of the totals grid is emptied and only the day row is
    // filled.
    const int slot = diary::MealSlot(kind);
    for (std::size_t c = 0; c < m_logPage->columns().size(); ++c) {
        const int col = diary::kFixedLogColumns + static_cast<int>(c);
        const std::string& field = m_logPage->columns()[c].field;
        sums->setCell(col, 0, slot ? gui::toQt(diary::MealTotalText(summary.totals, slot, field)) : QString());
        sums->setCell(col, 1, gui::toQt(diary::DayTotalText(summary.totals, field)));
    }
    m_logPage->goalBox->SetGoals(summary.goals.lines);
    m_logPage->calMeter->setMeter(summary.meter);
    m_logPage->summaryBox->view()->setPicture(summary.picture);
}

// Captions come from the nutrient table, except for net carbs, which has a fixed caption. When the
// table is inactive or throws, the field name serves as the caption. The new columns take their
// widths from the profile, and Recalc then refills the nutrient cells.
void TwMain::RebuildColumns() {
    const profile::TUserRec& u = m_profile.user();
    std::vector<diary::LogColumn> columns = diary::LogColumns(u.DisplayList);
    std::vector<QString> captions;
    datasets::TTzDbf& nutr = m_tables.dbNutr();
    for (const diary::LogColumn& column : columns) {
        std::string caption = column.field;
        if (column.field == diary::kNetCarbName) {
            caption = "Net Carbs";
        } else if (nutr.active()) {
            try {
                caption = catalogue::ColumnCaption(nutr, column.field);
            } catch (const std::exception&) {
                // The short name stands in for a caption the nutrient table cannot give.
            }
        }
        captions.push_back(gui::toQt(caption));
    }
    m_logPage->setFoodColumns(u.dailywidth, std::move(columns), captions);
    m_logPage->setExerciseWidths(u.exwidth);
    // The nutrient cells of the rows shown follow their columns.
    Recalc();
}

void TwMain::ChangeDisplay() {
    const profile::TUserRec& u = m_profile.user();
    QTabBar* tabs = m_logPage->pgDailyLog;
    // The meal setting is compared in lower case. Example: "Four" shows Breakfast, Lunch, Dinner
    // and Snack. "three" shows the first three tabs, "six" shows Meal 1 to Meal 6, and any other
    // value shows five tabs, ending in Snack 2.
    std::string meals = u.dailymeals;
    std::transform(meals.begin(), meals.end(), meals.begin(), [](unsigned char c) { return std::tolower(c); });
    std::array<const char*, 6> captions{"Breakfast", "Lunch", "Dinner", "Snack 1", "Snack 2", "Meal 6"};
    int shown = 5;
    if (meals == "three") {
        shown = 3;
    } else if (meals == "four") {
        shown = 4;
        captions[3] = "Snack";
    } else if (meals == "six") {
        shown = 6;
        captions = {"Meal 1", "Meal 2", "Meal 3", "Meal 4", "Meal 5", "Meal 6"};
    }
    for (int tab = 0; tab < 6; ++tab) {
        tabs->setTabText(tab, captions[std::size_t(tab)]);
        tabs->setTabVisible(tab, tab < shown);
    }
    tabs->setTabVisible(diary::kExerciseTab, m_logMode != "menu");
    tabs->setTabVisible(diary::kPersonalTab, m_logMode != "menu");
    // Switching away from a hidden tab emits currentChanged, which connectDailyLog wires to
    // LogTabChange, refilling the grid.
    if (!tabs->isTabVisible(tabs->currentIndex())) tabs->setCurrentIndex(0);
    // The totals are hidden only for the exact text "false".
    m_logPage->setTotalsShown(u.showdaytotals != "false");
    RebuildColumns();
    if (m_profile.loaded()) {
        // Reloading the current date writes any unsaved change first. A failed save keeps the day
        // shown as it is.
        GoDate(m_currentDate);
    } else {
        Recalc();
    }
    updateChangeFoods();
}

void TwMain::FileSaveClick() {
    // Reloading the current date is the save: GoDate calls HardSave when the day is dirty. If
    // m_dayDirty is still set afterwards, HardSave failed.
    GoDate(m_currentDate);
    if (m_dayDirty) return;  // the day could not be written: nothing else is done
    if (m_tables.dbDiary().active()) {
        const std::string message = diary::PackDiary(m_tables.dbDiary());
        if (!message.empty()) dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(message));
    }
    SaveUser();
}

void TwMain::onFoodColumnResized(int col, int width) {
    if (!m_profile.loaded()) return;
    profile::TUserRec& u = m_profile.user();
    // Grid columns 1 to 3 (description, servings, size) map to dailywidth[0..2]. Nutrient columns
    // rewrite their DisplayList entry with the new width. Column 0 and unknown columns change
    // nothing, so the profile is not marked edited.
    if (col >= 1 && col <= 3) {
        u.dailywidth[std::size_t(col - 1)] = width;
    } else if (const diary::LogColumn* column = m_logPage->columnAt(col)) {
        u.DisplayList[std::size_t(column->entry)] = diary::DisplayEntry(column->field, width);
    } else {
        return;
    }
    m_profile.profileEdited();
}

void TwMain::onExerciseColumnResized(int col, int width) {
    // Only the four exercise columns 0 to 3 are stored, in exwidth.
    if (!m_profile.loaded() || col < 0 || col > 3) return;
    m_profile.user().exwidth[std::size_t(col)] = width;
    m_profile.profileEdited();
}

}  // namespace zelko::app
