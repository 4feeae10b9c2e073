// TwMain's editing of the daily log: typing into the food and exercise grids and the personal
// fields, Add and Delete, the Edit commands' captions per tab, the grids' pop-up menus, and one
// level of undo.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "app/menu_main.h"
#include "catalogue/percent_amount.h"
#include "datasets/UTzMDS.h"
#include "diary/day_lines.h"
#include "diary/day_log.h"
#include "diary/day_snapshot.h"
#include "diary/entry_kinds.h"
#include "diary/ui/daily_log_page.h"
#include "diary/ui/f_summary.h"
#include "diary/ui/goal_box.h"
#include "gui/dialogs.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "recipes/number_readers.h"

namespace zelko::app {
namespace {

// The whole part of a cell's number; 0 when it is none.
int WholePart(const QString& text) {
    const std::optional<double> value = recipes::ReadDecimal(text.trimmed().toStdString());
    // The cast drops the fraction toward zero: "90.7" gives 90, and text ReadDecimal cannot read
    // gives 0.
    return value ? static_cast<int>(*value) : 0;
}

QAction* ActionNamed(const std::vector<QAction*>& actions, const char* name) {
    for (QAction* a : actions)
        if (a->objectName() == name) return a;
    // Callers skip a name with no action, so a missing action is neither connected nor renamed.
    return nullptr;
}

}  // namespace

void TwMain::connectDailyLog() {
    DailyLogPage* p = m_logPage;
    connect(p->pgDailyLog, &QTabBar::currentChanged, this, &TwMain::LogTabChange);
    connect(p->sgFood, &gui::StringGrid::cellEdited, this, &TwMain::onFoodCellEdited);
    connect(p->sgExercise, &gui::StringGrid::cellEdited, this, &TwMain::onExerciseCellEdited);
    for (QLineEdit* field : {p->edDailyWeight, p->edDailyWaist, p->edDailyMetab}) {
        // textEdited fires only for user typing, while setText does not emit it. The comments box
        // has only textChanged, which also fires on setPlainText, hence the m_fillingLog check
        // below.
        connect(field, &QLineEdit::textEdited, this, &TwMain::onPersonalEdited);
        // A field's typing is one change for undo.
        connect(field, &QLineEdit::editingFinished, this, [this] { m_personalEditing = false; });
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& pos) { showLogMenu(field, pos); });
    }
    connect(p->edComments, &QPlainTextEdit::textChanged, this, [this] {
        if (m_fillingLog == 0) onPersonalEdited();
    });
    connect(p, &DailyLogPage::foodColumnResized, this, &TwMain::onFoodColumnResized);
    connect(p, &DailyLogPage::exerciseColumnResized, this, &TwMain::onExerciseColumnResized);
    connect(p->sgFood, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showLogMenu(m_logPage->sgFood, pos); });
    connect(p->sgExercise, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showLogMenu(m_logPage->sgExercise, pos); });
    p->summaryBox->setUser(&m_profile.user());
    connect(p->summaryBox, &diary::ui::SummaryBox::summaryTypeChanged, this, &TwMain::SummaryTypeChange);
    connect(p->goalBox, &diary::ui::GoalBox::goalWindowRequested, this, &TwMain::cbCustomizeClick);

    const struct {
        const char* name;
        // A pointer to a member slot, connected to the action of the same name.
        void (TwMain::*slot)();
    } commands[] = {
        {"acUndo", &TwMain::UndoClick},
        {"acAddFoodManually", &TwMain::AddClick},
        {"acDeleteFood", &TwMain::DeleteClick},
        {"acCopyFood", &TwMain::CopyItemClick},
        {"acCopyMeal", &TwMain::CopyGroupClick},
        {"acCopyDayFood", &TwMain::CopyDayFoodClick},
        {"acCopyDayAll", &TwMain::CopyDayAllClick},
        {"acCopyToFavorites", &TwMain::CopyToListClick},
        {"acPaste", &TwMain::PasteClick},
    };
    for (const auto& command : commands) {
        if (QAction* action = ActionNamed(m_actions.edit, command.name)) {
            connect(action, &QAction::triggered, this, command.slot);
        }
    }
    // Cached for enabling and disabling as undo snapshots come and go; it stays null when no
    // action has that name.
    m_undoAction = ActionNamed(m_actions.edit, "acUndo");
}

