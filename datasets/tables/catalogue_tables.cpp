/*
 * Builds the food catalogue's table components through one helper that sets the file path, schema
 * lines, tag lines and CreateIndex mode, with the OEM language and deleted records shown for every
 * table. Schema and tag lines come from table_schema, so the nutrient columns keep one order
 * across these tables.
 */
#include "catalogue_tables.h"

#include "table_schema.h"

namespace zelko::datasets::tables {

namespace {

// An empty dir yields the bare file name; otherwise the result is dir + "/" + file, e.g. "data"
// and "tabs.dbf" give "data/tabs.dbf".
std::unique_ptr<TTzDbf> catalogueTable(const char* component, const std::string& dir, const char* file,
                                       std::vector<std::string> fields, std::vector<std::string> tags,
                                       TCreateIndex createIndex) {
    auto t = std::make_unique<TTzDbf>(component);
    t->setDbfFileName(dir.empty() ? std::string(file) : dir + "/" + file);
    t->DbfFields = std::move(fields);
    t->IndexList = std::move(tags);
    t->CreateIndex = createIndex;
    t->TableLanguage = tlOem;
    t->HideDeletedRecs = false;
    return t;
}

// Concatenates the lines of several tags, keeping them in the order they are listed.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Tags shared by the current and old food tables: FD1 on item number, FD2 on the first 30
// characters of the name, and FD3 on group then name, with '*' between the padded group number and
// the name.
std::vector<std::string> foodTags() {
    return join({TagLines("FD1", "Str(item_num, 10)"), TagLines("FD2", "Substr(food, 1, 30)"),
                 TagLines("FD3", "str(group_num, 10) + '*' + substr(food, 1, 30)")});
}

}  // namespace

std::vector<std::string> FoodFields() {
    std::vector<std::string> f = {FieldLine("tab_num", 'N', 5),   FieldLine("item_num", 'N', 6),
                                  FieldLine("group_num", 'N', 5), FieldLine("sort_order", 'N', 2),
                                  FieldLine("food", 'C', 72),     FieldLine("serving", 'C', 30)};
    // Six fixed columns followed by all 52 nutrient columns as N 9 1, 58 fields in all;
    // MakeOldFoodsTable depends on this order.
    for (const std::string& n : NutrientColumns()) f.push_back(FieldLine(n, 'N', 9, 1));
    return f;
}

std::unique_ptr<TTzDbf> MakeTabsTable(const std::string& dir) {
    return catalogueTable("dbTabs", dir, "tabs.dbf",
                          {FieldLine("tab_num", 'N', 7), FieldLine("sort_order", 'N', 7), FieldLine("tab_name", 'C', 30)},
                          join({TagLines("FD1", "Str(sort_order, 10)"), TagLines("FD2", "Str(tab_num, 10)"),
                                TagLines("FD3", "tab_name")}),
                          ciAlways);
}

std::unique_ptr<TTzDbf> MakeGroupsTable(const std::string& dir) {
    return catalogueTable("dbGroups", dir, "groups.dbf",
                          {FieldLine("tab_num", 'N', 7), FieldLine("group_num", 'N', 7), FieldLine("sort_order", 'N', 4),
                           FieldLine("group_name", 'C', 254)},
                          join({TagLines("TG1", "Str(tab_num, 10) + Str(sort_order, 10)"),
                                TagLines("TG2", "Str(group_num, 10)"),
                                TagLines("TG3", "Str(tab_num, 10) + '*' +  Substr(group_name, 1, 30)")}),
                          ciAlways);
}

std::unique_ptr<TTzDbf> MakeFoodsTable(const std::string& dir) {
    return catalogueTable("dbFoods", dir, "foods30.dbf", FoodFields(), foodTags(), ciAlways);
}

std::unique_ptr<TTzDbf> MakeFavoritesTable(const std::string& dir) {
    return catalogueTable("dbFavorites", dir, "fav30.dbf", FoodFields(), foodTags(), ciAlways);
}

std::unique_ptr<TTzDbf> MakeWordTable(const std::string& dir) {
    // The word table has the single tag TINDEX1 and uses ciNotFound, where the other catalogue
    // tables use ciAlways.
    return catalogueTable("dbTIndex", dir, "tindex30.dbf", {FieldLine("word", 'C', 4), FieldLine("item_num", 'N', 10)},
                          TagLines("TINDEX1", "word"), ciNotFound);
}

std::unique_ptr<TTzDbf> MakeOldFoodsTable(const std::string& dir) {
    std::vector<std::string> fields = FoodFields();
    // Keeping the first 18 fields leaves the six fixed columns and the first 12 nutrients, cal to
    // polyfat; the remaining 40 nutrients are the columns of MakeOldFoodsXTable.
    fields.resize(18);
    return catalogueTable("dbOldFoods", dir, "foods.dbf", std::move(fields), foodTags(), ciAlways);
}

std::unique_ptr<TTzDbf> MakeOldFoodsXTable(const std::string& dir) {
    // item_num as N 10, then the 40 tail nutrients from alc to seri, keyed by FD1 on item_num like
    // the food tables.
    std::vector<std::string> fields = {FieldLine("item_num", 'N', 10)};
    for (const std::string& n : NutrientTail()) fields.push_back(FieldLine(n, 'N', 9, 1));
    return catalogueTable("dbOldFoodsX", dir, "foodsx.dbf", std::move(fields), TagLines("FD1", "Str(item_num, 10)"),
                          ciAlways);
}

// How often each user added each food from the food selector; created when missing.
std::unique_ptr<TTzDbf> MakeFoodUseTable(const std::string& dir) {
    // FU1 pads person to 3 characters and item_num to 10, so each key is 13 characters and one
    // user's foods sit together.
    return catalogueTable("dbFoodUse", dir, "fooduse.dbf",
                          {FieldLine("person", 'N', 3), FieldLine("item_num", 'N', 6), FieldLine("uses", 'N', 7),
                           FieldLine("last", 'C', 8)},
                          TagLines("FU1", "Str(person, 3) + Str(item_num, 10)"), ciNotFound);
}

}  // namespace zelko::datasets::tables
