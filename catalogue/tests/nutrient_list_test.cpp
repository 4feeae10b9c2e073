// Value lists built from food, diary and ingredient rows, and nutrient column captions.
#include "catalogue/nutrient_list.h"

#include "catalogue/tests/catalogue_fixture.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"
#include "datasets/tables/recipe_tables.h"

namespace zelko::catalogue::test {
namespace {

// Needs nothing beyond the base fixture's temporary tables.
class NutrientListTest : public CatalogueTablesTest {};

TEST_F(NutrientListTest, FoodRowGivesItsNutrientsAndTheDerivedValues) {
    datasets::TTzDbf& foods = open(datasets::tables::MakeFoodsTable);
    foods.ClearRecord();
    foods.SetLongField("item_num", 7);
    foods.SetCField("food", "Test food");
    foods.SetRealField("cal", 100);
    foods.SetRealField("fat", 5);
    foods.SetRealField("carb", 10);
    foods.SetRealField("prot", 2);
    foods.SetRealField("fiber", 4);
    foods.SetRealField("vc", 12.5);
    append(foods);
    foods.GoTop();

    TDatabaseObject list;
    // The entry added here beforehand shows that `RowToNutrientList` empties the list before it
    // fills it.
    list.Add("stale", 1);
    RowToNutrientList(foods, list);
    // Layout: a count entry of 1, then 52 nutrient entries starting with cal, then 7 derived
    // values, with points last.
    EXPECT_EQ(list.Count(), 1 + 52 + 7) << "count, the nutrients, the derived values";
    EXPECT_EQ(list[0].name, "count");
    EXPECT_FLOAT_EQ(list[0].value, 1);
    EXPECT_EQ(list[1].name, "cal");
    EXPECT_FLOAT_EQ(NutrientValue("vc", list), 12.5f);
    EXPECT_FLOAT_EQ(NutrientValue("item_num", list), 0) << "the descriptive fields are not read";
    EXPECT_FLOAT_EQ(NutrientValue("stale", list), 0) << "the list starts afresh";
    // points = 2 × ((100 + 48 ÷ 2) ÷ 100 − 4 ÷ 20) = 2.08, to one decimal.
    struct Derived {
        const char* name;
        float value;
    } const derived[] = {
        {"fatcal", 48}, {"carbcal", 43}, {"protcal", 9}, {"fatper", 48}, {"carbper", 43}, {"protper", 9}, {"points", 2.1f},
    };
    // The expected values fit 9, 4 and 4 kcal per gram of fat, carb and protein scaled to cal 100:
    // 45, 40 and 8 kcal of 93 give 48, 43 and 9, and with cal 100 each share in per cent equals
    // its calories.
    for (const Derived& d : derived) EXPECT_FLOAT_EQ(NutrientValue(d.name, list), d.value) << d.name;
    EXPECT_EQ(list[list.Count() - 1].name, "points");
}

TEST_F(NutrientListTest, DiaryRowsCountTheirServingsAndSpecialRowsGiveTheirValues) {
    datasets::TTzDbf& diary = open(datasets::tables::MakeDiaryTable);
    // Appends one diary row for person 1 on a fixed date; `index` picks the kind of row, and
    // `count`, `cal`, `sodium` and `fat` carry its values.
    auto add = [&](int index, double count, double cal, double sodium, double fat) {
        diary.ClearRecord();
        diary.SetLongField("person", 1);
        diary.SetCField("date", "20261212");
        diary.SetLongField("index", index);
        diary.SetCField("desc", "line");
        diary.SetRealField("count", count);
        diary.SetRealField("cal", cal);
        diary.SetRealField("sodium", sodium);
        diary.SetRealField("fat", fat);
        append(diary);
    };
    add(1, 2.5, 100, 40, 4);   // a breakfast line: 2.5 servings
    add(50, 81.5, 90, 0, 0);   // personal values: weight 81.5, waist 90, no metabolism stored
    add(50, 80, 88, 1750, 0);  // personal values with a metabolism
    add(10, 1, 320, 0, 0);     // exercise
    TDatabaseObject list;

    diary.Go(1);
    // A meal row is multiplied by its servings: cal 100 × 2.5 = 250, sodium 40 × 2.5 = 100, fat 4
    // × 2.5 = 10. The 1900 only matters for personal-value rows.
    RowToNutrientList(diary, list, 1900);
    EXPECT_FLOAT_EQ(NutrientValue("count", list), 2.5f);
    EXPECT_FLOAT_EQ(NutrientValue("cal", list), 250);
    EXPECT_FLOAT_EQ(NutrientValue("sodium", list), 100);
    EXPECT_FLOAT_EQ(NutrientValue("fat", list), 10);
    EXPECT_FLOAT_EQ(NutrientValue("fatcal", list), 250) << "all the grams are fat";
    EXPECT_EQ(NutrientText("desc", list), "") << "desc comes before the eighth field";

    diary.Go(2);
    RowToNutrientList(diary, list, 1900);
    // A personal-value row (index 50) gives three entries: weight from count, waist from cal,
    // metabolism from sodium, with 1900 taking the place of a stored 0.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_FLOAT_EQ(NutrientValue("weight", list), 81.5f);
    EXPECT_FLOAT_EQ(NutrientValue("waist", list), 90);
    EXPECT_FLOAT_EQ(NutrientValue("metabolism", list), 1900) << "the computed metabolism stands in";

    diary.Go(3);
    RowToNutrientList(diary, list, 1900);
    // A non-zero stored metabolism wins over the passed value.
    EXPECT_FLOAT_EQ(NutrientValue("metabolism", list), 1750);

    diary.Go(4);
    RowToNutrientList(diary, list, 1900);
    // An exercise row (index 10) gives a single entry, excal from cal.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_FLOAT_EQ(NutrientValue("excal", list), 320);
}

// Servings are serv_scale ÷ ing_scale × factor: 288 ÷ 144 × 1 = 2 gives cal 200, × 0.5 gives 100,
// and 72 ÷ 144 × 3 = 1.5 gives 150.
TEST_F(NutrientListTest, IngredientRowsScaleByTheirServingsAndTheFactor) {
    datasets::TTzDbf& ingredients = open(datasets::tables::MakeIngredientTable);
    struct Case {
        int servScale, ingScale;
        double factor;
        float cal;
    } const cases[] = {
        {288, 144, 1, 200},   // two reference servings
        {288, 144, 0.5, 100}, // scaled to half
        {72, 144, 3, 150},
        {0, 144, 3, 100},     // a scale of 0 counts exactly one serving, whatever the factor
        {288, 0, 3, 100},
        {-100, -100, 1, 100}, // counts of pieces
    };
    // Each case appends its own row and builds a fresh list, so no values carry over between
    // cases.
    for (const Case& c : cases) {
        ingredients.ClearRecord();
        ingredients.SetLongField("recipe_id", 20000);
        ingredients.SetLongField("sort_order", 1);
        ingredients.SetCField("food", "Milk");
        ingredients.SetLongField("serv_scale", c.servScale);
        ingredients.SetLongField("ing_scale", c.ingScale);
        ingredients.SetRealField("cal", 100);
        ingredients.SetRealField("prot", 8);
        append(ingredients);
        TDatabaseObject list;
        IngredientToNutrientList(ingredients, list, c.factor);
        // The row's cal is 100 per serving, so the count of servings is the expected cal ÷ 100.
        EXPECT_FLOAT_EQ(NutrientValue("count", list), c.cal / 100) << c.servScale << "/" << c.ingScale;
        EXPECT_FLOAT_EQ(NutrientValue("cal", list), c.cal) << c.servScale << "/" << c.ingScale << " × " << c.factor;
        EXPECT_FLOAT_EQ(NutrientValue("protcal", list), c.cal) << "protein is all the energy";
    }
}

}  // namespace
}  // namespace zelko::catalogue::test
