/*
 * Turns text copied from the diary into a question for the user, then adds the chosen foods to the
 * favourites table or the exercises to the exercise list, giving each new row its own number. The
 * plan functions only read the clipboard, and each sets either a refusal or a question. The add
 * functions reserve a run of numbers at once from a counter row kept in the table itself, keyed by
 * number 0 in index order 1, then append one row per item under the append lock. A refused lock or
 * an engine failure during adding is reported as the result's message.
 */
#include "diary/copy_to_lists.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "catalogue/food_numbers.h"
#include "datasets/UTzFDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/field_limits.h"
#include "recipes/number_readers.h"

namespace zelko::diary {

using datasets::TTzDbf;

namespace {

constexpr int kFirstExerciseNumber = 10;
constexpr const char* kCounterLocked = "The list's counter is in use by another program; nothing was added. Please try again.";

// Counts a number only when the whole trimmed text is a number: '12' gives 12, while '12a', empty
// text or an out-of-range value gives 0.
long WholeNumber(std::string_view text) {
    const std::string t = Trimmed(text);
    long value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return (ec == std::errc() && end == t.data() + t.size()) ? value : 0;
}

// How a table keeps its counter: the key field, the field holding the next number, the tag.
struct Counter {
    const char* keyField;
    const char* valueField;  // character (favourites) or numeric (exercise list)
    long start;              // value of a new counter row
};

// Looks for the counter row, keyed by number 0, through index order 1, leaving the table on it
// when found.
bool FindCounter(TTzDbf& table, const Counter& c) {
    table.SetOrderTo(1);
    return table.FindExact(catalogue::NumberKey(0));
}

// Reads the counter in any field form: character text as a whole number, numeric with decimals
// truncated toward zero, otherwise as a whole number.
long ReadCounter(TTzDbf& table, const Counter& c) {
    const int n = table.FieldNo(c.valueField);
    if (table.FieldType(n) == 'C') return WholeNumber(table.GetCField(c.valueField));
    return table.FieldDec(n) ? long(table.GetRealField(c.valueField)) : long(table.GetLongField(c.valueField));
}

// A character field gets the decimal text; otherwise the value is stored as a 32-bit int.
void WriteCounterValue(TTzDbf& table, const Counter& c, long value) {
    const int n = table.FieldNo(c.valueField);
    if (table.FieldType(n) == 'C')
        table.SetCField(c.valueField, std::to_string(value));
    else
        table.SetLongField(c.valueField, std::int32_t(value));
}

// Takes `count` consecutive numbers: first(counter value) gives the first of them. The counter
// row is made when missing (under the append lock, looked for again once the lock is held) and
// is read and rewritten under its record lock. -1 when a lock was refused.
template <typename First>
long TakeNumbers(TTzDbf& table, const Counter& c, long count, First first) {
    if (!FindCounter(table, c)) {
        if (!table.ALock()) return -1;
        // Another program may add the counter row between the first look and the append lock, so
        // it is looked for again while the lock is held. This keeps a second counter row from
        // being made.
        if (!FindCounter(table, c)) {
            table.ClearRecord();
            table.SetLongField(c.keyField, 0);
            WriteCounterValue(table, c, c.start);
            table.AppendRec();
        }
        table.UnLock();
        // Found again after the unlock, so the table sits on the counter row before its record
        // lock is taken; if it is still missing, the result is -1.
        if (!FindCounter(table, c)) return -1;
    }
    const std::uint32_t record = std::uint32_t(table.recNo());
    if (!table.RLock()) return -1;
    table.Go(record);  // read again now that nobody else can change it
    const long number = first(ReadCounter(table, c));
    table.Go(record);  // first() may have looked at other rows
    // The counter moves past the whole run, so concurrent callers never get overlapping numbers.
    WriteCounterValue(table, c, number + count);
    table.ReplaceRec();
    table.UnLock();
    return number;
}

// Appends the buffer filled beforehand. It returns false, with nothing appended, when the append
// lock is refused.
bool AppendLocked(TTzDbf& table) {
    if (!table.ALock()) return false;
    table.AppendRec();
    table.UnLock();
    return true;
}

// Scans every row in natural order for the largest item_num, then sets order 1 again, the order
// FindCounter uses.
long HighestUserFood(TTzDbf& favorites) {
    long highest = 0;
    favorites.SetOrderTo(0);
    for (favorites.GoTop(); !favorites.dEOF(); favorites.Skip(1))
        highest = std::max<long>(highest, favorites.GetLongField("item_num"));
    favorites.SetOrderTo(1);
    return highest;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

ListCopyPlan PlanCopyToFavorites(std::string_view clipboard) {
    ListCopyPlan plan;
    const ParsedClipboard parsed = ParseClipboard(clipboard);
    // The kind letter is the character right after the clipboard marker, and it is read only when
    // the text is recognised as ours. Anything but F, M or D is refused, and only lines of that
    // kind are kept.
    const char kind = parsed.ours ? clipboard[kClipboardMarker.size()] : ' ';
    if (kind != 'F' && kind != 'M' && kind != 'D') {
        plan.refusal = kNoFoodCopied;
        return plan;
    }
    for (const ClipLine& line : parsed.lines)
        if (line.kind == kind) plan.foods.push_back(line.food);
    if (kind == 'F') {
        // A single-food copy keeps just its first food line. The question names it only when that
        // line has a description.
        if (plan.foods.size() > 1) plan.foods.resize(1);
        plan.question = plan.foods.empty() || plan.foods[0].desc.empty()
                            ? "add *Item* to Food Selector/Favorites?"
                            : "add:  " + Quoted(plan.foods[0].desc) + " to Food Selector/Favorites?";
    } else if (kind == 'M') {
        plan.question = "add *All Items from Meal* to Food Selector/Favorites?";
    } else {
        plan.question = "Add *All Items for Day* Item to Food Selector/Favorites?";
    }
    return plan;
}

ListCopyPlan PlanCopyToExerciseList(std::string_view clipboard) {
    ListCopyPlan plan;
    // Needs the exact '#ZELK#E/' start. The question names the activity only when exactly one
    // exercise line was found; none or several both show '[multiple exercises]'.
    if (!clipboard.starts_with("#ZELK#E/")) {
        plan.refusal = kNoExerciseCopied;
        return plan;
    }
    for (const ClipLine& line : ParseClipboard(clipboard).lines)
        if (line.kind == 'E') plan.exercises.push_back(line.exercise);
    const std::string name =
        plan.exercises.size() == 1 ? plan.exercises[0].activity : std::string("[multiple exercises]");
    plan.question = "add:  " + Quoted(name) + " to Exercise List?";
    return plan;
}

ListCopyResult AddToFavorites(TTzDbf& favorites, const std::vector<FoodLine>& foods) {
    ListCopyResult result;
    // Empty input returns at once, with no numbers and no message, and leaves the counter
    // untouched.
    if (foods.empty()) return result;
    RaiseEngineErrors raise;
    try {
        const Counter counter{"item_num", "food", catalogue::kFirstUserFoodNumber};
        // One counter update reserves a number for every food, so the rows get first, first + 1,
        // and so on.
        const long first = TakeNumbers(favorites, counter, long(foods.size()), [&](long value) {
            if (value >= catalogue::kFirstUserFoodNumber) return value + 1;
            // A damaged counter: go on after the highest user food, never reusing a number.
            return std::max<long>(catalogue::kFirstUserFoodNumber, HighestUserFood(favorites)) + 1;
        });
        if (first < 0) {
            result.message = kCounterLocked;
            return result;
        }
        const std::vector<FieldInfo> fields = FieldsOf(favorites);
        const auto& names = FoodLineNutrients();
        // A nutrient is written only when the table has a field of that name and the value fits
        // its width and decimals. Otherwise it stays as ClearRecord left it.
        for (std::size_t i = 0; i < foods.size(); ++i) {
            const FoodLine& food = foods[i];
            favorites.ClearRecord();
            favorites.SetLongField("tab_num", catalogue::kFavoritesTab);
            favorites.SetLongField("group_num", catalogue::kFavoritesGroup);
            favorites.SetLongField("item_num", std::int32_t(first + long(i)));
            favorites.SetCField("food", food.desc);
            favorites.SetCField("serving", food.size);
            for (std::size_t n = 0; n < names.size(); ++n) {
                auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& x) { return x.name == names[n]; });
                if (f != fields.end() && FitsField(food.nutrients[n], f->length, f->decimals))
                    SetNumber(favorites, *f, food.nutrients[n]);
            }
            // A refused append stops here. The rows already appended stay in the table, and their
            // numbers remain in result.numbers.
            if (!AppendLocked(favorites)) {
                result.message = "The favourites are in use by another program; not every food was added.";
                return result;
            }
            result.numbers.push_back(first + long(i));
        }
    } catch (...) {
        // An engine failure part way through also keeps the rows appended so far and reports the
        // failure text.
        result.message = CurrentFailureText();
    }
    return result;
}

ListCopyResult AddToExerciseList(TTzDbf& exercises, const std::vector<ExerciseRow>& rows) {
    ListCopyResult result;
    if (rows.empty()) return result;
    RaiseEngineErrors raise;
    try {
        const Counter counter{"ex_id", "calories", kFirstExerciseNumber};
        // A counter of 0 or less gives 10; otherwise the stored value is the first number to use.
        // Traced: a new counter row holds 10, two rows get 10 and 11, the counter becomes 12, and
        // the next call starts at 12.
        const long first = TakeNumbers(exercises, counter, long(rows.size()), [](long value) {
            return value > 0 ? value : long(kFirstExerciseNumber);
        });
        if (first < 0) {
            result.message = kCounterLocked;
            return result;
        }
        const int caloriesField = exercises.FieldNo("calories");
        // The calories field's width limits the stored value, with 4 used when no such field is
        // found.
        const int width = caloriesField ? exercises.FieldLen(caloriesField) : 4;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double perHour = recipes::WholeValue(rows[i].calsPerHour);
            exercises.ClearRecord();
            exercises.SetLongField("ex_id", std::int32_t(first + long(i)));
            exercises.SetCField("activity", rows[i].activity);
            // A per-hour value that does not fit the field's width is stored as 0.
            exercises.SetLongField("calories", FitsField(perHour, width, 0) ? std::int32_t(perHour) : 0);
            if (!AppendLocked(exercises)) {
                result.message = "The exercise list is in use by another program; not every exercise was added.";
                return result;
            }
            result.numbers.push_back(first + long(i));
        }
    } catch (...) {
        result.message = CurrentFailureText();
    }
    return result;
}

}  // namespace zelko::diary
