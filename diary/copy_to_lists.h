// Copying what was copied from the daily log into the user's lists: food lines into the
// favourites ("fav30.dbf", the food selector's own foods) and exercises into the exercise list
// ("dbexercise.dbf"). Numbers come from each table's counter row, which is held locked from
// reading it to writing it back, so two programs never hand out the same number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diary/log_clipboard.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::diary {

inline constexpr std::string_view kNoFoodCopied =
    "No food items found have been copied.  Please Copy a food item before pasting it to your Favorites list.";
inline constexpr std::string_view kNoExerciseCopied =
    "No Exercises have been copied.  Please Copy an exercise before pasting it to the exercise list.";

// What a copy to a list would add, and the question to ask first (Yes/No); or the refusal to
// show when the clipboard holds nothing for that list.
struct ListCopyPlan {
    std::string refusal;
    std::string question;
    std::vector<FoodLine> foods;
    std::vector<ExerciseRow> exercises;
};

// From the clipboard after a food copy: it must start with "#ZELK#F/", "#ZELK#M/" or "#ZELK#D/".
ListCopyPlan PlanCopyToFavorites(std::string_view clipboard);
// From the clipboard after an exercise copy: it must start with "#ZELK#E/".
ListCopyPlan PlanCopyToExerciseList(std::string_view clipboard);

struct ListCopyResult {
    std::vector<long> numbers;  // the numbers the new rows got
    std::string message;        // set when not everything could be added
};

// Adds the food lines to the favourites (tab 13, group 48) with numbers one above the counter
// row's value (the row is made with 40000 when missing; a damaged counter below 40000 goes on
// after the highest user food), which then
// holds the number after the last one used. The values are copied as the lines hold them: per
// serving already.
ListCopyResult AddToFavorites(datasets::TTzDbf& favorites, const std::vector<FoodLine>& foods);

// Adds the exercises to the exercise list with numbers from the counter row's value on (the row
// is made with 10 when missing), which then holds the number after the last one used.
ListCopyResult AddToExerciseList(datasets::TTzDbf& exercises, const std::vector<ExerciseRow>& rows);

}  // namespace zelko::diary
