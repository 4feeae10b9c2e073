/*
 * Draws the blank daily log on the first page picture only: a caption row, then for each meal its
 * name and five writing lines split into the caption columns, then an exercise block with three
 * writing lines, then a weight line. Every y comes from one running value stepped by a pitch of 17
 * units, or 14 units for six meals.
 */
#include "reports/report_blank_daily.h"

#include <array>
#include <string>

#include "reports/report_diary_rows.h"

namespace zelko::reports {
namespace {

// Segments of a food writing line after its first one (which runs from its start to 285).
constexpr std::array<std::array<int, 2>, 6> kFoodSegments{{{300, 350}, {360, 410}, {420, 460}, {470, 510},
                                                           {520, 560}, {570, 710}}};
constexpr std::array<std::array<int, 2>, 3> kExerciseSegments{{{300, 350}, {360, 410}, {420, 490}}};

void FoodLine(ReportPage& p, int start, int y) {
    p.line(start, y, 285, y);
    for (const auto& s : kFoodSegments) p.line(s[0], y, s[1], y);
}

void ExerciseLine(ReportPage& p, int start, int y) {
    p.line(start, y, 290, y);
    for (const auto& s : kExerciseSegments) p.line(s[0], y, s[1], y);
}

// Any other setting, including empty text, gives five meals.
int MealCount(std::string_view dailyMeals) {
    if (dailyMeals == "three") return 3;
    if (dailyMeals == "four") return 4;
    if (dailyMeals == "six") return 6;
    return 5;
}

}  // namespace

void DrawBlankDailyLog(std::string_view dailyMeals, ReportPages& pages) {
    // Meal slot n of the form uses kind kMealIndexes[n]. Kind 5 is skipped, so the fifth meal is
    // named by kind 6.
    static constexpr std::array<int, 6> kMealIndexes{1, 2, 3, 4, 6, 7};
    const int meals = MealCount(dailyMeals);
    const int pitch = meals == 6 ? 14 : 17;
    ReportPage& p = pages.at(0);

    p.text(90, 5, 10, "Food Item / Size");
    p.text(300, 5, 8, "Servings");
    p.text(360, 5, 8, "Calories");
    p.text(420, 5, 8, "Fat(gr)");
    p.text(470, 5, 8, "Carb(gr)");
    p.text(520, 5, 8, "Prot(gr)");
    p.text(570, 5, 8, "Other");
    FoodLine(p, 90, 20);

    int y = 25;
    // Each meal costs seven pitches: one step to its name, two more to its first line, and four
    // for the other lines. With five meals at 17 that is 119 units per meal, which leaves y at 620
    // after the loop, the exercise title at 671 and the weight at 773.
    for (int line = 0; line < meals * 5; ++line) {
        y += pitch;
        if (line % 5 == 0) {
            p.text(0, y, 11, MealName(kMealIndexes[std::size_t(line / 5)], meals == 6 ? "six" : ""));
            y += 2 * pitch;
        }
        FoodLine(p, 0, y);
    }

    const int exercise = y + 3 * pitch;
    p.text(0, exercise, 11, "Exercise");
    p.text(90, exercise - 20, 10, "Activity");
    p.text(300, exercise - 20, 8, "Cals/Hour");
    p.text(360, exercise - 20, 8, "Minutes");
    p.text(420, exercise - 20, 8, "Calories Used");
    ExerciseLine(p, 90, exercise - 6);
    for (int k = 2; k <= 4; ++k) ExerciseLine(p, 0, exercise + k * pitch);

    const int weight = exercise + 4 * pitch + 2 * pitch;
    p.text(0, weight, 11, "Weight:");
    p.line(65, weight + 17, 170, weight + 17);
}

}  // namespace zelko::reports
