/*
 * Builds two standalone file tables, exercises and nutrients, each with its tags, CreateIndex
 * ciNotFound, deleted records shown and the OEM language.
 */
#include "other_tables.h"

#include "table_schema.h"

namespace zelko::datasets::tables {

std::unique_ptr<TTzDbf> MakeExerciseTable(const std::string& dir) {
    auto t = std::make_unique<TTzDbf>("dbExercise");
    // An empty dir gives the bare file name.
    t->setDbfFileName(dir.empty() ? "dbexercise.dbf" : dir + "/dbexercise.dbf");
    t->DbfFields = {FieldLine("ex_id", 'N', 9), FieldLine("activity", 'C', 80), FieldLine("calories", 'N', 4)};
    t->IndexList = TagLines("EX1", "Str(ex_id, 10)");
    t->CreateIndex = ciNotFound;
    t->HideDeletedRecs = false;
    t->TableLanguage = tlOem;
    return t;
}

std::unique_ptr<TTzDbf> MakeNutrientTable(const std::string& dir) {
    auto t = std::make_unique<TTzDbf>("dbNutr");
    t->setDbfFileName(dir.empty() ? "zelknutr.dbf" : dir + "/zelknutr.dbf");
    t->DbfFields = {FieldLine("nutr_no", 'C', 9),   FieldLine("units", 'C', 6),      FieldLine("tagname", 'C', 20),
                    FieldLine("nutrdesc", 'C', 60), FieldLine("classname", 'C', 20), FieldLine("title", 'C', 10)};
    // NUTR1 orders nutrients by class, then by number; NUTR2's lines are appended after it, so
    // IndexList holds both tags.
    t->IndexList = TagLines("NUTR1", "classname + nutr_no");
    for (const std::string& line : TagLines("NUTR2", "tagname")) t->IndexList.push_back(line);
    t->CreateIndex = ciNotFound;
    t->HideDeletedRecs = false;
    t->TableLanguage = tlOem;
    return t;
}

}  // namespace zelko::datasets::tables
