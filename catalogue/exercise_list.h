// The exercise list ("Add Exercise"): the built-in basic list of 50 activities scaled to the
// user's weight, and the user's favourite exercises in "dbexercise.dbf" (ex_id, activity,
// calories per hour; the row with ex_id 0 is the counter whose calories hold the next number).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::catalogue {

struct Exercise {
    std::string activity;
    int calories = 0;  // per hour
};

struct BasicExercise {
    std::string_view activity;
    int calories;  // per hour, for a person of 150 pounds
};
extern const std::array<BasicExercise, 50> kBasicExercises;

// The lines shown instead of an empty favourites list.
inline constexpr std::array<std::string_view, 5> kNoFavoriteExercisesLines = {
    "No Favorites have been added.",
    "To add a new favorite:", "* Type the item into your daily exercise log.",
    "* Right mouse click on the exercise", "* Select Copy Exercise to Favorites from the popup menu"};

// The basic list for a weight (pounds, or kilograms when metric): each figure × weight ÷ 150,
// rounded; a weight of 0 or below counts as 150 pounds.
std::vector<Exercise> BasicExerciseList(double weight, bool metric);

struct FavoriteExercise {
    long id = 0;  // ex_id
    std::string activity;
    int calories = 0;
};

// The favourites in number order: rows numbered above 0, deleted rows left out.
std::vector<FavoriteExercise> LoadFavoriteExercises(datasets::TTzDbf& table);

// Appends the exercises as favourites under consecutive numbers from the counter row (created
// with 10 when missing), holding the counter's lock from reading it to writing the next number
// back. A counter that is not above every number in use continues after the highest. Returns the
// first number given, nothing when a lock was refused or the numbers no longer fit the counter.
std::optional<long> AddFavoriteExercises(datasets::TTzDbf& table, std::span<const Exercise> exercises);

// The question asked before deleting a favourite.
std::string DeleteExerciseQuestion(std::string_view activity);

// Deletes the favourite with this number (never the counter row) and packs the table. False when
// there is no such favourite or its lock was refused.
bool DeleteFavoriteExercise(datasets::TTzDbf& table, long id);

// The row of the daily exercise grid an added exercise goes into: the last row when its activity
// is blank, else a new row after it (rows.size()).
std::size_t ExerciseGridRow(std::span<const std::string> activities);

}  // namespace zelko::catalogue
