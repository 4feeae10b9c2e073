// The five diet types: their captions, the kind of daily summary each draws, and the goals and
// values each switches on when the user picks it. Plain values; the profile applies them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko::diet {

// One diet type, by the profile's "style" 0-4.
struct DietType {
    int style;
    std::string_view choiceItem;      // the diet-type choice's item ("Carb Counting (Atkins)")
    std::string_view typeCaption;     // "Atkins (or gram counter)"
    std::string_view calorieCaption;  // "Grams of Carbs per day"
    std::string_view targetCaption;   // "Target Carbs(grams) per day:"
    std::string_view summaryType;     // the profile's "summarytype" it chooses ("gram counter")
};

// The five types in style order.
const std::array<DietType, 5>& DietTypes();

// The type of a style; nullptr outside 0-4.
const DietType* DietTypeByStyle(int style);

// What choosing a diet type does to the profile's goals and values.
struct DietPreset {
    std::vector<std::string> goalsOn;                 // in the order switched on; all other goals off
    std::vector<std::pair<std::string, int>> values;  // ValueList entries set
    std::string summaryType;
};

// The preset of a style. pointsNormWasOn / pointsManualWasOn are the goals "pointsnorm" and
// "pointsmanual" before the change: the points plan keeps the user's choice of allowance.
// A style outside 0-4 switches every goal off, sets no value and leaves summaryType empty.
DietPreset PresetFor(int style, bool pointsNormWasOn, bool pointsManualWasOn);

}  // namespace zelko::diet
