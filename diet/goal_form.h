// The controls of the "Personalize your Diet Goals" window as plain values: loading them from
// the goal lists, the checks of "Save Settings" and copying them back.
#pragma once

#include <array>
#include <string>

#include "diet/goal_settings.h"

namespace zelko::diet {

// Check boxes, radio buttons and the number fields as typed.
struct GoalForm {
    bool calin = false;
    bool zelkCalories = false;  // radio rbCal1, the computed target
    bool ownCalories = false;   // radio rbCal2, "Use my own # of calories -->"
    std::string caloverideval;
    bool calmeals = false;
    std::array<std::string, 5> meals;  // Brkfst., Lunch, Dinner, Snack1, Snack2 percents
    bool satfat = false;
    std::string satfatValue;
    bool fiber = false;
    std::string fiberValue;
    bool cholesterol = false;
    std::string cholValue;
    bool points = false;
    bool normPoints = false;  // radio "Based on my metabolism -->"
    bool ownPoints = false;   // radio of the own points number
    std::string pointsValue;
    bool calbreak = false;
    std::string calfat, calcarb, calprot;
    bool gramdiet = false;
    std::string gramfat, gramcarb, gramprot;
    bool usrda = false;
    bool sodium = false;
    std::string sodiumValue;
    bool exercise = false;
};

// The controls as the lists hold them; a value absent from the lists shows "-1".
GoalForm GoalFormFrom(const GoalSettings& settings);

// The messages of every failing check of "Save Settings", each followed by "\n", in the
// window's order; empty when the form may be saved. Numbers are read as their whole part
// (unreadable text reads as 0).
std::string ValidateGoalForm(const GoalForm& form);

// Sets the goals and values from the form; goals and values absent from the lists are not
// added.
void CopyGoalForm(const GoalForm& form, GoalSettings& settings);

}  // namespace zelko::diet
