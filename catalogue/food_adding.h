// Adding the foods chosen in the food selector: to a meal of the day shown (the day table) or
// to the recipe being built (its in-memory ingredient lines), and which meal each add button
// and a daily-log row stand for: the data work of the selector's CopySelectedFoods. The windows
// call these and send their messages around them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzCDataSet;
class TTzDbf;
}  // namespace zelko::datasets

namespace zelko::catalogue {

// A chosen result row: the food's number, and its name and serving as listed.
struct SelectedFood {
    long number = 0;
    std::string name;
    std::string serving;
};

// An add button: its caption, the diary meal (the `index` of the day's rows) and the daily-log
// tab it shows.
struct MealButton {
    std::string_view caption;
    int meal = 0;
    int tab = 0;
};

// The add buttons for the profile's meal setting (compared in lower case): "three" Breakfast,
// Lunch, Dinner; "four" adds "Snack"; "six" "Meal 1" to "Meal 6"; anything else Breakfast,
// Lunch, Dinner, "Snack 1", "Snack 2". Meal 5 is never used: Snack 2 / "Meal 5" add to meal 6
// and "Meal 6" to meal 7.
std::vector<MealButton> MealButtons(std::string_view mealSetting);

// The daily-log row the selector was opened from: its tab position + 1 and its subindex.
struct ReplaceTarget {
    int meal = 0;
    int row = 0;
};

// The diary meal and tab of a target's tab position + 1 (1-4 keep their number, 5 is meal 6 on
// tab 4, 6 is meal 7 on tab 5); nothing outside 1-6.
std::optional<MealButton> TargetMeal(int targetMeal);

struct AddedToDay {
    int appended = 0;
    int replaced = 0;
};

// Adds the rows to meal `meal` of the day table, as lines of person `person` on `date`
// ("yyyymmdd"): each with its listed name and serving, 1 serving, and the food's values per
// serving looked up by its number (a value too large for the day's field is held at the largest
// it takes). When the target's row is in this meal, the first row replaces it (keeping its values
// when the food is gone from the tables) and the others follow it as new lines; new lines number
// on from the meal's highest subindex. Rows named kNoMatchesText are skipped. The target is
// cleared. When foodUses is given, each added food is counted for the person there.
AddedToDay AddFoodsToDay(datasets::TTzCDataSet& day, datasets::TTzDbf& foods, datasets::TTzDbf& favorites,
                         long person, std::string_view date, int meal, std::span<const SelectedFood> rows,
                         ReplaceTarget& target, datasets::TTzDbf* foodUses = nullptr);

// Appends the rows to the recipe's in-memory ingredient lines, after the lines there: fresh
// lines (serving scales -1, to be measured by the recipe builder) with the food's values per
// serving in single precision. Stops when the line numbers would not fit their field. Returns
// the number of lines added.
int AddFoodsToRecipe(datasets::TTzCDataSet& lines, datasets::TTzDbf& foods, datasets::TTzDbf& favorites,
                     std::span<const SelectedFood> rows);

}  // namespace zelko::catalogue
