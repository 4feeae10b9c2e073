/*
 * Builds the diary table components: diary.dbf in the current layout with its tag, further
 * components over diary.dbf, newstruc.dbf and newstruc2.dbf with current or narrower widths, and
 * an in-memory day table with the same fields. Every file table goes through one helper that
 * leaves IndexList empty and sets CreateIndex to ciNotFound; only the diary table then adds a tag.
 */
#include "diary_tables.h"

#include "table_schema.h"

namespace zelko::datasets::tables {

namespace {

std::string inFolder(const std::string& dir, const char* file) { return dir.empty() ? file : dir + "/" + file; }

std::unique_ptr<TTzDbf> olderLayout(const char* component, const std::string& file, std::vector<std::string> fields,
                                    bool hideDeleted) {
    auto t = std::make_unique<TTzDbf>(component);
    t->setDbfFileName(file);
    t->DbfFields = std::move(fields);
    t->CreateIndex = ciNotFound;
    t->TableLanguage = tlOem;
    t->HideDeletedRecs = hideDeleted;
    return t;
}

}  // namespace

std::vector<std::string> DiaryFields(int countWidth, int countDecimals, int calWidth, int glWidth) {
    // Fifteen fixed columns, then sodium to polyfat and the 40 tail nutrients as N 7 1, 60 fields
    // in all. The arguments set only the widths of count, cal and gl_index, so the defaults give
    // count N 6 2, cal N 6 1 and gl_index N 5 1.
    std::vector<std::string> f = {
        FieldLine("person", 'N', 3),          FieldLine("date", 'C', 8),
        FieldLine("index", 'N', 3),           FieldLine("subindex", 'N', 2),
        FieldLine("desc", 'C', 100),          FieldLine("count", 'N', countWidth, countDecimals),
        FieldLine("size", 'C', 30),           FieldLine("cal", 'N', calWidth, 1),
        FieldLine("gl_index", 'N', glWidth, 1), FieldLine("prot", 'N', 5, 1),
        FieldLine("fat", 'N', 5, 1),          FieldLine("carb", 'N', 5, 1),
        FieldLine("comments", 'M', 10),       FieldLine("fiber", 'N', 5, 1),
        FieldLine("sugar", 'N', 5, 1)};
    for (const char* n : {"sodium", "chol", "satfat", "monfat", "polyfat"}) f.push_back(FieldLine(n, 'N', 7, 1));
    for (const std::string& n : NutrientTail()) f.push_back(FieldLine(n, 'N', 7, 1));
    return f;
}

std::unique_ptr<TTzDbf> MakeDiaryTable(const std::string& dataDir) {
    auto t = olderLayout("dbDiary", inFolder(dataDir, "diary.dbf"), DiaryFields(), true);
    // TAG1 joins the padded person, the 8-character date, then index and subindex, so one person's
    // entries for a day sit next to each other in entry order.
    t->IndexList = TagLines("TAG1", "Str(person, 3) + date + Str(Index, 2) + Str(subindex, 3)");
    return t;
}

std::unique_ptr<TTzDbf> MakeDiaryRepairTable(const std::string& dataDir) {
    // This component opens the same file as dbDiary, with narrower widths and no tag.
    return olderLayout("dbDiaryRepair", inFolder(dataDir, "diary.dbf"), DiaryFields(5, 1, 5, 4), true);
}

std::unique_ptr<TTzDbf> MakeNewStrucTable(const std::string& dataDir) {
    return olderLayout("dbNewStruc", inFolder(dataDir, "newstruc.dbf"), DiaryFields(5, 1), false);
}

std::unique_ptr<TTzDbf> MakeNewStruc2Table(const std::string& dataDir) {
    return olderLayout("dbNewStruc2", inFolder(dataDir, "newstruc2.dbf"), DiaryFields(), false);
}

std::unique_ptr<TTzVFile> MakeDayTable() {
    // Only the schema and the language are set: there is no file name, no index and no
    // HideDeletedRecs setting.
    auto t = std::make_unique<TTzVFile>("dbVDiary");
    t->DbfFields = DiaryFields();
    t->TableLanguage = tlOem;
    return t;
}

}  // namespace zelko::datasets::tables
