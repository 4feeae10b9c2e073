// The diary's tables: "diary.dbf" keyed by person, date, entry kind and position; its older
// layouts used to repair and upgrade it; and the day table, the in-memory copy of the food
// lines of the day shown, with exactly the diary's fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"

namespace zelko::datasets::tables {

// The diary's schema lines; the older layouts differ in the widths of count, cal and gl_index.
std::vector<std::string> DiaryFields(int countWidth = 6, int countDecimals = 2, int calWidth = 6, int glWidth = 5);

// dbDiary: "diary.dbf" in the data folder, tag TAG1 on person, date, kind and position.
std::unique_ptr<TTzDbf> MakeDiaryTable(const std::string& dataDir);
// dbDiaryRepair: the oldest layout over "diary.dbf" (count N 5 1, cal N 5 1, gl_index N 4 1).
std::unique_ptr<TTzDbf> MakeDiaryRepairTable(const std::string& dataDir);
// dbNewStruc: "newstruc.dbf" with count N 5 1.
std::unique_ptr<TTzDbf> MakeNewStrucTable(const std::string& dataDir);
// dbNewStruc2: "newstruc2.dbf" in the current layout.
std::unique_ptr<TTzDbf> MakeNewStruc2Table(const std::string& dataDir);
// dbVDiary: the day table.
std::unique_ptr<TTzVFile> MakeDayTable();

}  // namespace zelko::datasets::tables
