// The two versions of the day the kill test saves: the old one on disk, the new one a second
// program saves while the fault hook may end it at any write or sync.
#pragma once

#include <string>
#include <vector>

#include "datasets/UTzMDS.h"
#include "diary/day_log.h"

namespace zelko::diary::test {

inline constexpr int kKillPerson = 1;
inline constexpr const char* kKillDate = "20261215";
inline constexpr int kKillLines = 40;

inline std::string KillLineName(bool fresh, int n) { return (fresh ? "New line " : "Old line ") + std::to_string(n); }
inline std::string KillComment(bool fresh) { return fresh ? "The new comment" : "The old comment"; }

// Fills the day table with the day's 40 lines (meals in turn) and returns what the window holds.
inline DayInputs FillKillDay(datasets::TTzVFile& day, bool fresh, const std::string& date = kKillDate) {
    day.Zap();
    static const int meals[] = {1, 2, 3, 4, 6, 7};
    for (int n = 0; n < kKillLines; ++n) {
        const int meal = meals[n % 6];
        const int sub = f_UpdateVFile(day, meal, 0, KillLineName(fresh, n), "desc", 1, kKillPerson, date).subindex;
        f_UpdateVFile(day, meal, sub, std::to_string(fresh ? 2 * n + 1 : n + 1), "cal", 1, kKillPerson, date);
    }
    DayInputs in;
    in.person = kKillPerson;
    in.date = date;
    in.comment = KillComment(fresh);
    in.exercise = {{fresh ? "Swimming" : "Walking", "400", "30", "200"}};
    in.weight = fresh ? "71.5" : "70";
    return in;
}

}  // namespace zelko::diary::test
