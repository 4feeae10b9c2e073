// TwMain's daily-log clipboard: copying food lines, meals, days, exercise and the weight as
// "#ZELK#" text, pasting it back into the day shown, and copying to the favourites and the
// exercise list.
#include <QApplication>
#include <QLabel>
#include <QClipboard>
#include <QLineEdit>

#include "app/main_tables.h"
#include "app/menu_main.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "diary/copy_to_lists.h"
#include "diary/day_lines.h"
#include "diary/entry_kinds.h"
#include "diary/log_clipboard.h"
#include "diary/ui/daily_log_page.h"
#include "gui/dialogs.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"

namespace zelko::app {
namespace {

void SetClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(gui::toQt(text));
}

// Converts the clipboard text for ParseClipboard and the list-copy plans; all text goes through
// std::string.
std::string ClipboardText() {
    return gui::fromQt(QGuiApplication::clipboard()->text());
}

}  // namespace

void TwMain::CopyItemClick() {
    // VSave first, so rows deleted from the grid are gone from the day table before its lines are
    // copied.
    VSave();
    const int kind = m_logPage->currentKind();
    if (diary::IsMealIndex(kind)) {
        // The item is found in the day table by the current row's subindex. A blank row, or a row
        // whose line has no subindex yet, gets the selection message instead.
        const int sub = rowSubindex(m_logPage->sgFood->currentRow());
        for (const diary::FoodLine& line : diary::FoodLinesOf(m_tables.dbVDiary(), kind)) {
            if (sub > 0 && line.subindex == sub) {
                SetClipboard(diary::CopyFoodItemText(line));
                return;
            }
        }
        dialogs().showMessage(gui::MessageKind::Information, "Please select a food item before trying to copy");
    } else if (kind == diary::kExercise) {
        const std::vector<diary::ExerciseRow> rows = exerciseRows();
        const int row = m_logPage->sgExercise->currentRow();
        // A current row outside the grid copies nothing and shows no message.
        if (row >= 0 && row < static_cast<int>(rows.size())) SetClipboard(diary::CopyExerciseText(rows[std::size_t(row)]));
    } else {
        // Personal tabs copy the weight field, even when it is empty.
        SetClipboard(diary::CopyWeightText(gui::fromQt(m_logPage->edDailyWeight->text().trimmed())));
    }
}

void TwMain::CopyGroupClick() {
    VSave();
    const int kind = m_logPage->currentKind();
    if (kind == diary::kExercise) {
        SetClipboard(diary::CopyAllExercisesText(exerciseRows()));
        return;
    }
    // Personal tabs copy nothing here.
    if (!diary::IsMealIndex(kind)) return;
    const std::vector<diary::FoodLine> lines = diary::FoodLinesOf(m_tables.dbVDiary(), kind);
    if (lines.empty()) {
        dialogs().showMessage(gui::MessageKind::Information, "No Food to Copy");
        // An empty meal also empties the clipboard, so a later paste cannot pick up older text.
        SetClipboard("");
        return;
    }
    SetClipboard(diary::CopyMealText(lines));
}

void TwMain::CopyDayFoodClick() {
    VSave();
    // All meals' food lines of the day, not just the tab shown.
    const std::vector<diary::FoodLine> lines = diary::FoodLinesOf(m_tables.dbVDiary());
    if (lines.empty()) {
        dialogs().showMessage(gui::MessageKind::Information, "No Food to Copy");
        SetClipboard("");
        return;
    }
    SetClipboard(diary::CopyDayFoodText(lines));
}

void TwMain::CopyDayAllClick() {
    VSave();
    const std::vector<diary::FoodLine> lines = diary::FoodLinesOf(m_tables.dbVDiary());
    std::vector<diary::ExerciseRow> rows = exerciseRows();
    const std::string weight = gui::fromQt(m_logPage->edDailyWeight->text().trimmed());
    // An exercise row counts when any of its four cells has text. When there is no food, no
    // exercise and no weight, the clipboard is left as it was.
    const bool anyExercise = std::any_of(rows.begin(), rows.end(), [](const diary::ExerciseRow& r) {
        return !r.activity.empty() || !r.calsPerHour.empty() || !r.minutes.empty() || !r.calsUsed.empty();
    });
    if (lines.empty() && !anyExercise && weight.empty()) {
        dialogs().showMessage(gui::MessageKind::Information, "There is no data to copy for the current day.");
        return;
    }
    SetClipboard(diary::CopyDayAllText(lines, rows, weight));
}

