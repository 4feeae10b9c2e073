// Goal lists shaped like a new profile's, for the goal tests: every goal off unless named;
// and check lines printed readably.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string_view>
#include <utility>

#include "diet/goal_checks.h"
#include "diet/goal_settings.h"

namespace zelko::diet {

// Readable failures: a check line as its text and mark.
inline void PrintTo(const GoalLine& line, std::ostream* os) {
    *os << '"' << line.text << "\" " << (line.passed ? "pass" : "fail");
}

}  // namespace zelko::diet

namespace zelko::diet::testing {

inline GoalSettings Plan(std::initializer_list<std::string_view> on,
                         std::initializer_list<std::pair<std::string_view, int>> values = {}) {
    GoalSettings s;
    for (const char* goal :
         {"calbased",   "calin",       "calbreak", "calmeals",   "satfat",    "countprot",    "countfat",
          "countcarb",  "fiber",       "usrda",    "sodium",     "exercise",  "glycemic",     "calzelk",
          "caloveride", "cholesterol", "points",   "pointsnorm", "points100", "pointsmanual", "gramdiet"}) {
        s.goals.push_back({goal, false});
    }
    s.values = {{"calin", 1800},  {"calprot", 30},         {"calfat", 30},     {"calcarb", 40},
                {"mealbr", 25},   {"meallu", 25},          {"mealdi", 30},     {"meals1", 10},
                {"meals2", 10},   {"satfat", 15},          {"fiber", 25},      {"sodium", 1400},
                {"glycemic", 50}, {"caloverideval", 1800}, {"cholvalue", 300}, {"pointsvalue", 24},
                {"gramfat", 60},  {"gramprot", 135},       {"gramcarb", 180}};
    for (std::string_view goal : on) s.SetGoal(goal, true);
    for (const auto& [name, value] : values) s.SetValue(name, value);
    return s;
}

}  // namespace zelko::diet::testing
