// The exercise favourites and the nutrient table.
#pragma once

#include <memory>
#include <string>

#include "datasets/UTzFDS.h"

namespace zelko::datasets::tables {

// dbExercise: "dbexercise.dbf", the user's favourite exercises and their counter row.
std::unique_ptr<TTzDbf> MakeExerciseTable(const std::string& dataDir);
// dbNutr: "zelknutr.dbf", caption, description, class and unit of every nutrient column.
std::unique_ptr<TTzDbf> MakeNutrientTable(const std::string& dataDir);

}  // namespace zelko::datasets::tables
