// The choices of the Personal Profile page that the body calculations read: units, sex,
// activity levels, exercise programs, weekly-rate lists, and the field labels of each unit.
#pragma once

#include <span>
#include <string_view>

namespace zelko::diet {

enum class Units { English, Metric };  // pounds and inches, or kilograms and centimetres
enum class Sex { Female, Male };

// The profile's "measure": "English" is English, anything else Metric.
Units UnitsOfMeasure(std::string_view measure);
std::string_view MeasureName(Units units);  // "English" or "Metric"

// The sex choice's text: male when its first letter is "m" or "M", else female.
Sex ReadSex(std::string_view choice);

// Activity levels 1-5 (choice index + 1) and the calories each adds to the metabolism
// (0, 100, 200, 400, 800; 0 for a level outside 1-5).
std::span<const std::string_view> ActivityLevelItems();
int ActivityCalories(int level);

// Exercise programs 0-3 and their calories per day (0, 150, 300, 450; 0 outside 0-3).
std::span<const std::string_view> ExerciseProgramItems();
int ExerciseCalories(int program);

// The weekly-rate list of the units (14 English items, 24 Metric) and the pounds per week
// that an index stands for (0 for an index outside the list).
std::span<const std::string_view> WeeklyRateItems(Units units);
double WeeklyPounds(Units units, int index);

// Labels of the fields whose unit changes with the units.
struct FieldLabels {
    std::string_view height;          // "Height (inches):"
    std::string_view heightHint;      // "(without shoes, to nearest inch )"
    std::string_view waist;           // "Waist Measurement (inches):"
    std::string_view waistHint;
    std::string_view weeklyUnit;      // "pounds per week"
    std::string_view weeklyEquivalent;  // "Equivalent pounds per week:"
    std::string_view weight;          // "Weight (pounds):"
    std::string_view weightHint;
};
const FieldLabels& LabelsFor(Units units);

}  // namespace zelko::diet
