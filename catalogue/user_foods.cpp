// The user's own foods.
#include "catalogue/user_foods.h"

#include <algorithm>

#include "catalogue/field_fit.h"
#include "catalogue/food_catalogue.h"
#include "catalogue/food_numbers.h"
#include "catalogue/percent_amount.h"
#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "recipes/number_readers.h"

namespace zelko::catalogue {
namespace {

// Tag 1 orders the favourites table by food number, so FindExact(NumberKey(number)) finds one
// food's row.
constexpr int kTagFD1 = 1;

bool IsBlankText(std::string_view s) {
    // An empty string also counts as blank, because all_of over an empty range is true.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

std::optional<long> AddUserFood(datasets::TTzDbf& favorites) {
    // A negative result means no number was taken, so nothing is appended. The new row gets only
    // the numbers that place it in the favourites tab and group; ClearRecord empties every other
    // field.
    const long number = TakeUserFoodNumber(favorites);
    if (number < 0) return std::nullopt;
    if (!favorites.ALock()) return std::nullopt;
    favorites.ClearRecord();
    favorites.SetLongField("tab_num", kFavoritesTab);
    favorites.SetLongField("item_num", static_cast<std::int32_t>(number));
    favorites.SetLongField("group_num", kFavoritesGroup);
    favorites.SetLongField("sort_order", 0);
    favorites.AppendRec();
    favorites.UnLock();
    return number;
}

std::string DeleteFoodQuestion(std::string_view name) {
    return "Delete: " + std::string(name);
}

CellEdit EditUserFoodCell(datasets::TTzDbf& favorites, long number, std::string_view field,
                          std::string_view text, std::string_view servingCell) {
    CellEdit edit;
    edit.cellText = std::string(text);
    const std::string name = LowerAscii(field);
    const int n = favorites.FieldNo(name);
    // The numbers that place the food are not typed.
    const bool placing =
        name == "tab_num" || name == "item_num" || name == "group_num" || name == "sort_order";
    // Number 0 and below are refused, as is a field FieldNo doesn't know (0). The four placing
    // numbers are also refused, because changing them would move the food out of the favourites.
    if (number <= 0 || n == 0 || placing) return edit;
    const char type = favorites.FieldType(n);

    // Work out the value first, so that a refused entry leaves the row untouched.
    std::string newText;
    double value = 0;
    if (type == 'C') {
        // Text is cut to the field's length. For example, a 10240-character paste into a
        // 72-character field stores 72 characters, and the cell shows the cut text.
        newText = std::string(text.substr(0, std::size_t(favorites.FieldLen(n))));
        edit.cellText = newText;
    } else {
        std::string typed(text);
        // "50%" is turned into an amount for that nutrient, and the cell shows the amount. At
        // least two characters are needed, so a bare "%" is read as a number.
        if (typed.size() >= 2 && typed.back() == '%') {
            typed = PercentToAmount(name, typed);
            edit.cellText = typed;
        }
        // Fields with decimals accept quantities such as "1 1/2" (1.5). Whole-number fields go
        // through WholeValue.
        value = favorites.FieldDec(n) > 0 ? double(recipes::QuantityValue(typed))
                                          : double(recipes::WholeValue(typed));
        // A value outside the field's range writes nothing. The cell shows the text as typed and
        // the caller gets the message to show.
        if (!FitsField(value, RangeOfField(favorites, name))) {
            edit.cellText = std::string(text);
            edit.message = "\"" + std::string(text) + "\" is too large a number for this column.";
            return edit;
        }
    }
    // Decided before writing. The serving becomes "1" only when a non-blank name is typed while
    // the serving cell is blank.
    const bool fillServing = name == "food" && !IsBlankText(text) && IsBlankText(servingCell);

    favorites.SetOrderTo(kTagFD1);
    // A food that is not found returns with stored false and no message.
    if (!favorites.FindExact(NumberKey(number))) return edit;
    const int record = favorites.recNo();
    if (!favorites.RLock()) {
        edit.message = std::string(kFoodsInUseText);
        return edit;
    }
    favorites.Go(record);  // the row as it is now, not as it was before the lock
    if (type == 'C') {
        favorites.SetCField(name, newText);
    } else if (favorites.FieldDec(n) > 0) {
        favorites.SetRealField(name, value);
    } else {
        favorites.SetLongField(name, static_cast<std::int32_t>(value));
    }
    if (fillServing) {
        favorites.SetCField("serving", "1");
        edit.servingText = "1";
    }
    // One ReplaceRec writes the value and the filled serving together, while the row lock is held.
    favorites.ReplaceRec();
    favorites.UnLock();
    edit.stored = true;
    return edit;
}

}  // namespace zelko::catalogue
