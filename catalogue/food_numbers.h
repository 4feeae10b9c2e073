// The numbers that tie the catalogue tables together: food number ranges, the favourites tab
// and the favourites and recipe groups, and the index key of a number.
#pragma once

#include <string>

namespace zelko::catalogue {

// Shipped foods are numbered 1-19999 ("foods30.dbf"); recipe foods take their recipe number,
// 20000-39999, and the user's own foods 40000 and up (both "fav30.dbf"). Number 0 in
// "fav30.dbf" is the counter row.
inline constexpr int kFirstRecipeNumber = 20000;
inline constexpr int kFirstUserFoodNumber = 40000;
inline constexpr int kFavoritesTab = 13;
inline constexpr int kFavoritesGroup = 48;
inline constexpr int kRecipesGroup = 73;

enum class FoodTable { Foods, Favorites };

// Where a food number is looked up: below 20000 the shipped foods, any other the favourites.
inline FoodTable FoodTableFor(long number) { return number < kFirstRecipeNumber ? FoodTable::Foods : FoodTable::Favorites; }

// The key of a number in tags built on Str(n, 10): right-justified in ten characters.
std::string NumberKey(long number);

}  // namespace zelko::catalogue
