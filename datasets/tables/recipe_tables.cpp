/*
 * Builds the recipe components: the recipe file and the ingredient file, both with CreateIndex
 * ciAlways and deleted records hidden, plus an in-memory ingredient table without a file or tags.
 * IngredientFields gives the ingredient file and the in-memory table the same columns in the same
 * order.
 */
#include "recipe_tables.h"

#include "table_schema.h"

namespace zelko::datasets::tables {

std::vector<std::string> IngredientFields(bool inMemory) {
    // Eight descriptive columns, then cal, gl_index, prot to sugar, sodium to polyfat and the 40
    // tail nutrients, 60 fields in all.
    std::vector<std::string> f = {FieldLine("recipe_id", 'N', 6),  FieldLine("ingred_id", 'N', 9),
                                  FieldLine("sort_order", 'N', 3), FieldLine("food", 'C', 254),
                                  FieldLine("serving", 'C', 30),   FieldLine("serv_scale", 'N', 6),
                                  FieldLine("ing_serv", 'C', 30),  FieldLine("ing_scale", 'N', 6)};
    // Only cal's width depends on inMemory: N 5 1 in memory and N 9 1 in the file; every other
    // width is shared.
    f.push_back(FieldLine("cal", 'N', inMemory ? 5 : 9, 1));
    f.push_back(FieldLine("gl_index", 'N', 4, 1));
    for (const std::string& n : {"prot", "fat", "carb", "fiber", "sugar"}) f.push_back(FieldLine(n, 'N', 5, 1));
    for (const std::string& n : {"sodium", "chol", "satfat", "monfat", "polyfat"}) f.push_back(FieldLine(n, 'N', 7, 1));
    for (const std::string& n : NutrientTail()) f.push_back(FieldLine(n, 'N', 7, 1));
    return f;
}

std::unique_ptr<TTzDbf> MakeRecipeTable(const std::string& dir) {
    auto t = std::make_unique<TTzDbf>("dbRecipes");
    t->setDbfFileName(dir.empty() ? "recipe.dbf" : dir + "/recipe.dbf");
    t->DbfFields = {FieldLine("recipe_id", 'N', 10), FieldLine("name", 'C', 28),    FieldLine("desc", 'C', 65),
                    FieldLine("servings", 'N', 10),  FieldLine("scale", 'N', 7),    FieldLine("directions", 'M', 10)};
    t->IndexList = TagLines("DI1", "Str(recipe_id, 10)");
    // REC2 orders by the upper-cased name, so name order ignores letter case; it follows DI1 in
    // IndexList.
    for (const std::string& line : TagLines("REC2", "Upper(name)")) t->IndexList.push_back(line);
    t->CreateIndex = ciAlways;
    t->HideDeletedRecs = true;
    t->TableLanguage = tlOem;
    return t;
}

std::unique_ptr<TTzDbf> MakeIngredientTable(const std::string& dir) {
    auto t = std::make_unique<TTzDbf>("dbIngred");
    t->setDbfFileName(dir.empty() ? "ingred.dbf" : dir + "/ingred.dbf");
    t->DbfFields = IngredientFields(false);
    // The tag has the same name and key as in the recipe table, so the ingredient lines of one
    // recipe sort together by recipe_id.
    t->IndexList = TagLines("DI1", "Str(recipe_id, 10)");
    t->CreateIndex = ciAlways;
    t->HideDeletedRecs = true;
    t->TableLanguage = tlOem;
    return t;
}

std::unique_ptr<TTzVFile> MakeRecipeLinesTable() {
    auto t = std::make_unique<TTzVFile>("dbVIngred1");
    t->DbfFields = IngredientFields(true);
    t->HideDeletedRecs = true;
    t->TableLanguage = tlOem;
    return t;
}

}  // namespace zelko::datasets::tables
