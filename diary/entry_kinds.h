// The diary's key and entry kinds: which kind of line a diary record holds (meal, exercise,
// personal values, comment, meal note), the key prefix of a person's day, and the mapping
// between the daily-log tabs, meal names and kinds.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zelko::diary {

// Entry kinds (the diary's "index" field).
inline constexpr int kPlaceholder = 0;
inline constexpr int kExercise = 10;
inline constexpr int kPersonal = 50;
inline constexpr int kComment = 75;
inline constexpr int kFirstMealNote = 80;
inline constexpr int kLastMealNote = 85;
// The person whose days are the menus.
inline constexpr int kMenuPerson = 999;
// The longest comment or meal note kept.
inline constexpr std::size_t kMaxCommentLength = 4000;

// The six meal kinds 1, 2, 3, 4, 6 and 7 (5 is never a meal).
bool IsMealIndex(int index);
// The kinds a day's save writes and owns: the meals, exercise, personal values and the
// comment. Every other record of the day (meal notes, unknown kinds) belongs to someone else.
bool IsOwnedIndex(int index);

// The day's key prefix: the person right-justified in three characters, then "yyyymmdd".
std::string DayKey(int person, std::string_view dateText);
// "yyyymmdd".
std::string DateText(std::chrono::year_month_day date);

// The daily-log tabs keep their positions 0-7 (meal tabs are hidden, never removed): 0-5 the
// meals, 6 "Exercise", 7 "Personal".
inline constexpr int kExerciseTab = 6;
inline constexpr int kPersonalTab = 7;

// The kind a tab stands for: its caption first ("Exercise" 10, "Personal" 50), else its
// position (0-5 give 1, 2, 3, 4, 6, 7); -1 for any other tab.
int TabIndex(std::string_view caption, int position);
// The tab position of a kind (1 gives 0 ... 7 gives 5, 10 gives 6, 50 gives 7); -1 otherwise.
int TabPosition(int index);
// The kind a meal name stands for, compared in lower case: "lunch"/"meal 2" 2, "dinner"/
// "meal 3" 3, "snack 1"/"snack"/"meal 4" 4, "snack 2"/"meal 5" 6, "meal 6" 7, "exercise" 10,
// "personal" 50, anything else 1.
int MealIndexOfName(std::string_view name);

}  // namespace zelko::diary
