// Named value lists from table rows, and nutrient column captions.
#include "catalogue/nutrient_list.h"

#include <cmath>

#include "catalogue/calories.h"
#include "datasets/UTzCDS.h"
#include "datasets/UTzFDS.h"
#include "recipes/rounding.h"

namespace zelko::catalogue {
namespace {

using datasets::TTzCDataSet;

// The numeric field's value, a field without decimals read as a whole number.
double Numeric(TTzCDataSet& table, int n) {
    // n is a 1-based field number. Fields without decimals are read through GetLongField.
    const std::string name = table.Field(n);
    if (table.FieldDec(n) > 0) return table.GetRealField(name);
    return table.GetLongField(name);
}

double NumericByName(TTzCDataSet& table, std::string_view name) {
    const int n = table.FieldNo(name);
    // A field the table lacks reads as 0.
    return n > 0 ? Numeric(table, n) : 0.0;
}

// Entries for the fields from `first` to the last, numbers times factor, then the derived ones.
void AddFieldsAndDerived(TTzCDataSet& table, TDatabaseObject& list, int first, double factor) {
    // The "count" entry holds the scaling factor itself.
    list.Add("count", static_cast<float>(factor));
    const int count = table.FieldCount();
    for (int n = first; n <= count; ++n) {
        const char type = table.FieldType(n);
        // Numeric and float fields are scaled. Character fields are added with value 0 and their
        // text. Fields of any other type are skipped.
        if (type == 'N' || type == 'F') {
            list.Add(table.Field(n), static_cast<float>(Numeric(table, n) * factor));
        } else if (type == 'C') {
            list.Add(table.Field(n), 0.0f, table.GetCField(table.Field(n)));
        }
    }
    // The derived entries are computed from entries already scaled, so they follow the factor.
    // Calories and fiber are rounded first; protein, carbohydrate and fat are passed unrounded.
    const int cal = recipes::RoundToInt(NutrientValue("cal", list));
    const int fiber = recipes::RoundToInt(NutrientValue("fiber", list));
    const CalorieSplit split =
        SplitCalories(cal, NutrientValue("prot", list), NutrientValue("carb", list), NutrientValue("fat", list));
    const CaloriePercentages percents = CaloriePercents(cal, split.fatcal, split.carbcal, split.protcal);
    list.Add("fatcal", float(split.fatcal));
    list.Add("carbcal", float(split.carbcal));
    list.Add("protcal", float(split.protcal));
    list.Add("fatper", float(percents.fatper));
    list.Add("carbper", float(percents.carbper));
    list.Add("protper", float(percents.protper));
    list.Add("points", PointsValue(cal, split.fatcal, fiber));
}

}  // namespace

void RowToNutrientList(TTzCDataSet& table, TDatabaseObject& list, float currentMetabolism) {
    list.Clear();
    if (table.FieldNo("index") > 0) {
        // The index is rounded before the comparison, so 49.6 counts as 50. Values other than 50
        // and 10 fall through to the general path.
        const long index = std::lround(NumericByName(table, "index"));
        if (index == 50) {
            const float sodium = static_cast<float>(NumericByName(table, "sodium"));
            list.Add("weight", static_cast<float>(NumericByName(table, "count")));
            list.Add("waist", static_cast<float>(NumericByName(table, "cal")));
            // Index-50 rows reuse food columns: count holds the weight, cal the waist and sodium
            // the metabolism. A sodium of 0 falls back to currentMetabolism.
            list.Add("metabolism", sodium == 0 ? currentMetabolism : sodium);
            return;
        }
        if (index == 10) {
            list.Add("excal", static_cast<float>(NumericByName(table, "cal")));
            return;
        }
    }
    // Diary rows begin with person, date, index, subindex, desc, count and size; food rows with
    // tab_num, item_num, group_num, sort_order, food and serving.
    if (table.FieldNo("count") > 0) {
        // Field 8 is the first one after the seven leading diary fields, and field 7 the first
        // after the six food fields.
        AddFieldsAndDerived(table, list, 8, NumericByName(table, "count"));
    } else {
        AddFieldsAndDerived(table, list, 7, 1.0);
    }
}

void IngredientToNutrientList(TTzCDataSet& table, TDatabaseObject& list, double factor) {
    list.Clear();
    const double servScale = NumericByName(table, "serv_scale");
    const double ingScale = NumericByName(table, "ing_scale");
    // Serving scale 4, ingredient scale 2 and factor 0.5 give a scale of 1. When either scale is
    // 0, the scale is 1 and factor is ignored.
    const double scale = servScale == 0 || ingScale == 0 ? 1.0 : servScale / ingScale * factor;
    AddFieldsAndDerived(table, list, 8, scale);
}

std::string ColumnCaption(datasets::TTzFileDataSet& nutrients, std::string_view shortName) {
    // Tag 2 is searched by short name. An empty name skips the search.
    nutrients.SetOrderTo(2);
    if (!shortName.empty() && nutrients.Find(shortName)) {
        std::string title = nutrients.GetCField("title");
        // For a title made only of blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and
        // the whole text is erased.
        title.erase(title.find_last_not_of(' ') + 1);
        return title;
    }
    std::string caption(shortName);
    // Without a title, only a lower-case ASCII first letter is capitalized: "prot" becomes "Prot".
    if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z') caption[0] = static_cast<char>(caption[0] - 'a' + 'A');
    return caption;
}

}  // namespace zelko::catalogue
