// The catalogue tables at run time.
#include "catalogue/food_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "catalogue/food_numbers.h"
#include "datasets/UTzFDS.h"

namespace zelko::catalogue {
namespace {

using datasets::TTzCDataSet;
using datasets::TTzDbf;

// Tag numbers of the declared tables.
constexpr int kTagFD1 = 1;  // food tables: Str(item_num, 10)
constexpr int kTagFD3 = 3;  // food tables: Str(group_num, 10) + '*' + Substr(food, 1, 30)
constexpr int kTagDI1 = 1;  // recipes and ingredients: Str(recipe_id, 10)

std::string Trimmed(std::string s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A number field's value whether it has decimals or not.
double NumberOf(TTzCDataSet& table, std::string_view name) {
    const int n = table.FieldNo(name);
    if (n == 0) return 0;
    return table.FieldDec(n) > 0 ? table.GetRealField(name) : double(table.GetLongField(name));
}

// The counter row's text as a whole number: digits only (blanks around them allowed), else 0.
long CounterValue(std::string_view text) {
    const std::string t = Trimmed(std::string(text));
    long value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty() || t[0] == '-') return 0;
    return value;
}

bool AppendLocked(TTzDbf& table) {
    if (!table.ALock()) return false;
    table.AppendRec();
    table.UnLock();
    return true;
}

bool ReplaceLocked(TTzDbf& table) {
    if (!table.RLock()) return false;
    table.ReplaceRec();
    table.UnLock();
    return true;
}

// Stands the favourites on the counter row; false when there is none.
bool FindCounter(TTzDbf& favorites) {
    favorites.SetOrderTo(kTagFD1);
    return favorites.FindExact(NumberKey(0));
}

long HighestUserFoodNumber(TTzDbf& favorites) {
    long highest = 0;
    favorites.GoTop();
    while (!favorites.dEOF()) {
        const long item = long(NumberOf(favorites, "item_num"));
        if (item >= kFirstUserFoodNumber) highest = std::max(highest, item);
        favorites.Skip(1);
    }
    return highest;
}

// Writes the counter row with the text, creating it when missing.
bool WriteCounter(TTzDbf& favorites, long next) {
    if (FindCounter(favorites)) {
        favorites.SetCField("food", std::to_string(next));
        return ReplaceLocked(favorites);
    }
    favorites.ClearRecord();
    favorites.SetLongField("tab_num", 0);
    favorites.SetLongField("item_num", 0);
    favorites.SetLongField("group_num", 0);
    favorites.SetLongField("sort_order", 0);
    favorites.SetCField("food", std::to_string(next));
    return AppendLocked(favorites);
}

// Converts the rows of one group of the earlier catalogue; returns the highest number seen.
long ConvertGroup(const CatalogueTables& t, int group, long highest) {
    TTzDbf& old = t.oldFoods;
    old.SetOrderTo(kTagFD3);
    if (!old.Find(NumberKey(group))) return highest;
    while (!old.dEOF() && long(NumberOf(old, "group_num")) == group) {
        const long item = long(NumberOf(old, "item_num"));
        if (group == kFavoritesGroup) highest = std::max(highest, item);
        // A row converted before (a conversion cut short) is not added twice.
        t.favorites.SetOrderTo(kTagFD1);
        if (!t.favorites.FindExact(NumberKey(item))) {
            t.favorites.ClearRecord();
            CopySameNamedFields(old, t.favorites);
            if (t.oldFoodsX.FindExact(NumberKey(item))) CopySameNamedFields(t.oldFoodsX, t.favorites);
            AppendLocked(t.favorites);
        }
        old.Skip(1);
    }
    return highest;
}

void ConvertEarlierCatalogue(const CatalogueTables& t) {
    namespace fs = std::filesystem;
    const std::string oldFile = t.oldFoods.DbfFileName();
    const std::string oldFileX = t.oldFoodsX.DbfFileName();
    std::error_code ec;
    if (oldFile.empty() || !fs::exists(oldFile, ec)) return;

    t.oldFoods.open();
    t.oldFoodsX.open();
    t.oldFoodsX.SetOrderTo(kTagFD1);
    long highest = kFirstUserFoodNumber;
    highest = ConvertGroup(t, kFavoritesGroup, highest);
    ConvertGroup(t, kRecipesGroup, highest);
    t.oldFoods.close();
    t.oldFoodsX.close();

    if (highest > kFirstUserFoodNumber) {
        // Never lower a counter that already hands out higher numbers.
        long next = highest + 1;
        if (FindCounter(t.favorites)) next = std::max(next, CounterValue(t.favorites.GetCField("food")));
        WriteCounter(t.favorites, next);
    }
    fs::remove(oldFile, ec);
    fs::remove(oldFileX, ec);
}

// While no recipe was ever saved the shipped foods must not carry recipe rows.
void RemoveShippedRecipeRows(const CatalogueTables& t) {
    if (t.recipes.RecCount() != 0) return;
    TTzDbf& foods = t.foods;
    foods.HideDeletedRecs = true;
    foods.SetOrderTo(kTagFD3);
    const std::string key = NumberKey(kRecipesGroup);
    bool deleted = false;
    // Each pass deletes one row; a refused lock ends the clean-up (the next start tries again)
    // instead of finding the same row for ever.
    for (std::uint32_t guard = foods.RecCount(); guard > 0 && foods.Find(key); --guard) {
        if (long(NumberOf(foods, "group_num")) != kRecipesGroup) break;
        if (!foods.RLock()) break;
        foods.DeleteRec();
        foods.UnLock();
        deleted = true;
    }
    if (deleted && foods.FLock()) {
        foods.Pack();
        foods.UnLock();
    }
}

void WriteMissingRecipeRows(const CatalogueTables& t) {
    TTzDbf& recipes = t.recipes;
    recipes.SetOrderTo(kTagDI1);
    recipes.GoTop();
    while (!recipes.dEOF()) {
        const long id = long(NumberOf(recipes, "recipe_id"));
        t.favorites.SetOrderTo(kTagFD1);
        if (!t.favorites.FindExact(NumberKey(id))) {
            WriteRecipeFoodRow(id, recipes, t.ingredients, t.favorites);
            recipes.FindExact(NumberKey(id));  // back on this recipe, whatever the write did
        }
        recipes.Skip(1);
    }
}

}  // namespace

std::string NumberKey(long number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%10ld", number);
    return buffer;
}

TTzDbf* FindFood(TTzDbf& foods, TTzDbf& favorites, long number) {
    TTzDbf& table = FoodTableFor(number) == FoodTable::Foods ? foods : favorites;
    table.SetOrderTo(kTagFD1);
    return table.FindExact(NumberKey(number)) ? &table : nullptr;
}

long TakeUserFoodNumber(TTzDbf& favorites) {
    if (!FindCounter(favorites)) {
        if (!WriteCounter(favorites, kFirstUserFoodNumber) || !FindCounter(favorites)) return -1;
    }
    // The counter stays locked from reading it to writing the next number back, so that two
    // programs never hand out the same number.
    const int counter = favorites.recNo();
    if (!favorites.RLock()) return -1;
    favorites.Go(counter);
    long number = CounterValue(favorites.GetCField("food"));
    if (number < kFirstUserFoodNumber) {
        // A damaged counter would hand out 0 (the counter's own number) or numbers of shipped
        // foods and recipes; carry on after the highest user food instead.
        number = std::max<long>(kFirstUserFoodNumber, HighestUserFoodNumber(favorites) + 1);
        favorites.Go(counter);
    }
    favorites.SetCField("food", std::to_string(number + 1));
    favorites.ReplaceRec();
    favorites.UnLock();
    return number;
}

bool WriteRecipeFoodRow(long recipeId, TTzDbf& recipes, TTzDbf& ingredients, TTzDbf& favorites) {
    // Only recipe numbers get a food row: the ingredient table's placeholder row (number 0, line
    // 0) reads like a summary of the recipe counter, and its food row would take the favourites
    // counter's key.
    if (recipeId < kFirstRecipeNumber || recipeId >= kFirstUserFoodNumber) return false;
    const std::string key = NumberKey(recipeId);
    recipes.SetOrderTo(kTagDI1);
    if (!recipes.FindExact(key)) return false;
    const std::string name = Trimmed(recipes.GetCField("name"));

    ingredients.SetOrderTo(kTagDI1);
    if (!ingredients.FindExact(key)) return false;
    bool summary = false;
    while (!ingredients.dEOF() && long(NumberOf(ingredients, "recipe_id")) == recipeId) {
        if (long(NumberOf(ingredients, "sort_order")) == 0) {
            summary = true;
            break;
        }
        ingredients.Skip(1);
    }
    if (!summary) return false;

    favorites.SetOrderTo(kTagFD1);
    const bool exists = favorites.FindExact(key);
    if (!exists) favorites.ClearRecord();
    favorites.SetLongField("tab_num", kFavoritesTab);
    favorites.SetLongField("group_num", kRecipesGroup);
    favorites.SetLongField("item_num", static_cast<std::int32_t>(recipeId));
    favorites.SetCField("food", name);
    favorites.SetCField("serving", "1 serving");
    for (int n = 7; n <= favorites.FieldCount(); ++n) {
        const std::string field = favorites.Field(n);
        favorites.SetRealField(field, ingredients.FieldNo(field) > 0 ? NumberOf(ingredients, field) : 0.0);
    }
    return exists ? ReplaceLocked(favorites) : AppendLocked(favorites);
}

bool DeleteFoodRow(TTzDbf& table, long number) {
    table.SetOrderTo(kTagFD1);
    if (!table.FindExact(NumberKey(number))) return false;
    if (!table.RLock()) return false;
    table.DeleteRec();
    table.UnLock();
    if (table.FLock()) {
        table.Pack();
        table.UnLock();
    }
    return true;
}

void CopySameNamedFields(TTzCDataSet& source, TTzCDataSet& target) {
    for (int n = 1; n <= source.FieldCount(); ++n) {
        const std::string name = source.Field(n);
        const int m = target.FieldNo(name);
        if (m == 0) continue;
        const char type = source.FieldType(n);
        const char targetType = target.FieldType(m);
        if (type == 'C' && targetType == 'C') {
            target.SetCField(name, source.GetCField(name));
        } else if ((type == 'N' || type == 'F') && (targetType == 'N' || targetType == 'F')) {
            const bool decimals = source.FieldDec(n) > 0;
            if (decimals != (target.FieldDec(m) > 0)) continue;
            if (decimals) target.SetRealField(name, source.GetRealField(name));
            else target.SetLongField(name, source.GetLongField(name));
        }
    }
}

void PrepareCatalogue(const CatalogueTables& tables) {
    ConvertEarlierCatalogue(tables);
    RemoveShippedRecipeRows(tables);
    WriteMissingRecipeRows(tables);
}

}  // namespace zelko::catalogue