void TwMain::renameEditCommands() {
    const int kind = m_logPage->currentKind();
    const bool food = diary::IsMealIndex(kind);
    const bool exercise = kind == diary::kExercise;
    const struct {
        const char* name;
        const char* onFood;
        const char* onExercise;
        const char* onPersonal;  // nullptr: hidden
    } captions[] = {
        {"acAddFood", "&Add Food Item", nullptr, nullptr},
        {"acAddFoodManually", "&Add Food Item Manually", "&Add Exercise", nullptr},
        {"acDeleteFood", "&Delete Food Item", "&Delete Exercise", nullptr},
        {"acCopyFood", "&Copy Food Item", "&Copy Exercise", "&Copy Weight"},
        {"acCopyMeal", "Copy &Meal", "Copy All &Exercises", nullptr},
        {"acCopyDayFood", "Copy Da&y (Food Only)", nullptr, nullptr},
        {"acCopyDayAll", "Copy Day (&All values)", "Copy Day (&All values)", "Copy Day (&All values)"},
        {"acCopyToFavorites", "Copy Item to &Favorites", "Copy Exercise to &Favorites", nullptr},
        {"acPaste", "&Paste", "&Paste", "&Paste"},
        {"acAddFromFoodList", "Add from Food &List", nullptr, nullptr},
    };
    for (const auto& c : captions) {
        QAction* action = ActionNamed(m_actions.edit, c.name);
        if (!action) continue;
        // Example: on a personal tab, only Copy Weight, Copy Day (All values) and Paste stay
        // visible. Actions not in this table keep their visibility and text.
        const char* caption = food ? c.onFood : exercise ? c.onExercise : c.onPersonal;
        action->setVisible(caption != nullptr);
        if (caption) action->setText(caption);
    }
}

void TwMain::showLogMenu(QWidget* widget, const QPoint& pos) {
    if (widget == m_logPage->sgFood) m_logPage->pnHelp->hide();
    QMenu menu(this);
    for (QAction* action : m_actions.edit) {
        // The menu offers the visible edit actions except Undo. exec blocks until one is chosen or
        // the menu is dismissed.
        if (action->isVisible() && action->objectName() != "acUndo") menu.addAction(action);
    }
    menu.exec(widget->mapToGlobal(pos));
}

diary::DaySnapshot TwMain::DayState() {
    // VSave first, so the snapshot's food lines match the grid. The fields are taken untrimmed,
    // unlike dayInputs.
    VSave();
    diary::DaySnapshot s;
    if (m_tables.dbVDiary().active()) s.food = diary::FoodLinesOf(m_tables.dbVDiary());
    s.exercise = exerciseRows();
    s.weight = gui::fromQt(m_logPage->edDailyWeight->text());
    s.waist = gui::fromQt(m_logPage->edDailyWaist->text());
    s.metabolism = gui::fromQt(m_logPage->edDailyMetab->text());
    s.comment = gui::fromQt(m_logPage->edComments->toPlainText());
    return s;
}

void TwMain::TakeUndoSnapshot() {
    // m_lastState holds the state before the current change, so the undo copy is that state. Only
    // one level is kept: each call replaces the previous snapshot. Undo is enabled only while the
    // daily log page is the one shown.
    if (!m_lastState) m_lastState = std::make_unique<diary::DaySnapshot>(DayState());
    m_undo = std::make_unique<diary::DaySnapshot>(*m_lastState);
    if (m_undoAction) m_undoAction->setEnabled(m_output->currentIndex() == kPageDailyLog);
}

bool TwMain::canUndo() const {
    return m_undo != nullptr;
}

// A change of the day is done: it is unsaved, and the state after it is what the next undo
// snapshot starts from.
void TwMain::endDayChange() {
    m_dayDirty = true;
    m_lastState = std::make_unique<diary::DaySnapshot>(DayState());
}

