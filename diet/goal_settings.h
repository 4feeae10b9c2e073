// The profile's daily goals and goal values as plain lists, so the diet plan's logic can read
// and change them without knowing the profile record. The profile copies its lists in and out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko::diet {

struct GoalSwitch {
    std::string name;  // empty = free slot
    bool on = false;
};

struct GoalValue {
    std::string name;  // empty = free slot
    int value = 0;
};

// Names are matched without regard to case; the first entry of a name counts; an empty name
// is never found.
struct GoalSettings {
    std::vector<GoalSwitch> goals;  // in slot order
    std::vector<GoalValue> values;

    bool Goal(std::string_view name) const;  // false when absent
    bool HasGoal(std::string_view name) const;
    int Value(std::string_view name) const;  // -1 when absent, as the profile reads it
    bool HasValue(std::string_view name) const;
    void SetGoal(std::string_view name, bool on);     // nothing when absent
    void SetValue(std::string_view name, int value);  // nothing when absent
};

// ASCII case-insensitive equality of two names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace zelko::diet