void TwMain::PasteClick() {
    // The flow: parse the clipboard, describe what the day holds, let PlanPaste choose a step, ask
    // when needed, then write the food lines and fill the exercise and weight from the clipboard
    // lines.
    m_logPage->pnHelp->hide();
    VSave();
    datasets::TTzVFile& day = m_tables.dbVDiary();
    const diary::ParsedClipboard clipboard = diary::ParseClipboard(ClipboardText());
    if (!clipboard.refusal.empty()) {
        dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(clipboard.refusal));
        return;
    }
    const int kind = m_logPage->currentKind();
    diary::PasteTarget target;
    target.onFoodTab = diary::IsMealIndex(kind);
    target.dayHasFood = day.active() && !diary::FoodLinesOf(day).empty();
    target.mealHasFood = target.onFoodTab && day.active() && !diary::FoodLinesOf(day, kind).empty();
    for (const diary::ExerciseRow& row : exerciseRows()) {
        // Only activity or calories per hour count here as exercise data, unlike CopyDayAllClick,
        // which counts any of the four cells.
        if (!row.activity.empty() || !row.calsPerHour.empty()) target.exerciseHasData = true;
    }
    target.weightNotEmpty = !m_logPage->edDailyWeight->text().trimmed().isEmpty();
    const diary::PastePlan plan = diary::PlanPaste(clipboard, target);

    bool replace = false;
    switch (plan.step) {
        case diary::PasteStep::Beep:
            dialogs().beep();
            return;
        case diary::PasteStep::Refuse:
            dialogs().showMessage(gui::MessageKind::Information, gui::toQt(plan.message));
            return;
        case diary::PasteStep::AskReplace: {
            const gui::Answer answer = dialogs().ask(gui::MessageKind::Warning, gui::toQt(diary::kReplaceQuestion),
                                                     gui::Buttons::YesNoCancel);
            // Cancel stops the paste, Yes replaces, and No pastes alongside what the day holds.
            if (answer == gui::Answer::Cancel) return;
            replace = answer == gui::Answer::Yes;
            break;
        }
        case diary::PasteStep::PasteOneFood:
        case diary::PasteStep::Paste:
            break;
    }
    // With no active day table, nothing is pasted, even after the question was answered.
    if (!day.active()) return;
    m_personalEditing = false;
    TakeUndoSnapshot();
    // On the exercise or personal tabs, food lines go to meal 1.
    const int meal = diary::IsMealIndex(kind) ? kind : 1;
    const diary::PasteOutcome outcome = diary::PasteFoodLines(day, clipboard, plan, replace, meal,
                                                              m_profile.PersonNumber(), dayDateText());
    // A single pasted food touches only the food lines. Exercise and weight lines are applied only
    // for the other steps.
    if (plan.step != diary::PasteStep::PasteOneFood) {
        ++m_fillingLog;
        if (replace && plan.clearExercise) m_logPage->clearExerciseGrid();
        if (replace && plan.clearWeight) m_logPage->edDailyWeight->clear();
        gui::StringGrid* ex = m_logPage->sgExercise;
        for (const diary::ClipLine& line : clipboard.lines) {
            if (line.kind == 'E' || line.kind == 'G') {
                // Each exercise line fills the last row when that row's activity is empty;
                // otherwise a new row is added for it. Weight lines overwrite the field, so the
                // last one wins.
                int row = ex->rowCount() - 1;
                if (!ex->cell(0, row).trimmed().isEmpty()) {
                    m_logPage->addExerciseRow();
                    row = ex->rowCount() - 1;
                }
                ex->setCell(0, row, gui::toQt(line.exercise.activity));
                ex->setCell(1, row, gui::toQt(line.exercise.calsPerHour));
                ex->setCell(2, row, gui::toQt(line.exercise.minutes));
                ex->setCell(3, row, gui::toQt(line.exercise.calsUsed));
            } else if (line.kind == 'W' || line.kind == 'X') {
                m_logPage->edDailyWeight->setText(gui::toQt(line.weight));
            }
        }
        if (DailyLogPage::RowHasText(*ex, ex->rowCount() - 1, 0, 3)) m_logPage->addExerciseRow();
        --m_fillingLog;
    }
    // Lines pasted into the meal shown are the grid's from now on.
    if (replace && (plan.clearMeal || plan.clearDayFood)) m_gridSubs.clear();
    m_dayDirty = true;
    // With m_filledKind at 0, FillLogTab's VSave skips the comparison of the old grid against the
    // pasted table, so no new line is dropped. The grid is then refilled from the table, and
    // endDayChange records the pasted state for the next undo.
    m_filledKind = 0;
    FillLogTab();
    endDayChange();
    if (!outcome.message.empty()) dialogs().showMessage(gui::MessageKind::Information, gui::toQt(outcome.message));
}

void TwMain::CopyToListClick() {
    // The selected item is copied to the clipboard first and read back, so the plan judges
    // whatever the clipboard holds afterwards. On a personal tab, the weight is still copied
    // before the return below.
    CopyItemClick();
    const int kind = m_logPage->currentKind();
    const std::string text = ClipboardText();
    const bool exercise = kind == diary::kExercise;
    if (!exercise && !diary::IsMealIndex(kind)) return;
    const diary::ListCopyPlan plan =
        exercise ? diary::PlanCopyToExerciseList(text) : diary::PlanCopyToFavorites(text);
    if (!plan.refusal.empty()) {
        dialogs().showMessage(gui::MessageKind::Information, gui::toQt(plan.refusal));
        return;
    }
    if (dialogs().ask(gui::MessageKind::Information, gui::toQt(plan.question), gui::Buttons::YesNo) !=
        gui::Answer::Yes) {
        return;
    }
    const diary::ListCopyResult result = exercise ? diary::AddToExerciseList(m_tables.dbExercise(), plan.exercises)
                                                  : diary::AddToFavorites(m_tables.dbFavorites(), plan.foods);
    if (!result.message.empty()) dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(result.message));
    // The list windows are told only when lines were added.
    if (!result.numbers.empty()) tellListWindows();
}

}  // namespace zelko::app
