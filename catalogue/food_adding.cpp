// Adding chosen foods to the day or to a recipe.
#include "catalogue/food_adding.h"

#include <algorithm>

#include "catalogue/field_fit.h"
#include "catalogue/food_catalogue.h"
#include "catalogue/food_search.h"
#include "catalogue/food_use.h"
#include "catalogue/nutrient_list.h"
#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"

namespace zelko::catalogue {
namespace {

using datasets::TTzCDataSet;
using datasets::TTzDbf;

constexpr int kFirstValueField = 7;  // food tables: tab_num ... serving come first

// This is the placeholder row of a search with no results. It names no food, and both add
// functions skip it.
bool Listed(const SelectedFood& row) {
    return row.name != kNoMatchesText;
}

// Sets a numeric field of the target whatever its decimals, held within what the field takes.
void SetNumber(TTzCDataSet& target, std::string_view name, double value) {
    const int n = target.FieldNo(name);
    // Missing and non-numeric fields are ignored, so callers can pass any food field name whether
    // the target has it or not.
    if (n == 0 || (target.FieldType(n) != 'N' && target.FieldType(n) != 'F')) return;
    // The value is first held within the field's width, so a number too large is stored as the
    // largest the field takes.
    value = FittedToField(value, RangeOfField(target, name));
    if (target.FieldDec(n) > 0) {
        target.SetRealField(name, value);
    } else {
        // The second clamp keeps the cast within int32 for whole-number fields wider than ten
        // digits.
        target.SetLongField(name, static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
    }
}

// The food's values per serving into the day row, by the names of the food table's value fields.
void SetDayValues(TTzCDataSet& day, TTzDbf& food) {
    // The nutrient list is built from the food's current row. Each value field is then written
    // under its own name, and SetNumber skips names that the day table lacks.
    TDatabaseObject list;
    RowToNutrientList(food, list);
    for (int n = kFirstValueField; n <= food.FieldCount(); ++n) {
        const std::string name = food.Field(n);
        SetNumber(day, name, NutrientValue(name, list));
    }
}

}  // namespace

std::vector<MealButton> MealButtons(std::string_view mealSetting) {
    // The setting is lowercased, so "Three" and "THREE" pick the same buttons.
    const std::string setting = LowerAscii(mealSetting);
    if (setting == "three") return {{"Breakfast", 1, 0}, {"Lunch", 2, 1}, {"Dinner", 3, 2}};
    if (setting == "four") return {{"Breakfast", 1, 0}, {"Lunch", 2, 1}, {"Dinner", 3, 2}, {"Snack", 4, 3}};
    if (setting == "six") {
        return {{"Meal 1", 1, 0}, {"Meal 2", 2, 1}, {"Meal 3", 3, 2},
                {"Meal 4", 4, 3}, {"Meal 5", 6, 4}, {"Meal 6", 7, 5}};
    }
    return {{"Breakfast", 1, 0}, {"Lunch", 2, 1}, {"Dinner", 3, 2}, {"Snack 1", 4, 3}, {"Snack 2", 6, 4}};
}

std::optional<MealButton> TargetMeal(int targetMeal) {
    // Example: 5 gives meal 6 on tab 4, the fifth button. Both 0 and 7 give nothing, so no row is
    // replaced.
    if (targetMeal >= 1 && targetMeal <= 4) return MealButton{{}, targetMeal, targetMeal - 1};
    if (targetMeal == 5) return MealButton{{}, 6, 4};
    if (targetMeal == 6) return MealButton{{}, 7, 5};
    return std::nullopt;
}

AddedToDay AddFoodsToDay(TTzCDataSet& day, TTzDbf& foods, TTzDbf& favorites, long person,
                         std::string_view date, int meal, std::span<const SelectedFood> rows,
                         ReplaceTarget& target, TTzDbf* foodUses) {
    AddedToDay added;
    const ReplaceTarget wanted = target;
    // The caller's target is cleared at once, so it applies to this call only, even when no row
    // matches or no row is added.
    target = {};
    const std::optional<MealButton> targetMeal = TargetMeal(wanted.meal);

    // The meal's highest line number, and the record of the row to replace.
    long highest = 0;
    int replaceRecord = 0;
    // Only rows of this meal count. An empty meal leaves highest at 0, so new lines start at
    // subindex 1.
    for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
        if (day.GetLongField("index") != meal) continue;
        const long subindex = day.GetLongField("subindex");
        highest = std::max(highest, subindex);
        // A row can become the one replaced only when the target's meal is this meal.
        if (targetMeal && targetMeal->meal == meal && subindex == wanted.row) replaceRecord = day.recNo();
    }

    for (const SelectedFood& row : rows) {
        if (!Listed(row)) continue;
        TTzDbf* food = FindFood(foods, favorites, row.number);
        const bool replace = replaceRecord > 0;
        if (replace) {
            day.Go(replaceRecord);
        } else {
            day.ClearRecord();
            SetNumber(day, "person", double(person));
            day.SetCField("date", date);
            SetNumber(day, "index", meal);
            SetNumber(day, "subindex", double(++highest));
        }
        day.SetCField("desc", row.name);
        SetNumber(day, "count", 1);
        day.SetCField("size", row.serving);
        if (food) SetDayValues(day, *food);
        if (replace) {
            day.ReplaceRec();
            ++added.replaced;
            replaceRecord = 0;  // the rest follow as new lines
        } else {
            day.AppendRec();
            ++added.appended;
        }
        // Replaced and new lines are counted alike.
        if (foodUses) NoteFoodUse(*foodUses, person, row.number, date);
    }
    return added;
}

int AddFoodsToRecipe(TTzCDataSet& lines, TTzDbf& foods, TTzDbf& favorites,
                     std::span<const SelectedFood> rows) {
    const long count = long(lines.RecCount());
    // Starting from the record count keeps new sort orders past both the line count and the
    // largest sort_order present. Example: three lines sorted 1, 2 and 7 give 7, and the first new
    // line gets 8.
    long highest = count;
    for (lines.GoTop(); !lines.dEOF(); lines.Skip(1))
        highest = std::max<long>(highest, lines.GetLongField("sort_order"));
    const FieldRange sortRange = RangeOfField(lines, "sort_order");

    int added = 0;
    for (const SelectedFood& row : rows) {
        if (!Listed(row)) continue;
        const long sortOrder = highest + added + 1;
        // Lines added before the one that does not fit stay, and only they are counted.
        if (!FitsField(double(sortOrder), sortRange)) break;
        TTzDbf* food = FindFood(foods, favorites, row.number);
        lines.ClearRecord();
        SetNumber(lines, "sort_order", double(sortOrder));
        // Example: with 3 lines present, the first added line gets ingred_id 5 and the next gets
        // 6.
        SetNumber(lines, "ingred_id", double(count + 1 + added + 1));
        SetNumber(lines, "serv_scale", -1);
        lines.SetCField("food", row.name);
        lines.SetCField("serving", row.serving);
        lines.SetCField("ing_serv", row.serving);
        SetNumber(lines, "ing_scale", -1);
        if (food) {
            for (int n = kFirstValueField; n <= food->FieldCount(); ++n) {
                const std::string name = food->Field(n);
                // Only numeric fields with decimals are copied. Whole-number and character value
                // fields keep their cleared values.
                if (food->FieldType(n) != 'N' || food->FieldDec(n) == 0) continue;
                SetNumber(lines, name, double(float(food->GetRealField(name))));
            }
        }
        lines.AppendRec();
        ++added;
    }
    return added;
}

}  // namespace zelko::catalogue
