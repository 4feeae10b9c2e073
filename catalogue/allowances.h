// Recommended daily allowances of 19 vitamins and minerals by sex and age, and the names by
// which the vitamin profile and the printed profile find a nutrient in the allowance vector.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zelko::catalogue {

inline constexpr int kAllowanceCount = 19;

struct TAllowances {
    std::array<float, kAllowanceCount> value{};
    std::array<std::string, kAllowanceCount> unit;
};

// The allowances for a profile's sex code ("M", "F", "FP" pregnant, "FL" lactating; any other
// code has no adult values) and age in whole years. Positions: 0 calcium, 1 iron, 2 magnesium,
// 3 phosphorus, 4 zinc, 5 selenium, 6 vitamin A, 7 vitamin D, 8 vitamin E, 9 vitamin C,
// 10 thiamin, 11 riboflavin, 12 niacin, 13 vitamin B6, 14 folic acid, 15 vitamin B12,
// 16 copper, 17 manganese, 18 pantothenic acid. Under 9 the children's values apply and under 1
// the infants', except that pregnancy and lactation apply at any age. An age of exactly 0 gives
// -1 everywhere (no allowance). Values above 10 are whole numbers, others have one decimal.
TAllowances RecommendedAllowances(std::string_view sex, int age);

// Which spellings a look-up accepts: the vitamin profile's descriptions ("thiamin (b1)",
// "folic acid (b9)", "pantothenic acid (b5)") or the printed profile's, which add the short
// forms "vitamin b1" … "vitamin b9" and do not know "pantothenic acid (b5)".
enum class AllowanceNames { Profile, Report };

// The position of a lower-case nutrient description in the vector, or -1.
int AllowancePosition(std::string_view lowerName, AllowanceNames names);

// The allowance found by a lower-case description, a value above 10 rounded to a whole
// number; 0 for a name that has none.
float AllowanceFor(const TAllowances& allowances, std::string_view lowerName, AllowanceNames names);

}  // namespace zelko::catalogue
