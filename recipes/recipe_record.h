// A recipe as it travels through the recipe exchange and recipe files: the recipe's values
// and its ingredient lines with the fields of the ingredient table from sort_order on.
// Texts are Windows-1252 bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::recipes {

inline constexpr int kIngredientNutrientCount = 52;

// The nutrient columns of the ingredient table in field order (note: gl_index comes second,
// unlike the food tables).
inline constexpr std::array<std::string_view, kIngredientNutrientCount> kIngredientNutrientNames = {
    "cal",     "gl_index", "prot", "fat",  "carb", "fiber", "sugar", "sodium", "chol", "satfat", "monfat",
    "polyfat", "alc",      "caf",  "calc", "iron", "magn",  "phos",  "pota",   "zinc", "copp",   "mang",
    "sele",    "va",       "vd",   "ve",   "vc",   "vb1",   "vb2",   "vb3",    "vb5",  "vb6",    "vb8",
    "vb12",    "tryp",     "thre", "isol", "leuc", "lysi",  "meth",  "cyst",   "phen", "tyro",   "vali",
    "argi",    "hist",     "alan", "aspa", "glut", "glyc",  "prol",  "seri",
};

// Width of each nutrient column in "ingred.dbf" (one decimal each): cal 9, gl_index 4, prot,
// fat, carb, fiber, sugar 5, all others 7.
int IngredientNutrientWidth(int index);

// The 58 fields an ingredient line carries in the exchange and in recipe files, in order:
// sort_order, food, serving, serv_scale, ing_serv, ing_scale, then the nutrients.
inline constexpr int kLineFieldCount = 6 + kIngredientNutrientCount;
std::string_view LineFieldName(int index);

// Limits of the stored fields ("recipe.dbf", "ingred.dbf").
inline constexpr std::size_t kNameWidth = 28;
inline constexpr std::size_t kDescWidth = 65;
inline constexpr std::size_t kFoodWidth = 254;
inline constexpr std::size_t kServingWidth = 30;
inline constexpr int kSortOrderWidth = 3;
inline constexpr int kScaleWidth = 6;  // serv_scale, ing_scale
inline constexpr int kMinServings = 1, kMaxServings = 12;
inline constexpr int kMinScale = 1, kMaxScale = 30;
// At most this many ingredient lines besides the summary line.
inline constexpr int kMaxRecipeLines = 500;

// The food text of the summary line.
inline constexpr std::string_view kSummaryFood = "Summary Data for Recipe";

struct TIngredientRecord {
    int sort_order = 0;  // 0 marks the summary line
    std::string food;
    std::string serving;
    int serv_scale = 0;
    std::string ing_serv;
    int ing_scale = 0;
    std::array<double, kIngredientNutrientCount> nutrients{};
    friend bool operator==(const TIngredientRecord&, const TIngredientRecord&) = default;
};

struct TRecipeRecord {
    int recipe_id = 0;
    std::string name;
    int servings = 0;
    int scale = 0;
    std::string description;
    std::string directions;  // lines separated by CR LF
    // All lines, the summary line (sort_order 0) first when there is one.
    std::vector<TIngredientRecord> lines;
    friend bool operator==(const TRecipeRecord&, const TRecipeRecord&) = default;
};

// True when x written with one decimal fits a numeric field of the given width.
bool FitsOneDecimal(double x, int width);

// True when the whole number fits a numeric field of the given width.
bool FitsWhole(long long x, int width);

// x with one decimal and a trailing ".0" dropped ("12.5", "-3", "0"), independent of the
// process locale; NaN and infinity give "0".
std::string FormatOneDecimal(double x);

}  // namespace zelko::recipes
