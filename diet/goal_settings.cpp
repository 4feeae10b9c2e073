// Look-ups in the plain goal and value lists.
#include "diet/goal_settings.h"

namespace zelko::diet {
namespace {

// Only A-Z are folded. Other bytes, including non-ASCII letters, must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <typename Entry>
Entry* Find(std::vector<Entry>& entries, std::string_view name) {
    // Free slots have empty names, so refusing an empty name keeps it from matching the first free
    // slot.
    if (name.empty()) return nullptr;
    for (Entry& entry : entries) {
        // The first match wins, so a later entry with the same name is never read or set.
        if (SameName(entry.name, name)) return &entry;
    }
    return nullptr;
}

template <typename Entry>
const Entry* Find(const std::vector<Entry>& entries, std::string_view name) {
    // Reuses the mutable search, which only reads, and hands the result back as const.
    return Find(const_cast<std::vector<Entry>&>(entries), name);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool GoalSettings::Goal(std::string_view name) const {
    const GoalSwitch* goal = Find(goals, name);
    return goal != nullptr && goal->on;
}

bool GoalSettings::HasGoal(std::string_view name) const {
    return Find(goals, name) != nullptr;
}

int GoalSettings::Value(std::string_view name) const {
    const GoalValue* value = Find(values, name);
    // A stored -1 looks the same as an absent value; HasValue tells them apart.
    return value != nullptr ? value->value : -1;
}

bool GoalSettings::HasValue(std::string_view name) const {
    return Find(values, name) != nullptr;
}

void GoalSettings::SetGoal(std::string_view name, bool on) {
    if (GoalSwitch* goal = Find(goals, name)) goal->on = on;
}

void GoalSettings::SetValue(std::string_view name, int value) {
    if (GoalValue* entry = Find(values, name)) entry->value = value;
}

}  // namespace zelko::diet
