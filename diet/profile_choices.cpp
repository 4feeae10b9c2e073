// The choices of the Personal Profile page that the body calculations read.
#include "diet/profile_choices.h"

#include <array>

namespace zelko::diet {
namespace {

// Items are shown in this order and item i is activity level i + 1, whose calories sit at
// kActivityCalories[i], so the two arrays must keep the same length and order.
constexpr std::array<std::string_view, 5> kActivityItems{
    "Level 1 - Sedentary",
    "Level 2 - Low Activity (occasional stairs or walking short distances)",
    "Level 3 - Medium Activity (stairs or walking frequently)",
    "Level 4 - High Activity (a lot of lifting, walking, etc.)",
    "Level 5 - Very High Activity (construction or hard labor)",
};
// Indexed by level - 1: level 4 reads kActivityCalories[3] and adds 400 calories to the
// metabolism.
constexpr std::array<int, 5> kActivityCalories{0, 100, 200, 400, 800};

// The double blanks are part of the texts users have always seen.
constexpr std::array<std::string_view, 4> kExerciseItems{
    "No Exercise",
    "Light Exercise (short walks),  150 calories/day",
    "Moderate Exercise (long walks, light running, etc.) 300 calories/day",
    "Heavy Exercise (heavy running, bicycling, etc.)  450 calories/day",
};
// Indexed directly by the exercise program 0-3; each value repeats the figure printed in the
// matching item's text, so changing one means changing the other.
constexpr std::array<int, 4> kExerciseCalories{0, 150, 300, 450};

// Same indexes as kEnglishPounds: index 2, "1 pound", stands for 1.0 pound per week.
constexpr std::array<std::string_view, 14> kEnglishWeekly{
    "nothing", "1/2 pound", "1 pound", "1 1/2 pounds", "2 pounds", "2 1/2 pounds", "3 pounds",
    "4 pounds", "5 pounds", "6 pounds", "7 pounds", "8 pounds", "9 pounds", "10 pounds",
};
constexpr std::array<double, 14> kEnglishPounds{0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10};

// Same indexes as kMetricPounds; the calculations never read the kilos, only the pound figures
// beside them.
constexpr std::array<std::string_view, 24> kMetricWeekly{
    "nothing", "0.1 kilos", "0.2 kilos", "0.3 kilos", "0.4 kilos", "0.5 kilos",
    "0.6 kilos", "0.7 kilos", "0.8 kilos", "0.9 kilos", "1.0 kilos", "1.1 kilos",
    "1.2 kilos", "1.3 kilos", "1.4 kilos", "1.5 kilos", "1.6 kilos", "1.7 kilos",
    "1.8 kilos", "1.9 kilos", "2.0 kilos", "3.0 kilos", "4.0 kilos", "5.0 kilos",
};
// Each item's kilos turned into pounds at about 2.2046 per kilo and rounded to two places: index
// 5, 0.5 kilos, is 1.1 pounds, so both unit lists feed the same pound-based calculation.
constexpr std::array<double, 24> kMetricPounds{
    0, 0.22, 0.44, 0.66, 0.88, 1.1, 1.32, 1.54, 1.76, 1.98, 2.2, 2.43,
    2.65, 2.87, 3.09, 3.31, 3.53, 3.75, 3.97, 4.19, 4.41, 6.61, 8.82, 11.02,
};

// Aggregate initialisation is positional, so these eight texts must follow the member order of
// FieldLabels: height, heightHint, waist, waistHint, weeklyUnit, weeklyEquivalent, weight,
// weightHint.
constexpr FieldLabels kEnglishLabels{
    "Height (inches):",
    "(without shoes, to nearest inch )",
    "Waist Measurement (inches):",
    "(horizontal at your belly button:  1/4\" accuracy)",
    "pounds per week",
    "Equivalent pounds per week:",
    "Weight (pounds):",
    "(no clothes, to nearest pound)",
};
// Same positional order as kEnglishLabels; a reordered FieldLabels would silently swap labels in
// both.
constexpr FieldLabels kMetricLabels{
    "Height (cm):",
    "(without shoes, to nearest cm. )",
    "Waist Measurement (cm):",
    "(horizontal at your belly button:  1 cm accuracy)",
    "kilos per week",
    "Equivalent kilos per week:",
    "Weight (kilos):",
    "(no clothes, kilos to 1 decimal place)",
};

}  // namespace

// Exact, case-sensitive match: "english" or an empty text falls to Metric.
Units UnitsOfMeasure(std::string_view measure) {
    return measure == "English" ? Units::English : Units::Metric;
}

std::string_view MeasureName(Units units) {
    return units == Units::English ? "English" : "Metric";
}

// Only the first character is looked at: "male", "Man" and "m" give Male; "", "Female" and
// anything else give Female.
Sex ReadSex(std::string_view choice) {
    return !choice.empty() && (choice.front() == 'm' || choice.front() == 'M') ? Sex::Male : Sex::Female;
}

std::span<const std::string_view> ActivityLevelItems() { return kActivityItems; }

// The range check keeps level 0, 6 or a negative level from indexing outside the array; all of
// them add 0.
int ActivityCalories(int level) {
    return level >= 1 && level <= 5 ? kActivityCalories[static_cast<std::size_t>(level - 1)] : 0;
}

std::span<const std::string_view> ExerciseProgramItems() { return kExerciseItems; }

int ExerciseCalories(int program) {
    return program >= 0 && program <= 3 ? kExerciseCalories[static_cast<std::size_t>(program)] : 0;
}

std::span<const std::string_view> WeeklyRateItems(Units units) {
    if (units == Units::English) return kEnglishWeekly;
    return kMetricWeekly;
}

// The index must come from WeeklyRateItems of the same units; an index valid for Metric, such as
// 20, is outside the 14-item English list and returns 0.
double WeeklyPounds(Units units, int index) {
    const std::span<const double> pounds =
        units == Units::English ? std::span<const double>(kEnglishPounds) : std::span<const double>(kMetricPounds);
    if (index < 0 || static_cast<std::size_t>(index) >= pounds.size()) return 0;
    return pounds[static_cast<std::size_t>(index)];
}

// Returns a reference to a namespace-scope constexpr object, so it stays valid for the whole run.
const FieldLabels& LabelsFor(Units units) {
    return units == Units::English ? kEnglishLabels : kMetricLabels;
}

}  // namespace zelko::diet