void TwMain::UndoClick() {
    if (!m_undo) return;
    // The snapshot is copied and dropped before restoring, so undo cannot be repeated.
    const diary::DaySnapshot before = *m_undo;
    m_undo.reset();
    if (m_undoAction) m_undoAction->setEnabled(false);
    if (m_tables.dbVDiary().active()) {
        diary::RestoreFoodLines(m_tables.dbVDiary(), before.food, m_profile.PersonNumber(), dayDateText());
    }
    ++m_fillingLog;
    setExerciseRows(before.exercise);
    // The restored exercise rows get a trailing blank row when the last one has text, or when the
    // grid has no rows.
    if (m_logPage->sgExercise->rowCount() == 0 ||
        DailyLogPage::RowHasText(*m_logPage->sgExercise, m_logPage->sgExercise->rowCount() - 1, 0, 3)) {
        m_logPage->addExerciseRow();
    }
    m_logPage->edDailyWeight->setText(gui::toQt(before.weight));
    m_logPage->edDailyWaist->setText(gui::toQt(before.waist));
    m_logPage->edDailyMetab->setText(gui::toQt(before.metabolism));
    m_logPage->edComments->setPlainText(gui::toQt(before.comment));
    --m_fillingLog;
    m_filledKind = 0;  // the grid's old lines are gone with the day table's: nothing to leave
    m_personalEditing = false;
    // The restored day differs from what was saved, so it must be written.
    m_dayDirty = true;
    FillLogTab();
    // The restored state becomes the baseline, so the next change's undo snapshot returns to it.
    m_lastState = std::make_unique<diary::DaySnapshot>(before);
}

void TwMain::onPersonalEdited() {
    if (m_fillingLog > 0) return;
    // Only the first keystroke of a typing run takes an undo snapshot. Example: typing "72.5" into
    // the weight field calls this four times; the snapshot taken at "7" holds the weight from
    // before, so one undo clears all four characters. The run ends on editingFinished, a tab
    // change, or an edit elsewhere.
    if (!m_personalEditing) {
        TakeUndoSnapshot();
        m_personalEditing = true;
    }
    m_dayDirty = true;
    // The state after the typing is taken when the next change begins.
    m_lastState = std::make_unique<diary::DaySnapshot>(DayState());
}

void TwMain::onFoodCellEdited(int col, int row) {
    // Edits are ignored while the grid is being filled and when the grid does not show a meal.
    if (m_fillingLog > 0 || !diary::IsMealIndex(m_filledKind)) return;
    datasets::TTzVFile& day = m_tables.dbVDiary();
    if (!day.active()) return;
    gui::StringGrid* grid = m_logPage->sgFood;
    std::string field;
    // Column 0 (the subindex) and derived nutrient columns are not written to the table.
    if (col == 1) {
        field = "desc";
    } else if (col == 2) {
        field = "count";
    } else if (col == 3) {
        field = "size";
    } else if (const diary::LogColumn* column = m_logPage->columnAt(col); column && !column->derived) {
        field = column->field;
    } else {
        return;  // derived values are never typed
    }
    m_personalEditing = false;
    TakeUndoSnapshot();
    m_logPage->pnHelp->hide();
    QString text = grid->cell(col, row);
    const bool namedWithoutServings = col == 1 && !text.trimmed().isEmpty() && grid->cell(2, row).trimmed().isEmpty();
    // A food named in a row with no servings gets 1. Servings are read below, after this cell is
    // set, so the new line's servings value comes from the "1".
    if (namedWithoutServings) grid->setCell(2, row, "1");
    if (col >= diary::kFixedLogColumns) {
        // A vitamin or mineral typed as a share of its daily value becomes its amount.
        const QString amount = gui::toQt(catalogue::PercentToAmount(field, gui::fromQt(text)));
        if (amount != text) {
            text = amount;
            grid->setCell(col, row, text);
        }
    }
    // The servings sent with every edit come from column 2, whichever column was typed into.
    const double servings = recipes::QuantityValue(gui::fromQt(grid->cell(2, row)));
    const int sub = rowSubindex(row);
    const int person = m_profile.PersonNumber();
    const diary::CellUpdate update =
        diary::f_UpdateVFile(day, m_filledKind, sub, gui::fromQt(text), field, servings, person, dayDateText());
    // On a refused edit, the undo snapshot is dropped and the grid is refilled from the table.
    if (!update.refusal.empty()) {
        dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(update.refusal));
        // The cell shows what the line still holds.
        m_undo.reset();
        if (m_undoAction) m_undoAction->setEnabled(false);
        FillLogTab();
        return;
    }
    // A row that had no line gets the new line's subindex in column 0 and in m_gridSubs, so VSave
    // treats the line as the grid's and drops it if the row is deleted later.
    if (sub == 0 && update.subindex > 0) {
        grid->setCell(0, row, QString::number(update.subindex));
        m_gridSubs.push_back(update.subindex);
    }
    // An existing line renamed while its servings cell was empty also gets count 1 in the table,
    // not just in the grid.
    if (namedWithoutServings && sub > 0) {
        diary::f_UpdateVFile(day, m_filledKind, sub, "1", "count", 1, person, dayDateText());
    }
    if (col == 2) grid->setCell(2, row, text);
    m_editingCol = col;
    m_editingRow = row;
    Recalc();
    m_editingCol = m_editingRow = -1;
    // Typing text into the last row adds a new blank row below it.
    if (row == grid->rowCount() - 1 && DailyLogPage::RowHasText(*grid, row, 1, 3)) m_logPage->addFoodRow();
    endDayChange();
}

