// The day's sums per meal and for the whole day, from the day's food lines as named value
// lists: what the totals grid, the goal checks and the summary picture read.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/value_list.h"
#include "diet/goal_checks.h"

namespace zelko::diary {

inline constexpr int kMealSlots = 6;

// The named sums each meal and the day hold, in the order of the totals.
inline constexpr int kSumCount = 59;
inline constexpr std::array<std::string_view, kSumCount> kSumNames = {
    "cal",    "gl_index", "prot",   "fat",     "carb",    "fiber",  "sugar",   "sodium",  "chol",   "satfat",
    "monfat", "polyfat",  "alc",    "caf",     "calc",    "iron",   "magn",    "phos",    "pota",   "zinc",
    "copp",   "mang",     "sele",   "va",      "vd",      "ve",     "vc",      "vb1",     "vb2",    "vb3",
    "vb5",    "vb6",      "vb8",    "vb12",    "tryp",    "thre",   "isol",    "leuc",    "lysi",   "meth",
    "cyst",   "phen",     "tyro",   "vali",    "argi",    "hist",   "alan",    "aspa",    "glut",   "glyc",
    "prol",   "seri",     "fatcal", "carbcal", "protcal", "fatper", "carbper", "protper", "points",
};

// Net carbohydrate grams, carbohydrate less fiber: a derived column beside the named sums.
inline constexpr std::string_view kNetCarbName = "netcarb";

// The meal slot 1-6 of a diary index (1-4 to themselves, 6 to 5, 7 to 6); 0 for an index that
// is not a meal line (exercise, personal values, comments, meal notes).
int MealSlot(int index);

// Whether a day record is never shown or summed: its description (trimmed, any case) is "d"
// or empty and its calories are 0.
bool HiddenLine(std::string_view desc, double cal);

// A food line of the day: its diary index and description, and its value list as built from
// the diary row (every number times the row's count). The list must outlive the line.
struct DayLine {
    int index = 0;
    std::string_view desc;
    const catalogue::TDatabaseObject* values = nullptr;
};

// The glycemic index of a line's food. It belongs to the food, not to the portion: the list
// holds it times the servings, so it is divided back; 0 for a line of no servings.
double LineGlycemicIndex(const catalogue::TDatabaseObject& line);

// The line's carbohydrate less its fiber grams (both for all its servings), not below 0.
double LineNetCarbs(const catalogue::TDatabaseObject& line);

// The value a line shows in a column ("fat", or a display entry "fat#45"): the list's value,
// the food's glycemic index, or the net carbohydrates.
double LineValue(const catalogue::TDatabaseObject& line, std::string_view column);

// The text of a line's cell: calorie parts whole, points as FormatWholeFrom100, everything
// else as FormatWhole1; empty when the value is 0.
std::string LineCellText(const catalogue::TDatabaseObject& line, std::string_view column);

// The position of a name in kSumNames (kSumCount for kNetCarbName), any case, a display entry
// "fat#45" cut at "#"; -1 for any other name.
int SumIndex(std::string_view name);

// The named sums of one meal or of the day, and its net carbohydrates.
struct NutrientSums {
    std::array<double, kSumCount + 1> values{};  // by SumIndex

    // The sum of a name (see SumIndex); 0 for a name that is not summed.
    double operator[](std::string_view name) const;
    double NetCarbs() const { return values[kSumCount]; }
};

struct DayTotals {
    std::array<NutrientSums, kMealSlots> meals;  // slot 1 is meals[0]
    NutrientSums day;

    // The sums of slot 1-6; an empty set for any other slot.
    const NutrientSums& Meal(int slot) const;
};

// Sums the day's food lines into their meal slots and the day. Lines of other indexes and
// hidden lines are left out. Calorie parts and points are added as the lines round them; the
// percentages of fat, carbohydrate and protein are the shares of the summed calorie parts;
// the glycemic index is the mean of the lines' indexes weighted by their carbohydrate
// calories, per meal and over the whole day.
DayTotals TotalDay(std::span<const DayLine> lines);

// Texts of the totals grid for a column: the meal's sum (row 0; points as FormatWholeFrom100,
// others as FormatWholeFrom10) and the day's (row 1; the same formats).
std::string MealTotalText(const DayTotals& totals, int slot, std::string_view column);
std::string DayTotalText(const DayTotals& totals, std::string_view column);

// The day's values as the checks and the summary read them.
struct DayValues {
    int calories = 0, sodium = 0, cholesterol = 0, fiber = 0;  // rounded
    int fatcal = 0, carbcal = 0, protcal = 0;
    int fatgram = 0, carbgram = 0, protgram = 0;
    int fatper = 0, carbper = 0, protper = 0;
    int satfatShare = 0;              // round(satfat × 9 / calories × 100); 0 without either
    std::array<int, 5> mealShares{};  // meals 1-5 as percent of the day's calories
    double fiberGrams = 0;            // not rounded
    double points = 0;
    double netCarbs = 0;
};

DayValues ValuesOfDay(const DayTotals& totals);

// The figures the goal checks read.
diet::GoalDay GoalDayOf(const DayTotals& totals, const DayValues& values, int exerciseCalories);

}  // namespace zelko::diary
