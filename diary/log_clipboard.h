// The daily log's clipboard text: lines of food, exercise and weight behind the "#ZELK#"
// marker, written by the copy commands and read back by paste, and the rules that decide what
// a paste does to the day shown. Pure functions: no tables, no clipboard.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "diary/day_log.h"

namespace zelko::diary {

inline constexpr std::string_view kClipboardMarker = "#ZELK#";
// Larger clipboard texts are refused: no day holds that much.
inline constexpr std::size_t kMaxClipboardBytes = 1024 * 1024;

inline constexpr std::string_view kNeedFoodTab = "You must be on a Food tab to Paste a Food.";
inline constexpr std::string_view kReplaceQuestion = "Replace existing data?";
inline constexpr std::string_view kClipboardTooLarge =
    "The clipboard holds more than 1 MB of text; nothing was pasted.";

// One food line: the day table's fields from index on, without the memo.
struct FoodLine {
    int index = 1;
    int subindex = 0;
    std::string desc;
    double count = 1;
    std::string size;
    std::array<double, 52> nutrients{};  // in the order of FoodLineNutrients()
    friend bool operator==(const FoodLine&, const FoodLine&) = default;
};

// The 52 nutrient fields of a food line in the diary's order: cal, gl_index, prot, fat, carb,
// fiber, sugar, sodium ... seri.
const std::array<std::string_view, 52>& FoodLineNutrients();

// The line's 57 values separated by TAB: whole numbers for index and subindex, count as
// FormatWhole2, nutrients as FormatWhole1, texts trimmed (TAB and line breaks become blanks).
std::string FoodLineText(const FoodLine& line);
// The four exercise values: calories per hour, minutes, calories used, activity.
std::string ExerciseText(const ExerciseRow& row);

// The copy commands' texts.
std::string CopyFoodItemText(const FoodLine& line);                 // "#ZELK#F/" + line
std::string CopyMealText(const std::vector<FoodLine>& lines);       // "#ZELK#M/" lines, CR LF between
std::string CopyDayFoodText(const std::vector<FoodLine>& lines);    // "#ZELK#D/" lines, CR LF between
std::string CopyExerciseText(const ExerciseRow& row);               // "#ZELK#E/" + values + CR LF
std::string CopyAllExercisesText(const std::vector<ExerciseRow>& rows);
std::string CopyWeightText(std::string_view weight);                // "#ZELK#W/" + weight
std::string CopyDayAllText(const std::vector<FoodLine>& lines, const std::vector<ExerciseRow>& rows,
                           std::string_view weight);

struct ClipLine {
    char kind = 'F';  // F, M, D, A (food), E, G (exercise), W, X (weight)
    FoodLine food;
    ExerciseRow exercise;
    std::string weight;
};

struct ParsedClipboard {
    bool ours = false;     // it starts with a known marker; otherwise paste only beeps
    std::string refusal;   // set when the text is refused as a whole
    std::vector<ClipLine> lines;
    int skipped = 0;       // malformed lines left out
    int count(char kind) const;
    bool has(char kind) const { return count(kind) > 0; }
};

// Reads a clipboard text. It must start with "#ZELK#" and a known kind; lines end at LF (a CR
// before it belongs to the line end); a line may repeat the marker. Food lines must have exactly
// 57 values, exercise lines at least four; numbers are read leniently (unreadable gives 0), texts
// lose control bytes and are cut to their field's width. Empty exercise lines are dropped
// quietly; malformed lines are counted in skipped.
ParsedClipboard ParseClipboard(std::string_view text);

// What the day shown holds, as far as paste cares.
struct PasteTarget {
    bool onFoodTab = false;
    bool dayHasFood = false;
    bool mealHasFood = false;
    bool exerciseHasData = false;  // a row with an activity or calories per hour
    bool weightNotEmpty = false;
};

enum class PasteStep {
    Beep,          // not our text
    Refuse,        // show message, change nothing
    PasteOneFood,  // the first food item into the current meal
    AskReplace,    // ask kReplaceQuestion (Yes/No/Cancel), then paste
    Paste,         // paste without asking
};

struct PastePlan {
    PasteStep step = PasteStep::Beep;
    std::string message;
    // What Yes to the question clears before pasting (No keeps everything, Cancel stops).
    bool clearMeal = false;
    bool clearDayFood = false;
    bool clearExercise = false;
    bool clearWeight = false;
};

// The paste rules: a food item needs a food tab (as does a meal: it goes into the current meal); day or all-values food over existing food, a meal
// over the meal's food, exercise over exercise rows and a weight over a weight ask first.
PastePlan PlanPaste(const ParsedClipboard& clipboard, const PasteTarget& target);

// "<n> pasted line(s) could not be read and <was|were> left out."; empty for 0.
std::string SkippedLinesMessage(int skipped);

}  // namespace zelko::diary
