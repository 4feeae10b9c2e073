/*
 * Maps between diary entry kinds, daily-log tab positions and meal names, and builds the date and
 * day-key texts. kMealsByTab links tab positions 0-5 to meal kinds and is searched in both
 * directions.
 */
#include "diary/entry_kinds.h"

#include <array>
#include <cstdio>

#include "catalogue/value_list.h"

namespace zelko::diary {

namespace {
// Kind 5 is skipped, so tab 4 is kind 6 and tab 5 is kind 7.
constexpr std::array<int, 6> kMealsByTab = {1, 2, 3, 4, 6, 7};
}

bool IsMealIndex(int index) { return index >= 1 && index <= 7 && index != 5; }

bool IsOwnedIndex(int index) {
    return IsMealIndex(index) || index == kExercise || index == kPersonal || index == kComment;
}

std::string DayKey(int person, std::string_view dateText) {
    char prefix[16];
    // %3d right-justifies the person, so person 7 gives "  7" before the date text.
    std::snprintf(prefix, sizeof prefix, "%3d", person);
    return std::string(prefix) + std::string(dateText);
}

std::string DateText(std::chrono::year_month_day date) {
    char text[16];
    // Zero padding gives eight characters for years 0-9999, so the texts sort in date order.
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

int TabIndex(std::string_view caption, int position) {
    // Captions are checked before position, so an Exercise tab is found at whatever position it
    // sits.
    if (caption == "Exercise") return kExercise;
    if (caption == "Personal") return kPersonal;
    if (position >= 0 && position < int(kMealsByTab.size())) return kMealsByTab[std::size_t(position)];
    return -1;
}

int TabPosition(int index) {
    for (std::size_t i = 0; i < kMealsByTab.size(); ++i)
        if (kMealsByTab[i] == index) return int(i);
    if (index == kExercise) return kExerciseTab;
    if (index == kPersonal) return kPersonalTab;
    return -1;
}

int MealIndexOfName(std::string_view name) {
    const std::string n = catalogue::LowerAscii(name);
    if (n == "lunch" || n == "meal 2") return 2;
    if (n == "dinner" || n == "meal 3") return 3;
    if (n == "snack 1" || n == "snack" || n == "meal 4") return 4;
    if (n == "snack 2" || n == "meal 5") return 6;
    if (n == "meal 6") return 7;
    if (n == "exercise") return kExercise;
    if (n == "personal") return kPersonal;
    // Any name not listed above, such as "breakfast" or "meal 1", falls back to kind 1.
    return 1;
}

}  // namespace zelko::diary
