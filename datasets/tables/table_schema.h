// Building blocks of the table declarations: schema lines, tag lines and the nutrient columns
// that every food-bearing table carries under the same short names.
#pragma once

#include <string>
#include <vector>

namespace zelko::datasets::tables {

// The 52 nutrient columns in catalogue order: cal, fat, carb, prot, gl_index, fiber, sugar,
// sodium, chol, satfat, monfat, polyfat, then alc ... vb12 and the 18 amino acids.
const std::vector<std::string>& NutrientColumns();
// The 40 columns from alc to seri (the tail every table shares in this order).
std::vector<std::string> NutrientTail();

// "name, T, length, decimals".
std::string FieldLine(const std::string& name, char type, int length, int decimals = 0);
// The two IndexList lines of an ascending, non-unique tag without FOR condition.
std::vector<std::string> TagLines(const std::string& name, const std::string& expression);

}  // namespace zelko::datasets::tables
