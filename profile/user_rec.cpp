// Operations of the profile record's goal, value and display lists.
#include "profile/user_rec.h"

#include "platform/text_case.h"
#include "recipes/number_readers.h"

namespace zelko::profile {
namespace {

using platform::EqualNoCase;

// Returns a pointer of the list's own element type, so a const list gives a const pointer and one
// template serves both the getters and the setters. Free slots (empty names) are skipped and never
// match. The first slot whose name matches, ignoring case, wins, and later duplicates stay unseen.
template <typename List>
auto FindByName(List& list, std::string_view name) -> decltype(&list[0]) {
    if (name.empty()) return nullptr;
    for (auto& entry : list) {
        if (!entry.name.empty() && EqualNoCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

// The first slot with an empty name, or null when every slot holds a name; nothing here checks
// whether the name being added is already present.
template <typename List>
auto FreeSlot(List& list) -> decltype(&list[0]) {
    for (auto& entry : list) {
        if (entry.name.empty()) return &entry;
    }
    return nullptr;
}

}  // namespace

bool TUserRec::GetGoal(std::string_view goal) const {
    const TGoalEntry* entry = FindByName(GoalList, goal);
    return entry && entry->active != 0;
}

void TUserRec::SetGoal(std::string_view goal, bool active) {
    if (TGoalEntry* entry = FindByName(GoalList, goal)) entry->active = active ? 1 : 0;
}

bool TUserRec::GoalExists(std::string_view goal) const {
    return FindByName(GoalList, goal) != nullptr;
}

int TUserRec::GetValue(std::string_view value) const {
    const TValueEntry* entry = FindByName(ValueList, value);
    return entry ? entry->value : -1;
}

// Converts the text first and lets the integer overload do the lookup, so whether the name exists
// is only checked there.
void TUserRec::SetValue(std::string_view value, std::string_view text) {
    SetValue(value, recipes::RoundedValue(text));
}

void TUserRec::SetValue(std::string_view value, int number) {
    if (TValueEntry* entry = FindByName(ValueList, value)) entry->value = number;
}

bool TUserRec::ValueExists(std::string_view value) const {
    return FindByName(ValueList, value) != nullptr;
}

// No duplicate check: adding a name that already exists takes another slot, which lookups never
// reach because FindByName stops at the earlier one.
bool TUserRec::AddGoal(std::string_view goal, bool active) {
    TGoalEntry* slot = goal.empty() ? nullptr : FreeSlot(GoalList);
    if (!slot) return false;
    *slot = {std::string(goal), static_cast<std::uint8_t>(active ? 1 : 0)};
    return true;
}

bool TUserRec::AddValue(std::string_view value, int number) {
    TValueEntry* slot = value.empty() ? nullptr : FreeSlot(ValueList);
    if (!slot) return false;
    *slot = {std::string(value), number};
    return true;
}

bool TUserRec::AddDisplay(std::string_view column) {
    if (column.empty()) return false;
    for (auto& entry : DisplayList) {
        if (entry.empty()) {
            entry = column;
            return true;
        }
    }
    return false;
}

// Filling with default entries empties every name, which is what marks a slot free, and zeroes
// each switch and value.
void TUserRec::ClearGoalsAndValues() {
    GoalList.fill({});
    ValueList.fill({});
}

int TUserRec::DisplayCount() const {
    int n = 0;
    for (const auto& entry : DisplayList) n += entry.empty() ? 0 : 1;
    return n;
}

// Clearing first puts the defaults in table order from element 0. The 21 goals and 19 values both
// fit in 25 slots, so every add succeeds.
void SetDefaultGoalsAndValues(TUserRec& rec) {
    rec.ClearGoalsAndValues();
    static constexpr struct {
        const char* name;
        bool active;
    } kGoals[] = {
        {"calbased", true},  {"calin", true},       {"calbreak", true},    {"calmeals", false},
        {"satfat", false},   {"countprot", false},  {"countfat", false},   {"countcarb", false},
        {"fiber", true},     {"usrda", false},      {"sodium", true},      {"exercise", true},
        {"glycemic", false}, {"calzelk", true},     {"caloveride", false}, {"cholesterol", false},
        {"points", false},   {"pointsnorm", false}, {"points100", false},  {"pointsmanual", false},
        {"gramdiet", false},
    };
    static constexpr struct {
        const char* name;
        int value;
    } kValues[] = {
        {"calin", 1800},     {"calprot", 30},  {"calfat", 30},    {"calcarb", 40},         {"mealbr", 25},
        {"meallu", 25},      {"mealdi", 30},   {"meals1", 10},    {"meals2", 10},          {"satfat", 15},
        {"fiber", 25},       {"sodium", 1400}, {"glycemic", 50},  {"caloverideval", 1800}, {"cholvalue", 300},
        {"pointsvalue", 24}, {"gramfat", 60},  {"gramprot", 135}, {"gramcarb", 180},
    };
    for (const auto& g : kGoals) rec.AddGoal(g.name, g.active);
    for (const auto& v : kValues) rec.AddValue(v.name, v.value);
}

// Each column is "field#width"; all eight start at width 45 and take display slots 1 to 8 once the
// list is emptied.
void SetDefaultDisplay(TUserRec& rec) {
    rec.DisplayList.fill({});
    for (const char* column :
         {"cal#45", "fat#45", "chol#45", "sodium#45", "carb#45", "sugar#45", "fiber#45", "prot#45"}) {
        rec.AddDisplay(column);
    }
}

}  // namespace zelko::profile
