// Body metrics and the daily calorie target: basal metabolism, body-fat estimate, body-mass
// index, and the calories per day that reach the target weight at the chosen weekly rate.
// Plain functions over the values of the Personal Profile page; the results carry the
// numbers and the caption texts the profile and plan pages show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diet/profile_choices.h"

namespace zelko::diet {

enum class DietStyle : int { CalorieCounting = 0, HealthyHeart = 1, Points = 2, CarbGrams = 3, Zone = 4 };

// The profile page's fields as typed, before they are read as numbers.
struct ProfileFields {
    std::string measure;       // "English" or "Metric"
    std::string sex;           // the sex choice's text ("Male", "Female")
    std::string age;
    std::string height;
    std::string weight;
    std::string waist;         // "32 1/4" allowed
    std::string target;        // target weight
    int activityIndex = -1;    // 0-4, -1 when none is chosen
    int gainLose = 0;          // 0 lose, 1 gain
    int weekly = 0;            // index into the weekly-rate list of the units
    int exercise = 0;          // program 0-3
    int style = 0;             // diet type, see DietStyle
};

// The values every calculation reads.
struct ProfileInputs {
    Units units = Units::English;
    Sex sex = Sex::Female;
    int age = 0;               // years
    int height = 0;            // inches or centimetres
    int weight = 0;            // pounds or kilograms
    double waist = 0;          // inches or centimetres
    int activity = 0;          // level 1-5; 0 = none
    int target = 0;            // target weight, pounds or kilograms
    bool gain = false;         // false: lose weight
    int weekly = 0;            // index into WeeklyRateItems(units)
    int exercise = 0;          // program 0-3
    DietStyle style = DietStyle::CalorieCounting;
};

// The diet plan's switches and values the calorie target and the main figure depend on
// (the profile's goals "caloveride", "pointsmanual" and values "caloverideval",
// "pointsvalue", "gramcarb").
struct PlanSwitches {
    bool calOverride = false;
    int calOverrideValue = 0;
    bool pointsManual = false;
    int pointsValue = 0;
    int gramCarb = 0;
};

// Reads the fields: age, height, weight and target as their whole part (digits, one ".",
// "-" only in front; anything else is 0), the waist as a quantity (anything else is 0),
// the sex by its first letter, the activity level as index + 1.
ProfileInputs ReadProfileFields(const ProfileFields& fields);

// Age 1-140, height 24-96 inches or 61-244 cm, weight 80-600 pounds or 36-227 kg.
bool InputsInRange(const ProfileInputs& inputs);

struct BodyMetrics {
    int bodyFat = 0;     // percent, 0 when negative or not computable
    int metabolism = 0;  // calories per day including the activity level's amount
};

// Basal metabolism (Harris-Benedict) plus the activity amount, and the body-fat percentage
// estimated from waist and weight. All outputs are 0 when age, height, weight, activity or
// waist is 0.
BodyMetrics ComputeBodyMetrics(Units units, Sex sex, double age, double waist, int activity,
                               double weight, double height);

// Body-mass index rounded to one decimal; 0 when the height is not above 0.
double ComputeBmi(Units units, double weight, double height);

// "this BMI is in the range: Underweight" / "Normal" / "Overweight" / "Obese".
std::string BmiRangeText(double bmi);

// "this is in the range:  Underweight" … "Obese" for a body-fat percentage, which is first
// held to 10-37 (women) or 2-30 (men).
std::string BodyFatRangeText(Sex sex, int percent);

inline constexpr std::string_view kUnknown = "??";

// What the "Recalculate Metabolism" calculation shows and keeps.
struct MetabolismResult {
    bool inRange = false;      // InputsInRange
    int metabolism = 0;        // the metabolism to keep (0 when not shown)
    // The "You use up:" caption and the day's metabolism field; unset: leave as they are.
    std::optional<std::string> metabolismCaption;
    std::optional<std::string> dailyMetabolism;
    int bodyFat = 0;
    std::string bodyFatCaption;  // the percentage, or "??"
    std::string bodyFatRange;    // "this is in the range:  ..."
    double bmi = 0;              // 0 when not computed
    std::string bmiCaption;      // one decimal with ".0" dropped, or "??"
    std::string bmiRange;        // empty when not computed
};
MetabolismResult RecalcMetab(const ProfileInputs& inputs);

// What the goals calculation shows and keeps.
struct GoalsResult {
    std::string targetDescription;      // "(target weight:  150 pounds)"
    bool computed = false;              // false: weight out of range or no metabolism
    int metabolism = 0;
    int exerciseCalories = 0;
    int totalUsed = 0;                  // metabolism + exercise
    std::optional<int> calorieTarget;   // to keep in the profile; unset when not computed
    int mainFigure = 0;                 // calories, points or carbohydrate grams by diet type
    int net = 0;                        // target - metabolism - exercise
    double weeklyChange = 0;            // pounds per week (kilos in Metric), + gain / - loss
    std::optional<double> weeksToTarget;

    struct ProfileCaptions {
        std::string metabolism;         // "You use up:"; "??" when not computed
        std::string calories;           // "Each day, you will eat": the main figure
        std::string weeklyChange;       // "1.0", "n/a"; empty when not computed
        std::string changeWord;         // "you will lose:" / "you will gain:"
        std::string weeks;              // whole weeks to the target, "--" or empty
    } profile;
    struct PlanCaptions {               // all "??" when not computed
        std::string caloriesPerDay;     // the main figure
        std::string metabolism;
        std::string exercise;
        std::string totalUsed;
        std::string net;                // "0", "-500 lost", "300 gained"
        std::string weeklyChange;
    } plan;
};
GoalsResult RecalcGoals(const ProfileInputs& inputs, const PlanSwitches& plan);

}  // namespace zelko::diet
