/*
 * Turns diary rows into the daily-log CSV text. DailyLogCsv writes the header and then one line
 * per row that is kept. Each line starts through Line with the date and meal, gets its kind's
 * cells, and is padded with blanks to the header's width. CsvText and CsvNumber format every cell,
 * and Text converts the Windows-1252 texts first.
 */
#include "reports/csv_export.h"

#include <charconv>
#include <cmath>

#include "diary/entry_kinds.h"
#include "engine/codepage.h"

namespace zelko::reports {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kEnd = "\r\n";
// The position of the glycemic index among the nutrients; its value is exported without being
// scaled by the servings.
constexpr std::size_t kGlIndex = 4;

std::string IsoDate(std::string_view yyyymmdd) {
    // Text that is not exactly eight characters is passed through unchanged; otherwise yyyymmdd
    // becomes yyyy-mm-dd.
    if (yyyymmdd.size() != 8) return std::string(yyyymmdd);
    return std::string(yyyymmdd.substr(0, 4)) + "-" + std::string(yyyymmdd.substr(4, 2)) + "-" +
           std::string(yyyymmdd.substr(6, 2));
}

std::string Text(std::string_view cp1252) {
    return CsvText(engine::Cp1252ToUtf8(cp1252));
}

// Date, meal, item, servings, serving size; then the nutrients and the personal values.
struct Line {
    std::vector<std::string> cells;
    explicit Line(const DiaryRow& row, std::string_view meal) {
        // Room for the full width: five leading cells, one per nutrient and the three personal
        // values.
        cells.reserve(5 + catalogue::kNutrientCount + 3);
        cells.push_back(IsoDate(row.date));
        cells.push_back(CsvText(meal));
    }
    void blanks(std::size_t n) { cells.insert(cells.end(), n, std::string()); }
    void writeTo(std::string& out) const {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            out += cells[i];
        }
        out += kEnd;
    }
};

}  // namespace

NutrientHeads ShortNameHeads() {
    NutrientHeads heads;
    for (std::size_t i = 0; i < heads.size(); ++i) heads[i] = std::string(catalogue::kNutrientNames[i]);
    return heads;
}

std::string CsvText(std::string_view text) {
    std::string cell;
    // A leading =, +, - or @ gets an apostrophe first, so "-5" becomes "'-5" before any quoting.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) cell = "'";
    cell += text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // Quotes are doubled inside the surrounding quotes, so a cell holding 2" is written as
        // "2""".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvNumber(double x) {
    if (!std::isfinite(x)) return "0";
    char buffer[64];
    // Fixed notation with four decimals, then the trailing zeros and any bare dot are cut: 2.5
    // gives "2.5000" and then "2.5", and 3 gives "3". If to_chars fails, the string is empty.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 4);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as −0.00001 becomes "-0.0000" and then "-0", which is written as
    // "0".
    if (s == "-0") s = "0";
    return s;
}

std::string DailyLogCsv(const std::vector<DiaryRow>& rows, const NutrientHeads& heads, std::string_view dailyMeals) {
    std::string out(kBom);
    out.reserve(rows.size() * 400 + 2000);
    {
        // Each kind of row below pads to this same width of 8 + kNutrientCount cells, so the
        // columns line up under the header.
        std::vector<std::string> head = {"Date", "Meal", "Item", "Servings", "Serving size"};
        for (const auto& h : heads) head.push_back(Text(h));
        for (const char* h : {"Weight", "Waist", "Metabolism"}) head.emplace_back(h);
        // The fixed names need no quoting; the nutrient heads went through Text.
        for (std::size_t i = 0; i < head.size(); ++i) out += (i ? "," : "") + head[i];
        out += kEnd;
    }
    for (const DiaryRow& row : rows) {
        if (diary::IsMealIndex(row.index)) {
            if (IsHiddenRow(row)) continue;
            Line line(row, MealName(row.index, dailyMeals));
            line.cells.push_back(Text(row.desc));
            line.cells.push_back(CsvNumber(row.count));
            line.cells.push_back(Text(row.size));
            for (std::size_t i = 0; i < row.nutrients.size(); ++i)
                // The glycemic index belongs to the food, not to the portion.
                line.cells.push_back(CsvNumber(i == kGlIndex ? row.nutrients[i] : row.nutrients[i] * row.count));
            // Food lines leave the Weight, Waist and Metabolism columns empty.
            line.blanks(3);
            line.writeTo(out);
        } else if (row.index == diary::kExercise) {
            Line line(row, "Exercise");
            line.cells.push_back(Text(row.desc));
            line.cells.push_back(CsvNumber(row.count));  // minutes
            line.cells.push_back(Text(row.size));        // calories per hour
            line.cells.push_back(CsvNumber(row.nutrients[0]));
            // The exercise line uses only the first nutrient column; the other nutrients and the
            // personal columns are blank.
            line.blanks(catalogue::kNutrientCount - 1 + 3);
            line.writeTo(out);
        } else if (row.index == diary::kPersonal) {
            Line line(row, "Personal");
            line.blanks(3 + catalogue::kNutrientCount);
            // Zero, or a non-positive "cal", leaves its cell empty: count goes under Weight,
            // nutrient "cal" under Waist and nutrient "sodium" under Metabolism.
            line.cells.push_back(row.count == 0 ? "" : CsvNumber(row.count));
            line.cells.push_back(row.nutrient("cal") > 0 ? CsvNumber(row.nutrient("cal")) : "");
            line.cells.push_back(row.nutrient("sodium") != 0 ? CsvNumber(row.nutrient("sodium")) : "");
            line.writeTo(out);
        } else if (row.index == diary::kComment) {
            // Comment rows with no text are skipped and produce no line.
            if (row.comment.empty()) continue;
            Line line(row, "Comment");
            line.cells.push_back(Text(row.comment));
            line.blanks(2 + catalogue::kNutrientCount + 3);
            line.writeTo(out);
        }
    }
    return out;
}

}  // namespace zelko::reports
