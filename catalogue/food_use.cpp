// Counting the foods a user adds, and ranking search results by it.
#include "catalogue/food_use.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/field_fit.h"
#include "catalogue/food_numbers.h"
#include "catalogue/food_search.h"
#include "datasets/UTzFDS.h"

namespace zelko::catalogue {
namespace {

constexpr int kTagUse = 1;  // Str(person, 3) + Str(item_num, 10)

// "%3ld" right-justifies into three characters to match Str(person, 3): 7 becomes "  7".
std::string PersonKey(long person) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%3ld", person);
    return buffer;
}

long Uses(const FoodUses& uses, long number) {
    const auto it = uses.find(number);
    // A food with no entry counts as 0 uses.
    return it == uses.end() ? 0 : it->second;
}

}  // namespace

FoodUses LoadFoodUses(datasets::TTzDbf& table, long person) {
    FoodUses uses;
    // A person below 1, or one the field cannot hold, gets an empty map without the table's order
    // being touched.
    if (person <= 0 || !FitsField(double(person), RangeOfField(table, "person"))) return uses;
    table.SetOrderTo(kTagUse);
    if (!table.Find(PersonKey(person))) return uses;
    for (; !table.dEOF() && table.GetLongField("person") == person; table.Skip(1)) {
        const long count = table.GetLongField("uses");
        // Counts are summed per food number, so several rows for one food add up. Rows with a
        // count of 0 or less are ignored.
        if (count > 0) uses[table.GetLongField("item_num")] += count;
    }
    return uses;
}

bool NoteFoodUse(datasets::TTzDbf& table, long person, long number, std::string_view date) {
    if (person <= 0 || !FitsField(double(person), RangeOfField(table, "person")) ||
        !FitsField(double(number), RangeOfField(table, "item_num")) || number <= 0) {
        return false;
    }
    table.SetOrderTo(kTagUse);
    // The key is the full one, three characters of person followed by ten of item number.
    if (table.FindExact(PersonKey(person) + NumberKey(number))) {
        const int record = table.recNo();
        // If the lock is refused, the function returns before anything is written.
        if (!table.RLock()) return false;
        table.Go(record);  // the count as it is now, not as it was read before the lock
        const double next = double(table.GetLongField("uses")) + 1;
        // When the incremented count does not fit the field, the count stays as it is but the date
        // is still updated.
        if (FitsField(next, RangeOfField(table, "uses"))) table.SetLongField("uses", std::int32_t(next));
        table.SetCField("last", date);
        table.ReplaceRec();
        table.UnLock();
        return true;
    }
    if (!table.ALock()) return false;
    table.ClearRecord();
    table.SetLongField("person", std::int32_t(person));
    table.SetLongField("item_num", std::int32_t(number));
    table.SetLongField("uses", 1);
    table.SetCField("last", date);
    table.AppendRec();
    table.UnLock();
    return true;
}

void RankByUse(std::vector<FoodRow>& rows, const FoodUses& uses) {
    // Used foods get (0, -uses), favourites never used get (0, 0), and everything else gets (1,
    // 0). A food used 5 times sorts before one used 2 times, and both come before an unused
    // favourite. stable_sort keeps the remaining rows in their order.
    auto standing = [&](const FoodRow& row) {
        const long used = Uses(uses, row.number);
        const bool first = used > 0 || row.group == kFavoritesGroup;
        return std::make_pair(first ? 0 : 1, first ? -used : 0L);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const FoodRow& a, const FoodRow& b) { return standing(a) < standing(b); });
}

}  // namespace zelko::catalogue
