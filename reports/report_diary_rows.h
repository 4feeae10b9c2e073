// A person's diary rows as the daily log report and the CSV export read them: every record of a
// day (or of a range of days) in key order, with its 52 nutrient values per serving and its
// comment, read straight from the diary table.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/nutrient_names.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::reports {

struct DiaryRow {
    std::string date;  // "yyyymmdd"
    int index = 0;     // the entry kind
    int subindex = 0;
    std::string desc;  // trailing blanks removed
    std::string size;
    double count = 0;
    std::array<double, catalogue::kNutrientCount> nutrients{};  // per serving, kNutrientNames order
    std::string comment;  // the comments memo of a comment row (at most 4000 characters)

    double nutrient(std::string_view name) const;  // 0 for a name that is not a nutrient
};

// Whether the day load never shows the row: a description "d" or empty with no calories.
bool IsHiddenRow(const DiaryRow& row);

// The person's rows from the first date to the last ("yyyymmdd", both included) in key order.
// Engine failures come out as exceptions (the diary's text in what()).
std::vector<DiaryRow> ReadDiaryRows(datasets::TTzDbf& diary, int person, std::string_view from,
                                    std::string_view to);

// The meal name of a meal kind under the profile's meal setting: "Breakfast", "Lunch",
// "Dinner", "Snack 1", "Snack 2" (6), "Meal 6" (7); "Meal 1" ... "Meal 6" when the setting is
// "six". Empty for a kind that is no meal.
std::string MealName(int index, std::string_view dailyMeals);

}  // namespace zelko::reports
