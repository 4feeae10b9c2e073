// The daily log as CSV over a range of days: RFC 4180, UTF-8 with a byte-order mark, CRLF line
// ends, one header row, one row per food line, exercise row, personal values and comment.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/nutrient_names.h"
#include "reports/report_diary_rows.h"

namespace zelko::reports {

// The heads of the 52 nutrient columns (the nutrient table's description and unit), in
// kNutrientNames order.
using NutrientHeads = std::array<std::string, catalogue::kNutrientCount>;

// Heads made of the short names, for a folder without a nutrient table.
NutrientHeads ShortNameHeads();

// One CSV cell: quoted when it holds a comma, a quote or a line break; a text starting with
// =, +, - or @ gets a leading apostrophe so that spreadsheets take it as text.
std::string CsvText(std::string_view utf8);
// A number with a dot, no grouping, at most four decimals and no trailing zeros.
std::string CsvNumber(double x);

// The whole file: the rows of one person (in key order, days from yyyymmdd), the profile's meal
// setting naming the meals. Texts of the rows are Windows-1252 and come out as UTF-8.
std::string DailyLogCsv(const std::vector<DiaryRow>& rows, const NutrientHeads& heads, std::string_view dailyMeals);

}  // namespace zelko::reports
