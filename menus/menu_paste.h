// Pasting a menu into the diary: the food lines and meal notes of menu days become those of
// a run of a person's days.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::menus {

struct PasteResult {
    int daysPasted = 0;
    // Messages to show (a note that could not be read or written); pasting goes on after them.
    std::vector<std::string> messages;
    // Set when nothing was pasted (the diary stayed locked or failed); empty otherwise.
    std::string failure;
};

// Pastes menu day `day` (1-31) onto the person's day `start` ("yyyymmdd"), or with day 0
// every menu day from 1 to the last one holding a food line or a note onto `start` and the
// days after it. Each target day's food lines and meal notes become exactly the menu day's
// (the lines numbered 1, 2, ... per meal in the menu's order); its exercise, personal values,
// comment and any other record stay as they are. Pasting onto the menu person's days stops at
// 31 January, the last day a menu has. The diary is held under its file lock throughout.
PasteResult PasteMenu(datasets::TTzDbf& diary, int menu, int day, int person, std::string_view start);

}  // namespace zelko::menus
