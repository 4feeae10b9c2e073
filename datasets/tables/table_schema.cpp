/*
 * Supplies the text lines from which table components are declared: field lines, tag lines and the
 * shared nutrient column names.
 */
#include "table_schema.h"

namespace zelko::datasets::tables {

const std::vector<std::string>& NutrientColumns() {
    // Built once on the first call and returned by reference for the rest of the program; indexes
    // 0 to 11 are cal to polyfat.
    static const std::vector<std::string> columns = {
        "cal",  "fat",  "carb", "prot", "gl_index", "fiber", "sugar", "sodium", "chol", "satfat", "monfat",
        "polyfat", "alc", "caf", "calc", "iron", "magn", "phos", "pota", "zinc", "copp", "mang", "sele",
        "va",   "vd",   "ve",   "vc",   "vb1",  "vb2",  "vb3",  "vb5",  "vb6",  "vb8",  "vb12", "tryp",
        "thre", "isol", "leuc", "lysi", "meth", "cyst", "phen", "tyro", "vali", "argi", "hist", "alan",
        "aspa", "glut", "glyc", "prol", "seri"};
    return columns;
}

std::vector<std::string> NutrientTail() {
    const auto& all = NutrientColumns();
    // Skips the first 12 of the 52 names, leaving 40, alc to seri.
    return {all.begin() + 12, all.end()};
}

std::string FieldLine(const std::string& name, char type, int length, int decimals) {
    // For example, FieldLine("cal", 'N', 9, 1) gives "cal, N, 9, 1".
    return name + ", " + type + ", " + std::to_string(length) + ", " + std::to_string(decimals);
}

std::vector<std::string> TagLines(const std::string& name, const std::string& expression) {
    return {name + ",F,F," + expression, ""};
}

}  // namespace zelko::datasets::tables
