/*
 * Draws the vitamin and mineral profile on the first page. It also turns a row caption into its
 * recommended daily intake text. DrawVitaminProfile rounds the age to whole years and draws three
 * blocks, and each block row prints the caption beside AllowanceText for it. The captions
 * therefore serve as both display text and lookup keys once LookUpName strips them.
 */
#include "reports/report_vitamins.h"

#include <array>
#include <initializer_list>

#include "catalogue/allowances.h"
#include "catalogue/value_list.h"
#include "diet/formats.h"
#include "recipes/rounding.h"

namespace zelko::reports {
namespace {

// The look-up name: lower case, without the bracketed part and the blanks before it.
std::string LookUpName(std::string_view rowName) {
    // For example, "Vitamin B1 (Thiamin)" becomes "vitamin b1 " and then loses its trailing blank.
    // With no '(' in the name, find gives npos and substr keeps the whole name.
    std::string name = catalogue::LowerAscii(rowName.substr(0, rowName.find('(')));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Draws a title, a header row with rules under both columns, then one row every 20 units. It
// returns the y of the last row.
int Block(ReportPage& p, int y, const char* title, const char* head, std::initializer_list<const char*> rows,
          std::string_view sex, int age) {
    p.text(50, y, 10, title);
    y += 20;
    p.text(50, y, 10, head);
    p.text(250, y, 10, "Recommended Daily Intake");
    p.line(50, y + 17, 215, y + 17);
    p.line(250, y + 17, 420, y + 17);
    for (const char* row : rows) {
        y += 20;
        p.text(50, y, 10, row);
        p.text(250, y, 10, AllowanceText(row, sex, age));
    }
    return y;
}

}  // namespace

std::string AllowanceText(std::string_view rowName, std::string_view sex, int age) {
    const std::string name = LookUpName(rowName);
    const int at = catalogue::AllowancePosition(name, catalogue::AllowanceNames::Report);
    // An unknown name gives "n/a" before any allowances are computed.
    if (at < 0) return "n/a";
    const catalogue::TAllowances all = catalogue::RecommendedAllowances(sex, age);
    const float value = catalogue::AllowanceFor(all, name, catalogue::AllowanceNames::Report);
    // The negated test also sends NaN, as well as 0 and negative values, to "n/a".
    if (!(value > 0)) return "n/a";
    // The unit is taken from the same position the name was found at.
    return diet::FormatWhole1(value) + " " + all.unit[std::size_t(at)];
}

void DrawVitaminProfile(std::string_view sex, float age, ReportPages& pages) {
    ReportPage& p = pages.at(0);
    const int years = recipes::RoundToInt(age);
    p.rightText(75, 10, 10, "Sex:");
    // Any sex code other than "M" shows "Female".
    p.text(84, 10, 10, sex == "M" ? "Male" : "Female");
    p.rightText(75, 35, 10, "Age:");
    p.text(84, 35, 10, std::to_string(years));
    Block(p, 90, "--- Fat Soluble Vitamins ---", "Vitamin", {"Vitamin A", "Vitamin D", "Vitamin E"}, sex, years);
    Block(p, 220, "--- Water Soluble Vitamins ---", "Vitamin",
          {"Vitamin B1 (Thiamin)", "Vitamin B2 (Riboflavin)", "Vitamin B3 (Niacin)", "Vitamin B5 (Pantothenic Acid)",
           "Vitamin B6", "Vitamin B9 (Folate)", "Vitamin B12", "Vitamin C"},
          sex, years);
    Block(p, 450, "--- Minerals ---", "Mineral",
          {"Calcium", "Copper", "Iron", "Magnesium", "Manganese", "Phosphorus", "Selenium", "Zinc"}, sex, years);
}

}  // namespace zelko::reports
