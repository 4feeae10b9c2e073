/*
 * Reads a recipe's text from the recipe table and draws a recipe over as many pages as it needs.
 * DrawRecipeReport puts the nutrition panel, servings and description on the first page, then
 * lists ingredients and directions. Whenever the next row would pass a bottom limit, it moves to
 * the next page index (down) and restarts at kContinueTop. ReadRecipeText finds a recipe by number
 * through the table's first order and joins the memo lines of its directions.
 */
#include "reports/report_recipe.h"

#include <cstdio>

#include "datasets/UTzFDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"

namespace zelko::reports {
namespace {

// Horizontal bounds of the nutrition panel box. Ingredient names beside it stop 4 units short of
// kPanelLeft.
constexpr int kPanelLeft = 490;
constexpr int kPanelRight = 714;
// kRowStep is the height of one ingredient row. kLastRowTop is the lowest y an ingredient row may
// start at before moving to the next page.
constexpr int kRowStep = 17;
constexpr int kLastRowTop = 720;
constexpr int kContinueTop = 30;
constexpr int kDirectionsBottom = 745;

struct PanelRow {
    const char* label;
    int y;
    bool ruleBelow;
};
// Each row's y, and whether a rule is drawn 15 units below it. Panel pairs these with
// RecipeInput::panel by index, so the order here must match that array's order.
constexpr std::array<PanelRow, kPanelRows> kPanelRowsAt{{{"Calories", 41, false},
                                                         {"Calories from Fat", 57, false},
                                                         {"Total Fat", 76, false},
                                                         {"Saturated Fat", 92, true},
                                                         {"Cholesterol", 110, true},
                                                         {"Sodium", 132, true},
                                                         {"Total Carbohydrate", 153, false},
                                                         {"Dietary Fiber", 168, false},
                                                         {"Sugars", 182, true},
                                                         {"Protein", 200, false}}};

// Draws a box from y 15 to 219 with a rule under the title at y 37, and each value right-aligned 4
// units inside the right edge.
void Panel(ReportPage& p, const RecipeInput& in) {
    p.text(kPanelLeft + 4, 21, 10, "Nutritional Facts");
    p.rightText(kPanelRight - 4, 21, 9, "(for 1 serving)");
    p.line(kPanelLeft, 15, kPanelRight, 15);
    p.line(kPanelLeft, 37, kPanelRight, 37);
    for (std::size_t i = 0; i < kPanelRowsAt.size(); ++i) {
        const PanelRow& row = kPanelRowsAt[i];
        p.text(kPanelLeft + 4, row.y, 9, row.label);
        p.rightText(kPanelRight - 4, row.y, 9, in.panel[i]);
        if (row.ruleBelow) p.line(kPanelLeft, row.y + 15, kPanelRight, row.y + 15);
    }
    p.line(kPanelLeft, 219, kPanelRight, 219);
    p.line(kPanelLeft, 15, kPanelLeft, 219);
    p.line(kPanelRight, 15, kPanelRight, 219);
}

}  // namespace

std::optional<RecipeText> ReadRecipeText(datasets::TTzDbf& recipes, int number) {
    // Held for the whole read so that engine failures in the calls below come out as exceptions.
    diary::RaiseEngineErrors raise;
    recipes.SetOrderTo(1);
    char key[16];
    // Formats the number right-aligned in 10 characters, so 42 becomes eight blanks followed by
    // "42". This is the key for the exact search on order 1.
    std::snprintf(key, sizeof key, "%10d", number);
    if (!recipes.FindExact(key)) return std::nullopt;
    RecipeText text;
    text.description = diary::Trimmed(recipes.GetCField("desc"));
    const double servings = recipes.GetRealField("servings");
    char buffer[32];
    // %g drops trailing zeros, so 4.0 gives "4" and 2.5 gives "2.5".
    std::snprintf(buffer, sizeof buffer, "%g", servings);
    text.servings = buffer;
    std::vector<std::string> lines;
    recipes.GetMField("directions", lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are joined with CRLF between them and none after the last.
        if (i) text.directions += "\r\n";
        text.directions += lines[i];
    }
    return text;
}

void DrawRecipeReport(const RecipeInput& in, const TextMeasure& measure, ReportPages& pages) {
    // Index of the page currently being drawn. It is advanced each time a section overflows, so
    // pages must hold enough entries for pages.at.
    int down = 0;
    ReportPage& first = pages.at(0);
    Panel(first, in);
    first.rightText(100, 15, 10, "Serves:");
    first.text(110, 15, 10, in.servings);
    first.rightText(100, 35, 10, "Description:");
    for (const WrappedLine& line : WrapText(in.description, 110, 35, 10, 55, 500, measure).lines)
        first.text(110, line.y, 10, line.text);

    first.text(10, 85, 12, "Ingredients");
    first.line(10, 103, 470, 103);
    // Starts one step above the first row, so the first loop pass lands at 103 - 17 + 5 + 17 =
    // 108, just under the rule.
    int y = 103 - kRowStep + 5;
    for (std::size_t i = 0; i < in.names.size(); ++i) {
        y += kRowStep;
        if (y > kLastRowTop) {
            ++down;
            y = kContinueTop;
        }
        // Beside the panel a name stops short of it.
        const int right = y < 219 ? kPanelLeft - 4 : 490;
        ReportPage& p = pages.at(down);
        // When there are fewer amounts than names, the extra ingredients get a blank amount.
        p.clippedText(20, y, 9, 100, y + kRowStep, i < in.amounts.size() ? in.amounts[i] : "");
        p.clippedText(120, y, 9, right, y + kRowStep, in.names[i]);
    }

    y += 40;
    // Directions start 40 below the last ingredient. If the heading and its 25-unit gap would pass
    // kDirectionsBottom, the section starts on the next page.
    if (y + 25 > kDirectionsBottom) {
        ++down;
        y = kContinueTop;
    }
    pages.at(down).text(10, y, 12, "Directions");
    pages.at(down).line(10, y + 18, 470, y + 18);
    y += 25;
    std::string rest = in.directions;
    // Each pass wraps what fits between y and kDirectionsBottom, draws it on the current page, and
    // continues with the remainder at the top of the next page. down advances after the final pass
    // too.
    while (!rest.empty()) {
        Wrapped w = WrapText(rest, 20, y, 9, kDirectionsBottom, 600, measure);
        for (const WrappedLine& line : w.lines) pages.at(down).text(20, line.y, 9, line.text);
        rest = std::move(w.rest);
        ++down;
        y = kContinueTop;
    }
}

}  // namespace zelko::reports
