// How often each user has added each food from the food selector ("fooduse.dbf": person,
// item_num, uses, last day of use), and the search order it gives: the foods a user adds most
// come first.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::catalogue {

struct FoodRow;

// Uses per food number, of one person.
using FoodUses = std::unordered_map<long, long>;

// The person's counts.
FoodUses LoadFoodUses(datasets::TTzDbf& uses, long person);

// Counts one more use of the food by the person on date ("yyyymmdd"), under the record lock from
// reading the count to writing it (or the append lock for a first use). False when the lock was
// refused or the person (1 and up) or number cannot be stored; nothing is written then.
bool NoteFoodUse(datasets::TTzDbf& uses, long person, long number, std::string_view date);

// Puts the user's own foods (group 48) and the foods used before first, most used first, and
// leaves the rest after them; rows of equal standing keep their order.
void RankByUse(std::vector<FoodRow>& rows, const FoodUses& uses);

}  // namespace zelko::catalogue
