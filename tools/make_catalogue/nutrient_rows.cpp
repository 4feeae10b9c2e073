// The nutrient table's rows. Other parts of the program read some descriptions: the gram rows
// of fat, carbohydrate and protein say "gr" (and begin with "Fat" or contain "Carbo" or
// "Prote"), the derived calorie and percent rows must not contain "gr", and the vitamins and
// minerals with an allowance are found by their lower-cased description. At most 20 rows of a
// class reach the column chooser, so the rarely wanted come last.
#include "tools/make_catalogue/nutrient_rows.h"

namespace zelko::tools {
namespace {

// Array order is display order. Within a class the rows run by number, whose first digit names the
// class (1 Energy to 5 Other). The classes hold 17, 11, 10, 18 and 3 rows, 59 in all, so each
// stays within the 20 the chooser shows. "Saturated Fat (gr)" may keep its "gr" because it does
// not begin with "Fat". "Fat Calories" and "Fat % of Calories" pass only because they lack "gr".
// The shipped-table test also needs each tagname to be unique, to match the program's nutrient and
// derived names, and to have a help page named after it.
constexpr NutrientRow kRows[] = {
    {"101", "cal", "cal", "Calories", "Energy", "Cals"},
    {"102", "gr", "fat", "Fat (gr)", "Energy", "Fat(gr)"},
    {"103", "gr", "carb", "Carbohydrates (gr)", "Energy", "Carbs(gr)"},
    {"104", "gr", "prot", "Protein (gr)", "Energy", "Prot(gr)"},
    {"105", "cal", "fatcal", "Fat Calories", "Energy", "Fat Cals"},
    {"106", "cal", "carbcal", "Carbohydrate Calories", "Energy", "Carb Cals"},
    {"107", "cal", "protcal", "Protein Calories", "Energy", "Prot Cals"},
    {"108", "%", "fatper", "Fat % of Calories", "Energy", "Fat %"},
    {"109", "%", "carbper", "Carbohydrate % of Calories", "Energy", "Carb %"},
    {"110", "%", "protper", "Protein % of Calories", "Energy", "Prot %"},
    {"111", "pts", "points", "Points", "Energy", "Points"},
    {"112", "gr", "fiber", "Dietary Fiber (gr)", "Energy", "Fiber(gr)"},
    {"113", "gr", "sugar", "Sugars (gr)", "Energy", "Sugar(gr)"},
    {"114", "gr", "satfat", "Saturated Fat (gr)", "Energy", "SatFat(gr)"},
    {"115", "gr", "monfat", "Monounsaturated Fat (gr)", "Energy", "MonoFat"},
    {"116", "gr", "polyfat", "Polyunsaturated Fat (gr)", "Energy", "PolyFat"},
    {"117", "mg", "chol", "Cholesterol (mg)", "Energy", "Chol(mg)"},

    {"201", "IU", "va", "Vitamin A", "Vitamins", "Vit A"},
    {"202", "IU", "vd", "Vitamin D", "Vitamins", "Vit D"},
    {"203", "IU", "ve", "Vitamin E", "Vitamins", "Vit E"},
    {"204", "mg", "vc", "Vitamin C", "Vitamins", "Vit C"},
    {"205", "mg", "vb1", "Thiamin (B1)", "Vitamins", "Vit B1"},
    {"206", "mg", "vb2", "Riboflavin (B2)", "Vitamins", "Vit B2"},
    {"207", "mg", "vb3", "Niacin (B3)", "Vitamins", "Vit B3"},
    {"208", "mg", "vb5", "Pantothenic Acid (B5)", "Vitamins", "Vit B5"},
    {"209", "mg", "vb6", "Vitamin B6", "Vitamins", "Vit B6"},
    {"210", "ug", "vb8", "Folic Acid (B8)", "Vitamins", "Folic Acid"},
    {"211", "ug", "vb12", "Vitamin B12", "Vitamins", "Vit B12"},

    {"301", "mg", "sodium", "Sodium", "Minerals", "Sodium(mg)"},
    {"302", "mg", "pota", "Potassium", "Minerals", "Potassium"},
    {"303", "mg", "calc", "Calcium", "Minerals", "Calcium"},
    {"304", "mg", "iron", "Iron", "Minerals", "Iron"},
    {"305", "mg", "magn", "Magnesium", "Minerals", "Magnesium"},
    {"306", "mg", "phos", "Phosphorus", "Minerals", "Phosphor."},
    {"307", "mg", "zinc", "Zinc", "Minerals", "Zinc"},
    {"308", "ug", "copp", "Copper", "Minerals", "Copper"},
    {"309", "mg", "mang", "Manganese", "Minerals", "Manganese"},
    {"310", "ug", "sele", "Selenium", "Minerals", "Selenium"},

    {"401", "gr", "tryp", "Tryptophan", "Amino Acids", "Tryptophan"},
    {"402", "gr", "thre", "Threonine", "Amino Acids", "Threonine"},
    {"403", "gr", "isol", "Isoleucine", "Amino Acids", "Isoleucine"},
    {"404", "gr", "leuc", "Leucine", "Amino Acids", "Leucine"},
    {"405", "gr", "lysi", "Lysine", "Amino Acids", "Lysine"},
    {"406", "gr", "meth", "Methionine", "Amino Acids", "Methionine"},
    {"407", "gr", "cyst", "Cystine", "Amino Acids", "Cystine"},
    {"408", "gr", "phen", "Phenylalanine", "Amino Acids", "Phenylal."},
    {"409", "gr", "tyro", "Tyrosine", "Amino Acids", "Tyrosine"},
    {"410", "gr", "vali", "Valine", "Amino Acids", "Valine"},
    {"411", "gr", "argi", "Arginine", "Amino Acids", "Arginine"},
    {"412", "gr", "hist", "Histidine", "Amino Acids", "Histidine"},
    {"413", "gr", "alan", "Alanine", "Amino Acids", "Alanine"},
    {"414", "gr", "aspa", "Aspartic Acid", "Amino Acids", "Aspartic"},
    {"415", "gr", "glut", "Glutamic Acid", "Amino Acids", "Glutamic"},
    {"416", "gr", "glyc", "Glycine", "Amino Acids", "Glycine"},
    {"417", "gr", "prol", "Proline", "Amino Acids", "Proline"},
    {"418", "gr", "seri", "Serine", "Amino Acids", "Serine"},

    {"501", "gr", "alc", "Alcohol (gr)", "Other", "Alc(gr)"},
    {"502", "mg", "caf", "Caffeine (mg)", "Other", "Caff(mg)"},
    {"503", "GI", "gl_index", "Glycemic Index", "Other", "GI"},
};

}  // namespace

// The span covers the whole static array, so the span and its string_views, which point at
// literals, stay valid for the life of the program and callers need no copy. An allowance row's
// units must equal the allowance table's unit at that nutrient's position, which the shipped-table
// test compares.
std::span<const NutrientRow> NutrientRows() { return kRows; }

}  // namespace zelko::tools
