// Value lists shaped like those of diary rows, for the totals tests: "count", the 52
// nutrients times the count (the day table's numeric "comments" among them, as it reads), then
// the derived values the catalogue computes.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "catalogue/calories.h"
#include "catalogue/nutrient_names.h"
#include "catalogue/value_list.h"
#include "recipes/rounding.h"

namespace zelko::diary::testing {

// perServing: nutrient values of one serving; anything not named is 0.
inline catalogue::TDatabaseObject DiaryList(float count,
                                            std::initializer_list<std::pair<const char*, float>> perServing,
                                            float comments = 7) {
    std::map<std::string, float> values;
    for (const auto& [name, value] : perServing) values[name] = value;
    catalogue::TDatabaseObject list;
    list.Add("count", count);
    for (const std::string_view name : catalogue::kNutrientNames)
        list.Add(name, values[std::string(name)] * count);
    list.Add("comments", comments * count);
    const auto value = [&list](const char* name) { return catalogue::NutrientValue(name, list); };
    const int cal = recipes::RoundToInt(value("cal"));
    const catalogue::CalorieSplit split =
        catalogue::SplitCalories(cal, value("prot"), value("carb"), value("fat"));
    const catalogue::CaloriePercentages per =
        catalogue::CaloriePercents(cal, split.fatcal, split.carbcal, split.protcal);
    list.Add("fatcal", float(split.fatcal));
    list.Add("carbcal", float(split.carbcal));
    list.Add("protcal", float(split.protcal));
    list.Add("fatper", float(per.fatper));
    list.Add("carbper", float(per.carbper));
    list.Add("protper", float(per.protper));
    list.Add("points", catalogue::PointsValue(cal, split.fatcal, recipes::RoundToInt(value("fiber"))));
    return list;
}

}  // namespace zelko::diary::testing