void TwMain::onExerciseCellEdited(int col, int row) {
    if (m_fillingLog > 0) return;
    gui::StringGrid* grid = m_logPage->sgExercise;
    m_personalEditing = false;
    TakeUndoSnapshot();
    // Only edits to calories per hour or minutes recompute calories used. Empty minutes become
    // "0". Example: 300 per hour for 45 minutes gives 300 × 45 / 60 = 225, and 250 for 50 gives
    // 208.33, rounded to 208. Without calories per hour, column 3 keeps what was typed.
    if (col == 1 || col == 2) {
        if (grid->cell(2, row).trimmed().isEmpty()) grid->setCell(2, row, "0");
        if (!grid->cell(1, row).trimmed().isEmpty()) {
            const double used = std::nearbyint(WholePart(grid->cell(1, row)) * double(WholePart(grid->cell(2, row))) / 60);
            grid->setCell(3, row, QString::number(static_cast<long long>(used)));
        }
    }
    // Any edit in the last row adds a row, even one that emptied the cell.
    if (row == grid->rowCount() - 1) m_logPage->addExerciseRow();
    Recalc();
    endDayChange();
}

void TwMain::AddClick() {
    const int kind = m_logPage->currentKind();
    gui::StringGrid* grid = nullptr;
    if (diary::IsMealIndex(kind)) {
        grid = m_logPage->sgFood;
    } else if (kind == diary::kExercise) {
        grid = m_logPage->sgExercise;
    } else {
        return;
    }
    TakeUndoSnapshot();
    // The new row is empty and selected in the description or activity column. It still marks the
    // day dirty and can be undone. Personal tabs add nothing.
    grid->setRowCount(grid->rowCount() + 1);
    grid->setCurrentCell(grid->rowCount() - 1, grid == m_logPage->sgFood ? 1 : 0);
    endDayChange();
}

void TwMain::DeleteClick() {
    const int kind = m_logPage->currentKind();
    const bool exercise = kind == diary::kExercise;
    if (!exercise && !diary::IsMealIndex(kind)) return;
    gui::StringGrid* grid = exercise ? m_logPage->sgExercise : m_logPage->sgFood;
    std::vector<int> rows;
    // A selection spanning several columns of one row yields that row once. With no selection, the
    // current row is used.
    for (const QModelIndex& index : grid->selectionModel()->selectedIndexes()) {
        if (std::find(rows.begin(), rows.end(), index.row()) == rows.end()) rows.push_back(index.row());
    }
    if (rows.empty() && grid->currentRow() >= 0) rows.push_back(grid->currentRow());
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    const QString what = rows.size() > 1 ? "{" + QString::number(rows.size()) + " items selected}"
                                         : grid->cell(exercise ? 0 : 1, rows.front()).trimmed();
    if (dialogs().ask(gui::MessageKind::Warning, "Delete item: " + what, gui::Buttons::YesNo) != gui::Answer::Yes) {
        return;
    }
    TakeUndoSnapshot();
    // Rows go from the bottom up, so the indices still to remove keep pointing at the same rows.
    // Example: rows {2, 5} remove 5, then 2.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        if (grid->rowCount() > 1) {
            grid->removeRow(*r);
        } else {
            // A sole remaining row is blanked instead of removed, so the grid always keeps one
            // row.
            for (int c = 0; c < grid->colCount(); ++c) grid->setCell(c, 0, QString());
        }
    }
    if (DailyLogPage::RowHasText(*grid, grid->rowCount() - 1, exercise ? 0 : 1, 3)) {
        grid->setRowCount(grid->rowCount() + 1);
    }
    // The cursor moves to the first deleted position, clamped to the last row.
    grid->setCurrentCell(std::min(rows.front(), grid->rowCount() - 1), exercise ? 0 : 1);
    // The day is marked dirty before VSave, because VSave does nothing on a clean day.
    m_dayDirty = true;
    VSave();  // the deleted lines leave the day table before the totals are taken
    Recalc();
    endDayChange();
}

}  // namespace zelko::app
