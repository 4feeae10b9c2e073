// The food catalogue's tables: tabs, groups within tabs, the shipped foods and the user's own
// foods (same schema), the word table, and the two tables of the earlier catalogue layout that
// start-up converts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datasets/UTzFDS.h"

namespace zelko::datasets::tables {

// The food schema: tab_num, item_num, group_num, sort_order, food, serving and the 52 nutrient
// columns N 9 1.
std::vector<std::string> FoodFields();

std::unique_ptr<TTzDbf> MakeTabsTable(const std::string& dataDir);       // dbTabs, "tabs.dbf"
std::unique_ptr<TTzDbf> MakeGroupsTable(const std::string& dataDir);     // dbGroups, "groups.dbf"
std::unique_ptr<TTzDbf> MakeFoodsTable(const std::string& dataDir);      // dbFoods, "foods30.dbf"
std::unique_ptr<TTzDbf> MakeFavoritesTable(const std::string& dataDir);  // dbFavorites, "fav30.dbf"
std::unique_ptr<TTzDbf> MakeWordTable(const std::string& dataDir);       // dbTIndex, "tindex30.dbf"
std::unique_ptr<TTzDbf> MakeOldFoodsTable(const std::string& dataDir);   // dbOldFoods, "foods.dbf"
std::unique_ptr<TTzDbf> MakeOldFoodsXTable(const std::string& dataDir);  // dbOldFoodsX, "foodsx.dbf"

// dbFoodUse, "fooduse.dbf": person, item_num, uses and the last day of use of each food a user
// added from the food selector (tag FU1 "Str(person, 3) + Str(item_num, 10)").
std::unique_ptr<TTzDbf> MakeFoodUseTable(const std::string& dataDir);

}  // namespace zelko::datasets::tables
