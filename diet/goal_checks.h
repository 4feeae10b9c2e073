// The daily goal checks: one line of text with a pass flag per goal switched on, built from the
// day's totals, and the goal box's view of those lines (five at a time, a scroll bar from six).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diet/goal_settings.h"

namespace zelko::diet {

// The day's figures the checks read (whole numbers are the day's sums rounded).
struct GoalDay {
    int calories = 0;
    int sodium = 0;                   // mg
    int cholesterol = 0;              // mg
    double fiber = 0;                 // grams, not rounded: the line shows a decimal below 10
    int satfatShare = 0;              // percent of the day's calories from saturated fat
    std::array<int, 5> mealShares{};  // percent of the day's calories, breakfast ... snack 2
    int fatcal = 0, carbcal = 0, protcal = 0;
    int fatgram = 0, carbgram = 0, protgram = 0;
    double points = 0;
    int exerciseCalories = 0;
    // Day totals of calc, iron, magn, phos, zinc, sele, va, vd, ve, vc, vb1, vb2, vb3, vb6, vb8,
    // vb12: the first 16 positions of the allowance vector, in its order.
    std::array<double, 16> vitamins{};
};

// Who the day belongs to, as the profile page holds it.
struct GoalPerson {
    int calorieTarget = -1;  // -1 until the calorie calculation has run
    std::string age;         // the age field's text
    std::string sex;         // the sex text ("M", "Male", "F" ...)
};

// The recommended daily amounts for a sex ("M" or "F") and an age in years, in the order of
// GoalDay::vitamins (positions 16-18 of the allowance vector are not checked). The catalogue
// provides them; the diet plan cannot reach it.
using AllowanceSource = std::function<std::array<float, 19>(std::string_view sex, int age)>;

struct GoalLine {
    std::string text;
    bool passed = false;
    friend bool operator==(const GoalLine&, const GoalLine&) = default;
};

inline constexpr int kGoalBoxLines = 5;

struct GoalCheckResult {
    std::vector<GoalLine> lines;  // the "Points" line first when there is one
    int scrollMaximum = 0;        // count - 4 when there are more than five lines, else 0
};

// The points allowance of the points goal: "pointsvalue" when "pointsmanual" is on, else the
// calorie target's share, round(target / 1800 × 38).
int PointsAllowance(const GoalSettings& settings, int calorieTarget);

// One line per goal switched on that has a check, in slot order. allowances is called only
// when the vitamins goal is on and the age is 1-200; without it that line fails.
GoalCheckResult GoalChecks(const GoalSettings& settings, const GoalDay& day, const GoalPerson& person,
                           const AllowanceSource& allowances);

// The goal box: five labels, each with a pass or fail mark or none, and an overall mark.
enum class GoalMark { None, Pass, Fail };

struct GoalBoxView {
    std::array<std::string, kGoalBoxLines> labels;
    std::array<GoalMark, kGoalBoxLines> marks{};
    bool overallPassed = true;  // every line passed (also when there are none)
    bool scrollVisible = false;
    int scrollMinimum = 1;
    int scrollMaximum = 1;
    int offset = 1;  // the first line shown, from 1
};

// What the box shows of lines from the offset. An offset of 0 becomes 1; an offset past the
// last full page (the day lost lines since the user scrolled) is brought back to it.
GoalBoxView SetGoals(const std::vector<GoalLine>& lines, int offset);

}  // namespace zelko::diet
