// Turns the SR24 foods into the rows of the shipped catalogue: tabs, groups, foods with their
// 52 nutrient values per serving, and the word table. Pure functions, no files.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/nutrient_names.h"
#include "tools/make_catalogue/sr24_reader.h"

namespace zelko::tools {

inline constexpr std::size_t kFoodNameWidth = 72;
inline constexpr std::size_t kServingWidth = 30;
inline constexpr std::size_t kWordWidth = 4;
// Groups of more foods than this are split by the leading words of the names.
inline constexpr std::size_t kLargestGroup = 400;
// Tab and group numbers the program keeps for itself (favourites tab, favourites and recipe groups).
inline constexpr int kReservedTab = 13;
inline constexpr int kReservedGroups[] = {48, 73};

struct TabRow {
    int tab = 0;
    int sortOrder = 0;
    std::string name;
};

struct GroupRow {
    int tab = 0;
    int group = 0;
    int sortOrder = 0;
    std::string name;
};

struct FoodRow {
    int tab = 0;
    int item = 0;
    int group = 0;
    std::string food;     // at most 72 characters, Windows-1252
    std::string serving;  // at most 30 characters
    std::array<double, catalogue::kNutrientCount> nutrients{};  // per serving, in column order
    std::string uid;      // the USDA food number it came from (not stored)
};

struct WordRow {
    std::string word;  // four characters, blank-padded
    int item = 0;
};

struct CataloguePlan {
    std::vector<TabRow> tabs;
    std::vector<GroupRow> groups;
    std::vector<FoodRow> foods;
    std::vector<WordRow> words;
};

// The whole catalogue from the foods (in any order; they are numbered in the order of their
// USDA numbers). Throws SourceError when two foods share a number.
CataloguePlan PlanCatalogue(std::vector<SrFood> foods);

// The food's row: name, serving text and nutrients per serving (tab, group and item are left 0).
FoodRow FoodToRow(const SrFood& food);

// The text cut to width characters at a word boundary where one lies in its second half,
// without trailing blanks or separators.
std::string CutAtWord(std::string_view text, std::size_t width);

// An amount as a serving's quantity: "1", "2 1/2", "1/3"; a whole number or a mixed fraction
// with halves, thirds, quarters, fifths, sixths or eighths when one lies within 0.005, else a
// decimal with up to three places ("3.527").
std::string AmountText(double amount);

// The four-character keys of the words of a name as the food selector splits it (lower case,
// cut at blanks and , ; / ( ) -, words beginning with a letter a-z), each key once.
std::vector<std::string> WordKeys(std::string_view name);

}  // namespace zelko::tools
