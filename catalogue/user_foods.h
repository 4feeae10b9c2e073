// The user's own foods on the food selector's "Add / Edit" page: adding a food, deleting one,
// and storing what is typed into one of its cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::catalogue {

inline constexpr std::string_view kFoodsInUseText =
    "The food list is being changed in another window or program. Please try again in a moment.";

// Adds an empty user food (tab 13, group 48) under the next user-food number and returns that
// number; nothing when a lock was refused (nothing is added then).
std::optional<long> AddUserFood(datasets::TTzDbf& favorites);

// The question asked before deleting a food.
std::string DeleteFoodQuestion(std::string_view name);

// What typing into a cell did.
struct CellEdit {
    bool stored = false;
    std::string cellText;                    // what the cell shows now
    std::optional<std::string> servingText;  // the serving cell's new text, when it was filled in
    std::string message;                     // why nothing was stored; empty when nothing is to be said
};

// Stores the text typed into the field `field` ("food", "serving" or a nutrient's short name) of
// the user food `number`. A name typed while the serving is empty also stores the serving "1".
// A vitamin or mineral typed as a percentage ("50%") is stored as its amount; numbers are read
// as quantities ("1 1/2"; text that is not one stores 0), whole-number fields by their whole
// part; a number too large for the field is refused. Texts longer than the field are cut.
// Nothing happens for other fields, numbers below 1 or foods not in the table.
CellEdit EditUserFoodCell(datasets::TTzDbf& favorites, long number, std::string_view field,
                          std::string_view text, std::string_view servingCell);

}  // namespace zelko::catalogue
