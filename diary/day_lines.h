// Food lines between the day table and the clipboard: the lines a copy command takes from the
// day table, and pasting clipboard lines into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diary/log_clipboard.h"

namespace zelko::datasets {
class TTzVFile;
}

namespace zelko::diary {

// The meal's lines in day-table order (lines whose name is "d" or empty with no calories left
// out); meal 0 gives the whole day's food lines.
std::vector<FoodLine> FoodLinesOf(datasets::TTzVFile& day, int mealIndex = 0);

struct PasteOutcome {
    int added = 0;
    int refused = 0;       // lines whose values do not fit the day, or a meal already full
    std::string message;   // how many lines were left out (the clipboard's malformed ones too); "" for none
};

// Pastes the clipboard's food lines into the day table as the plan says: Yes to the question
// (replace) first clears the meal or the day's food. A food item and meal lines go into the
// current meal; day and all-values lines into the meal they were copied from (a kind that is no
// meal becomes 1). Each line gets the next subindex of its meal (one above the largest), so lines
// pasted twice stay apart. Exercise rows and the weight are the window's to place.
PasteOutcome PasteFoodLines(datasets::TTzVFile& day, const ParsedClipboard& clipboard, const PastePlan& plan,
                            bool replace, int currentMeal, int person, std::string_view date);

}  // namespace zelko::diary
