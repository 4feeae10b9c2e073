// One level of undo for the day shown: what the day table, the exercise grid and the personal
// fields held before the last change on the page. Plain values; the window takes one before
// each change and puts it back on Undo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diary/day_log.h"
#include "diary/log_clipboard.h"

namespace zelko::datasets {
class TTzVFile;
}

namespace zelko::diary {

struct DaySnapshot {
    std::vector<FoodLine> food;  // every meal's lines with their subindexes
    std::vector<ExerciseRow> exercise;
    std::string weight, waist, metabolism, comment;
    friend bool operator==(const DaySnapshot&, const DaySnapshot&) = default;
};

// Empties the day table and writes the lines back with their own kinds and subindexes, for the
// person and date.
void RestoreFoodLines(datasets::TTzVFile& day, const std::vector<FoodLine>& lines, int person,
                      std::string_view date);

}  // namespace zelko::diary
