// The 52 nutrient columns every food-bearing table carries (catalogue, favourites, diary,
// recipe ingredients), in their column order, and the derived names the value lists add.
#pragma once

#include <array>
#include <string_view>

namespace zelko::catalogue {

inline constexpr int kNutrientCount = 52;

// Column order of the nutrient fields; a food row's seventh field is the first of these.
inline constexpr std::array<std::string_view, kNutrientCount> kNutrientNames = {
    "cal",   "fat",  "carb", "prot", "gl_index", "fiber", "sugar", "sodium", "chol", "satfat", "monfat",
    "polyfat", "alc", "caf", "calc", "iron",     "magn",  "phos",  "pota",   "zinc", "copp",   "mang",
    "sele",  "va",   "vd",   "ve",   "vc",       "vb1",   "vb2",   "vb3",    "vb5",  "vb6",    "vb8",
    "vb12",  "tryp", "thre", "isol", "leuc",     "lysi",  "meth",  "cyst",   "phen", "tyro",   "vali",
    "argi",  "hist", "alan", "aspa", "glut",     "glyc",  "prol",  "seri",
};

// Names a value list built from a food, diary or ingredient row adds after the fields, in
// this order (the list begins with "count").
inline constexpr std::array<std::string_view, 7> kDerivedNames = {
    "fatcal", "carbcal", "protcal", "fatper", "carbper", "protper", "points",
};

}  // namespace zelko::catalogue
