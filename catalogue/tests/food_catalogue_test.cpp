// The catalogue tables at run time: numbering, the favourites counter, recipe food rows, the
// clean-up of shipped recipe rows and the conversion of the earlier catalogue layout.
#include "catalogue/food_catalogue.h"

#include <filesystem>

#include "catalogue/food_numbers.h"
#include "catalogue/nutrient_list.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/other_tables.h"
#include "datasets/tables/recipe_tables.h"

namespace zelko::catalogue::test {
namespace {

namespace fs = std::filesystem;
namespace tables = datasets::tables;
using datasets::TTzDbf;

// Strips only trailing padding from fixed-width character fields. An all-space string becomes
// empty because npos + 1 wraps to 0.
std::string Trim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class FoodCatalogueTest : public CatalogueTablesTest {
protected:
    // Appends one food row with the given tab, group and calories. item is narrowed to
    // std::int32_t for SetLongField.
    static void addFood(TTzDbf& t, int tab, long item, int group, const std::string& name, double cal = 0) {
        t.ClearRecord();
        t.SetLongField("tab_num", tab);
        t.SetLongField("item_num", static_cast<std::int32_t>(item));
        t.SetLongField("group_num", group);
        t.SetCField("food", name);
        t.SetRealField("cal", cal);
        append(t);
    }
    // The counter is the row keyed NumberKey(0) in order 1; its food field holds the next user
    // number as text. Returns "none" when that row is absent.
    static std::string counter(TTzDbf& favorites) {
        favorites.SetOrderTo(1);
        if (!favorites.FindExact(NumberKey(0))) return "none";
        return Trim(favorites.GetCField("food"));
    }
    // The rows of a group, "number name" each, in the table's group order.
    static std::vector<std::string> group(TTzDbf& t, int number) {
        std::vector<std::string> rows;
        t.SetOrderTo(3);
        if (!t.Find(NumberKey(number))) return rows;
        while (!t.dEOF() && t.GetLongField("group_num") == number) {
            rows.push_back(std::to_string(t.GetLongField("item_num")) + " " + Trim(t.GetCField("food")));
            t.Skip(1);
        }
        return rows;
    }
    // A recipe with its counter row, an ingredient line and the summary line.
    void saveRecipe(TTzDbf& recipes, TTzDbf& ingredients, long id, const std::string& name, double cal) {
        recipes.SetOrderTo(1);
        if (recipes.FindExact(NumberKey(id))) {
            recipes.SetCField("name", name);
            ASSERT_TRUE(recipes.RLock());
            recipes.ReplaceRec();
            recipes.UnLock();
        } else {
            recipes.ClearRecord();
            recipes.SetLongField("recipe_id", static_cast<std::int32_t>(id));
            recipes.SetCField("name", name);
            recipes.SetLongField("servings", 2);
            append(recipes);
        }
        ingredients.SetOrderTo(1);
        // FindExact on the recipe's number lands on its first ingredient line in order 1. The loop
        // stops at the first line of another recipe.
        bool found = ingredients.FindExact(NumberKey(id));
        while (found && !ingredients.dEOF() && ingredients.GetLongField("recipe_id") == id) {
            if (ingredients.GetLongField("sort_order") == 0) {
                ingredients.SetRealField("cal", cal);
                ASSERT_TRUE(ingredients.RLock());
                ingredients.ReplaceRec();
                ingredients.UnLock();
                // Returning here skips the appends below, so a second save adds no second pair of
                // lines.
                return;
            }
            ingredients.Skip(1);
        }
        for (int sort : {1, 0}) {
            ingredients.ClearRecord();
            ingredients.SetLongField("recipe_id", static_cast<std::int32_t>(id));
            ingredients.SetLongField("sort_order", sort);
            ingredients.SetCField("food", sort ? "Carrots" : "Summary Data for Recipe");
            ingredients.SetRealField("cal", sort ? cal * 2 : cal);
            ingredients.SetRealField("prot", sort ? 6 : 3);
            ingredients.SetRealField("seri", sort ? 0.4 : 0.2);
            append(ingredients);
        }
    }
};

// With no counter row, the first number is 40000. Each take stores the next number as text in the
// single counter row, never a row per food.
TEST_F(FoodCatalogueTest, FirstUserFoodStartsTheCounter) {
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    EXPECT_EQ(counter(favorites), "none");
    EXPECT_EQ(TakeUserFoodNumber(favorites), 40000);
    EXPECT_EQ(counter(favorites), "40001");
    EXPECT_EQ(TakeUserFoodNumber(favorites), 40001);
    EXPECT_EQ(counter(favorites), "40002");
    EXPECT_EQ(favorites.RecCount(), 1u) << "only the counter row";
}

// The counter "abc" is unreadable, so numbering continues after the highest user food, 40007,
// giving 40008; recipe 20003 does not count. Setting the counter to "12", a number below the user
// range, falls back the same way. No row 40008 was ever written, so 40007 + 1 = 40008 again.
TEST_F(FoodCatalogueTest, DamagedCounterContinuesAfterTheHighestUserFood) {
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    addFood(favorites, 0, 0, 0, "abc");
    addFood(favorites, 13, 40007, 48, "Oat cookies");
    addFood(favorites, 13, 20003, 73, "Soup");
    EXPECT_EQ(TakeUserFoodNumber(favorites), 40008);
    EXPECT_EQ(counter(favorites), "40009");
    favorites.SetOrderTo(1);
    ASSERT_TRUE(favorites.FindExact(NumberKey(0)));
    favorites.SetCField("food", "12");
    ASSERT_TRUE(favorites.RLock());
    favorites.ReplaceRec();
    favorites.UnLock();
    EXPECT_EQ(TakeUserFoodNumber(favorites), 40008) << "12 would be a shipped food's number";
}

// Numbers below 20000 are looked up only in the shipped table, and 20000 and above only in the
// favourites. The misplaced rows are never found, and 40000 has no row, so the result is nullptr.
// FindFood returns the table left on the found row, which is why GetCField reads the food.
TEST_F(FoodCatalogueTest, NumbersBelow20000AreShippedFoods) {
    TTzDbf& foods = open(tables::MakeFoodsTable);
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    addFood(foods, 1, 19999, 10, "Shipped 19999");
    addFood(foods, 1, 20000, 10, "Misplaced 20000");
    addFood(favorites, 13, 19999, 48, "Misplaced 19999");
    addFood(favorites, 13, 20000, 73, "Recipe 20000");
    struct Case {
        long number;
        TTzDbf* table;
        const char* food;
    } const cases[] = {{19999, &foods, "Shipped 19999"}, {20000, &favorites, "Recipe 20000"}, {40000, nullptr, ""}};
    for (const Case& c : cases) {
        TTzDbf* found = FindFood(foods, favorites, c.number);
        EXPECT_EQ(found, c.table) << c.number;
        if (found) EXPECT_EQ(Trim(found->GetCField("food")), c.food);
    }
    EXPECT_EQ(FoodTableFor(19999), FoodTable::Foods);
    EXPECT_EQ(FoodTableFor(20000), FoodTable::Favorites);
    EXPECT_EQ(FoodTableFor(40000), FoodTable::Favorites);
    // NumberKey right-aligns the number in ten characters: 73 becomes eight spaces and "73".
    EXPECT_EQ(NumberKey(73), "        73");
}

TEST_F(FoodCatalogueTest, RecipeSavedUnderANewNameKeepsOneRow) {
    TTzDbf& recipes = open(tables::MakeRecipeTable);
    TTzDbf& ingredients = open(tables::MakeIngredientTable);
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    saveRecipe(recipes, ingredients, 20000, "Carrot soup  ", 180);
    ASSERT_TRUE(WriteRecipeFoodRow(20000, recipes, ingredients, favorites));
    // The second save finds the summary line and changes its cal to 210 in place. The row written
    // next must show 210, not the Carrots line's 420.
    saveRecipe(recipes, ingredients, 20000, "Winter soup", 210);
    ASSERT_TRUE(WriteRecipeFoodRow(20000, recipes, ingredients, favorites));

    EXPECT_EQ(group(favorites, kRecipesGroup), std::vector<std::string>{"20000 Winter soup"});
    TTzDbf* row = FindFood(open(tables::MakeFoodsTable), favorites, 20000);
    ASSERT_EQ(row, &favorites);
    EXPECT_EQ(favorites.GetLongField("tab_num"), kFavoritesTab);
    EXPECT_EQ(Trim(favorites.GetCField("serving")), "1 serving");
    EXPECT_DOUBLE_EQ(favorites.GetRealField("cal"), 210) << "the summary line's values";
    EXPECT_DOUBLE_EQ(favorites.GetRealField("prot"), 3);
    EXPECT_DOUBLE_EQ(favorites.GetRealField("seri"), 0.2);

    // WriteRecipeFoodRow returns false both for an unknown recipe and for a recipe with no summary
    // line. Neither case adds a row, so the recipes group still holds one.
    EXPECT_FALSE(WriteRecipeFoodRow(20001, recipes, ingredients, favorites)) << "no such recipe";
    recipes.ClearRecord();
    recipes.SetLongField("recipe_id", 20002);
    recipes.SetCField("name", "No lines yet");
    append(recipes);
    EXPECT_FALSE(WriteRecipeFoodRow(20002, recipes, ingredients, favorites)) << "no summary line";
    EXPECT_EQ(group(favorites, kRecipesGroup).size(), 1u);
}

TEST_F(FoodCatalogueTest, StartUpWritesTheMissingRecipeRows) {
    TTzDbf& recipes = open(tables::MakeRecipeTable);
    TTzDbf& ingredients = open(tables::MakeIngredientTable);
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    TTzDbf& foods = open(tables::MakeFoodsTable);
    // Recipe 0 is the recipe table's counter row; its scale field holds a number rather than a
    // recipe.
    recipes.ClearRecord();  // the recipe counter row
    recipes.SetLongField("recipe_id", 0);
    recipes.SetLongField("scale", 20002);
    append(recipes);
    saveRecipe(recipes, ingredients, 20000, "Has a row", 100);
    saveRecipe(recipes, ingredients, 20001, "Needs a row", 300);
    addFood(favorites, 13, 20000, 73, "Has a row", 100);
    addFood(foods, 1, 5, 10, "Shipped");
    addFood(foods, 13, 20007, 73, "Shipped recipe row");

    // The two old tables are only declared, not created, so there is no earlier catalogue to
    // convert here.
    PrepareCatalogue({foods, favorites, recipes, ingredients, declare(tables::MakeOldFoodsTable),
                      declare(tables::MakeOldFoodsXTable)});
    // Recipe 20001 gains its missing row, 20000 keeps its single one, and recipe 0 yields no food.
    // The favourites counter row is not created by this.
    EXPECT_EQ(group(favorites, kRecipesGroup), (std::vector<std::string>{"20000 Has a row", "20001 Needs a row"}));
    EXPECT_EQ(counter(favorites), "none") << "the recipe counter row yields no food";
    EXPECT_EQ(group(foods, kRecipesGroup).size(), 1u) << "recipes exist: the shipped table is left alone";
}

// With an empty recipe table, the shipped rows in the recipes group (20000, 20001) are deleted and
// the table is packed, so RecCount drops from 4 to 2.
TEST_F(FoodCatalogueTest, WithoutRecipesTheShippedRecipeRowsGo) {
    TTzDbf& recipes = open(tables::MakeRecipeTable);
    TTzDbf& foods = open(tables::MakeFoodsTable);
    addFood(foods, 1, 1, 10, "Butter");
    addFood(foods, 13, 20000, 73, "Old recipe");
    addFood(foods, 2, 2, 20, "Basil");
    addFood(foods, 13, 20001, 73, "Another old recipe");
    PrepareCatalogue({foods, open(tables::MakeFavoritesTable), recipes, open(tables::MakeIngredientTable),
                      declare(tables::MakeOldFoodsTable), declare(tables::MakeOldFoodsXTable)});
    EXPECT_TRUE(group(foods, kRecipesGroup).empty());
    EXPECT_EQ(foods.RecCount(), 2u) << "packed";
    EXPECT_EQ(group(foods, 10), std::vector<std::string>{"1 Butter"});
    EXPECT_EQ(group(foods, 20), std::vector<std::string>{"2 Basil"});
}

TEST_F(FoodCatalogueTest, EarlierCatalogueMovesIntoTheFavourites) {
    {
        TTzDbf& old = open(tables::MakeOldFoodsTable);
        TTzDbf& oldX = open(tables::MakeOldFoodsXTable);
        addFood(old, 1, 7, 10, "Shipped food, not converted", 50);
        // Twelve own foods, 40001 to 40012, with cal equal to the number minus 40000, so 40005 has
        // 5.
        for (long n = 40001; n <= 40012; ++n) addFood(old, 13, n, 48, "Own " + std::to_string(n), double(n - 40000));
        addFood(old, 13, 20000, 73, "Old recipe", 400);
        // The extra table matches rows by item_num. seri is the number mod 100, so 40001 gives 1,
        // 40012 gives 12 and 20000 gives 0.
        for (long n : {40001L, 40012L, 20000L}) {  // 40002 ... 40011 have no extra nutrients
            oldX.ClearRecord();
            oldX.SetLongField("item_num", static_cast<std::int32_t>(n));
            oldX.SetRealField("alc", 1.5);
            oldX.SetRealField("seri", double(n % 100));
            append(oldX);
        }
        // Both are closed before PrepareCatalogue, which removes their .dbf files.
        old.close();
        oldX.close();
    }
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    TTzDbf& foods = open(tables::MakeFoodsTable);
    TTzDbf& recipes = open(tables::MakeRecipeTable);
    PrepareCatalogue({foods, favorites, recipes, open(tables::MakeIngredientTable),
                      declare(tables::MakeOldFoodsTable), declare(tables::MakeOldFoodsXTable)});

    const std::vector<std::string> own = group(favorites, kFavoritesGroup);
    ASSERT_EQ(own.size(), 12u);
    EXPECT_EQ(own.front(), "40001 Own 40001");
    EXPECT_EQ(group(favorites, kRecipesGroup), std::vector<std::string>{"20000 Old recipe"});
    // Shipped food 7 is not moved; the twelve own foods and the recipe are. The counter becomes
    // 40013, one past the highest converted number 40012.
    EXPECT_EQ(counter(favorites), "40013");
    EXPECT_FALSE(fs::exists(path("foods.dbf")));
    EXPECT_FALSE(fs::exists(path("foodsx.dbf")));
    EXPECT_TRUE(fs::exists(path("foods.MDX"))) << "index files are left";

    struct Row {
        long number;
        double cal, alc, seri;
    } const rows[] = {{40001, 1, 1.5, 1}, {40005, 5, 0, 0}, {40012, 12, 1.5, 12}, {20000, 400, 1.5, 0}};
    for (const Row& r : rows) {
        ASSERT_EQ(FindFood(foods, favorites, r.number), &favorites) << r.number;
        EXPECT_DOUBLE_EQ(favorites.GetRealField("cal"), r.cal) << r.number;
        EXPECT_DOUBLE_EQ(favorites.GetRealField("alc"), r.alc) << r.number;
        EXPECT_DOUBLE_EQ(favorites.GetRealField("seri"), r.seri) << r.number;
        EXPECT_EQ(favorites.GetLongField("tab_num"), 13);
    }
    EXPECT_EQ(TakeUserFoodNumber(favorites), 40013) << "no converted food's number is handed out again";
}

TEST_F(FoodCatalogueTest, ConversionNeverLowersTheCounterNorAddsARowTwice) {
    {
        TTzDbf& old = open(tables::MakeOldFoodsTable);
        TTzDbf& oldX = open(tables::MakeOldFoodsXTable);
        addFood(old, 13, 40003, 48, "Own 40003");
        old.close();
        oldX.close();
    }
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    // A counter of 40100 is already above 40003 + 1, so conversion must leave it as it is.
    addFood(favorites, 0, 0, 0, "40100");
    addFood(favorites, 13, 40003, 48, "Own 40003");  // converted once already
    PrepareCatalogue({open(tables::MakeFoodsTable), favorites, open(tables::MakeRecipeTable),
                      open(tables::MakeIngredientTable), declare(tables::MakeOldFoodsTable),
                      declare(tables::MakeOldFoodsXTable)});
    // 40003 is already in the favourites and is not added a second time, yet the old file is still
    // removed.
    EXPECT_EQ(group(favorites, kFavoritesGroup), std::vector<std::string>{"40003 Own 40003"});
    EXPECT_EQ(counter(favorites), "40100");
    EXPECT_FALSE(fs::exists(path("foods.dbf")));
}

TEST_F(FoodCatalogueTest, WithoutAnEarlierCatalogueNothingIsConverted) {
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    PrepareCatalogue({open(tables::MakeFoodsTable), favorites, open(tables::MakeRecipeTable),
                      open(tables::MakeIngredientTable), declare(tables::MakeOldFoodsTable),
                      declare(tables::MakeOldFoodsXTable)});
    // The favourites stay empty, without even a counter row, and declaring the old tables does not
    // create their files.
    EXPECT_EQ(favorites.RecCount(), 0u);
    EXPECT_FALSE(fs::exists(path("foods.dbf"))) << "the old table is not created";
}

TEST_F(FoodCatalogueTest, DeleteFoodRowRemovesAndPacks) {
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    addFood(favorites, 13, 40000, 48, "Keep");
    addFood(favorites, 13, 40001, 48, "Delete me");
    // The row is deleted and the table packed, so RecCount falls to 1. A second delete of the same
    // number finds nothing and returns false.
    EXPECT_TRUE(DeleteFoodRow(favorites, 40001));
    EXPECT_EQ(favorites.RecCount(), 1u);
    EXPECT_EQ(group(favorites, kFavoritesGroup), std::vector<std::string>{"40000 Keep"});
    EXPECT_FALSE(DeleteFoodRow(favorites, 40001));
}

TEST_F(FoodCatalogueTest, CopyTakesSameNamedFieldsOfTheSameKind) {
    TTzDbf& old = open(tables::MakeOldFoodsXTable);  // item_num N 10 0, alc ... seri N 9 1
    TTzDbf& favorites = open(tables::MakeFavoritesTable);
    old.ClearRecord();
    old.SetLongField("item_num", 40042);
    old.SetRealField("caf", 95);
    old.SetRealField("vb12", 0.4);
    append(old);
    old.GoTop();
    favorites.ClearRecord();
    favorites.SetCField("food", "Coffee");
    // Fields present in both tables are copied: item_num, caf and vb12. The food field, which the
    // source lacks, keeps what was set beforehand.
    CopySameNamedFields(old, favorites);
    append(favorites);
    favorites.GoTop();
    EXPECT_EQ(favorites.GetLongField("item_num"), 40042);
    EXPECT_DOUBLE_EQ(favorites.GetRealField("caf"), 95);
    EXPECT_DOUBLE_EQ(favorites.GetRealField("vb12"), 0.4);
    EXPECT_EQ(Trim(favorites.GetCField("food")), "Coffee") << "fields the source lacks are kept";
}

TEST_F(FoodCatalogueTest, ColumnCaptionTakesTheTitleOrCapitalisesTheName) {
    TTzDbf& nutrients = open(tables::MakeNutrientTable);
    // vb12 is added before vb1, so a prefix match would return "Vit B12" for vb1; the expected
    // "Vit B1" needs an exact tag match.
    for (auto [tag, title] : {std::pair{"vc", "Vit C"}, {"vb12", "Vit B12"}, {"vb1", "Vit B1"}, {"cal", "Cals"}}) {
        nutrients.ClearRecord();
        nutrients.SetCField("tagname", tag);
        nutrients.SetCField("title", title);
        append(nutrients);
    }
    struct Case {
        const char* name;
        const char* caption;
    } const cases[] = {{"vc", "Vit C"}, {"vb1", "Vit B1"}, {"vb12", "Vit B12"}, {"cal", "Cals"},
                       {"points", "Points"}, {"excal", "Excal"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ColumnCaption(nutrients, c.name), c.caption) << c.name;
}

}  // namespace
}  // namespace zelko::catalogue::test
