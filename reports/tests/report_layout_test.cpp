// The reports' layouts on their drawing lists: where texts and lines go, how the daily log
// spreads over pages, the totals' rules, and the faults the reports must not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile/user_rec.h"
#include "reports/report_blank_daily.h"
#include "reports/report_daily_log.h"
#include "reports/report_documents.h"
#include "reports/report_grid.h"
#include "reports/report_recipe.h"
#include "reports/report_vitamins.h"

namespace zelko::reports {
namespace {

// One shared measure object, passed to every report in these tests that takes one.
const FixedWidthMeasure kMeasure;

std::vector<const Text*> TextsOf(const ReportPage& page) { return ItemsOf<Text>(page.drawing()); }

// Texts are collected in drawing order. Count matches whole texts only, so "100" does not count
// "1000".
std::vector<std::string> Strings(const ReportPage& page) {
    std::vector<std::string> out;
    for (const Text* t : TextsOf(page)) out.push_back(t->text);
    return out;
}

int Count(const ReportPage& page, const std::string& text) {
    const auto all = Strings(page);
    return int(std::count(all.begin(), all.end(), text));
}

const Text* Find(const ReportPage& page, const std::string& text) { return FindText(page.drawing(), text); }

// Builds one diary line. nutrients 0 to 3 hold calories, fat, carbohydrate and protein per
// serving. index picks the line's kind: in these tests 1 and 2 are meals, 10 exercise, 50 weight
// and 75 a comment.
DiaryRow Food(int index, std::string desc, double count, double cal, double fat = 0, double carb = 0,
              double prot = 0) {
    DiaryRow r;
    r.index = index;
    r.desc = std::move(desc);
    r.count = count;
    r.size = "1 cup";
    r.nutrients[0] = cal;
    r.nutrients[1] = fat;
    r.nutrients[2] = carb;
    r.nutrients[3] = prot;
    return r;
}

// Captions repeat the column codes, so headings print texts such as "cal#45".
DailyLogInput LogOf(std::vector<std::string> columns, std::vector<DiaryRow> rows) {
    DailyLogInput in;
    in.captions = columns;
    in.columns = std::move(columns);
    in.dailyMeals = "five";
    in.rows = std::move(rows);
    return in;
}

TEST(ReportPages, PrintsUsedPicturesDownPageByDownPageAndAlwaysTheFirst) {
    ReportPages pages;
    // An empty set still prints its first page.
    EXPECT_EQ(pages.printed().size(), 1u);
    pages.at(2, 1).line(0, 0, 1, 1);
    pages.at(1, 0).line(0, 0, 1, 1);
    // Printed pages come in order of down page, then across part; pages with nothing drawn are
    // skipped.
    const auto printed = pages.printed();
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[1], &pages.at(1, 0));
    EXPECT_EQ(printed[2], &pages.at(2, 1));
    // The across index 3 is out of range.
    EXPECT_THROW(pages.at(0, 3), std::out_of_range);
}

TEST(BlankDailyLog, MealBlocksByTheMealSetting) {
    struct Case {
        const char* meals;
        std::vector<std::string> names;
        int pitch;
    };
    // Three or five meals use a 17 pixel pitch, and six meals use 14 with generic names. Each
    // block is seven pitches tall and starts at y 25, with its name one pitch down.
    for (const Case& c : {Case{"three", {"Breakfast", "Lunch", "Dinner"}, 17},
                          Case{"five", {"Breakfast", "Lunch", "Dinner", "Snack 1", "Snack 2"}, 17},
                          Case{"six", {"Meal 1", "Meal 2", "Meal 3", "Meal 4", "Meal 5", "Meal 6"}, 14}}) {
        ReportPages pages;
        DrawBlankDailyLog(c.meals, pages);
        const ReportPage& p = pages.at(0);
        int y = 25;
        for (std::size_t m = 0; m < c.names.size(); ++m) {
            const Text* name = Find(p, c.names[m]);
            ASSERT_NE(name, nullptr) << c.meals << " " << c.names[m];
            EXPECT_EQ(name->at, (Point{0, y + c.pitch})) << c.meals << " " << c.names[m];
            y += c.pitch * 7;  // the name's line, two pitches, four more lines
        }
        EXPECT_EQ(Find(p, "Meal 1") != nullptr, std::string(c.meals) == "six");
        const Text* exercise = Find(p, "Exercise");
        ASSERT_NE(exercise, nullptr);
        // The exercise block starts three pitches below the last meal, and weight six pitches
        // below that.
        EXPECT_EQ(exercise->at.y, y + 3 * c.pitch);
        EXPECT_EQ(Find(p, "Weight:")->at.y, exercise->at.y + 6 * c.pitch);
        EXPECT_EQ(pages.printed().size(), 1u);
    }
}

TEST(PlaceOfColumn, TwelveOnTheFirstPartThenTwentyFiveOnEachOther) {
    // Columns 0 to 11 sit on the first part from x 355, 27 pixels apart. Columns 12 to 36 fill
    // part 1 from x 2, and the rest go to part 2, so column 59 is that part's 23rd.
    EXPECT_EQ(PlaceOfColumn(0).x, 355);
    EXPECT_EQ(PlaceOfColumn(11).x, 652);
    EXPECT_EQ(PlaceOfColumn(12).part, 1);
    EXPECT_EQ(PlaceOfColumn(12).x, 2);
    EXPECT_EQ(PlaceOfColumn(36).part, 1);
    EXPECT_EQ(PlaceOfColumn(37).part, 2);
    EXPECT_EQ(PlaceOfColumn(59).x, 2 + 27 * 22);
}

TEST(DailyLog, NoFoodRowsPrintsTheHeadOnly) {
    ReportPages pages;
    DrawDailyLog(LogOf({"cal#45"}, {}), kMeasure, pages);
    EXPECT_NE(Find(pages.at(0), "Food Item / Size"), nullptr);
    EXPECT_EQ(Find(pages.at(0), "Total for Day  >>"), nullptr);
    EXPECT_EQ(pages.printed().size(), 1u);
}

TEST(DailyLog, ValuesForThePortionAndTotalsOfSummedParts) {
    // The per-serving values are multiplied by the count: oats 2 × 100 = 200, soup 0.5 × 80 = 40.
    auto rows = std::vector<DiaryRow>{Food(1, "Oats", 2, 100, 5), Food(1, "Wine", 1, 60),
                                      Food(2, "Soup", 0.5, 80, 0, 20, 0)};
    rows.push_back(DiaryRow{});  // the day's hidden placeholder: never printed
    rows.back().index = 1;
    rows.back().desc = "d";
    ReportPages pages;
    DrawDailyLog(LogOf({"cal#45", "fatper#40"}, rows), kMeasure, pages);
    const ReportPage& p = pages.at(0);
    EXPECT_NE(Find(p, "Breakfast"), nullptr);
    EXPECT_NE(Find(p, "Lunch"), nullptr);
    EXPECT_EQ(Find(p, "d"), nullptr);
    EXPECT_EQ(Find(p, "2")->at.x, 220);     // Oats' servings
    // A whole count prints without decimals, and a fraction with two decimals; both stand at x
    // 220.
    EXPECT_EQ(Find(p, "0.50")->at.x, 220);  // Soup's servings
    const Text* oats = Find(p, "200");      // 2 × 100 calories
    ASSERT_NE(oats, nullptr);
    EXPECT_EQ(oats->align, Align::Right);
    EXPECT_EQ(oats->at.x, 377);
    EXPECT_NE(Find(p, "260"), nullptr);  // breakfast
    // The day total is breakfast's 260 plus the soup's 40.
    EXPECT_NE(Find(p, "300"), nullptr);  // the day
    const Text* dayTotal = Find(p, "Total for Day  >>");
    ASSERT_NE(dayTotal, nullptr);
    EXPECT_EQ(dayTotal->font.size, 9);
    // Breakfast's percentage is of its summed calories: all 200 of the oats' are fat, the wine's
    // 60 have no part, so 77 %, not the 100 % of the parts alone.
    EXPECT_NE(Find(p, "77"), nullptr);
    EXPECT_EQ(Count(p, "100"), 1);  // the oats line itself
}

TEST(DailyLog, GlycemicIndexIsTheLinesOwnAndTheTotalACarbohydrateWeightedMean) {
    auto a = Food(1, "Bread", 3, 80, 0, 15, 0);
    a.nutrients[4] = 70;  // gl_index
    auto b = Food(1, "Beans", 1, 120, 0, 30, 0);
    b.nutrients[4] = 40;
    ReportPages pages;
    DrawDailyLog(LogOf({"gl_index#40"}, {a, b}), kMeasure, pages);
    const ReportPage& p = pages.at(0);
    // Each line's glycemic index is printed as is, not multiplied by its three servings.
    EXPECT_NE(Find(p, "70"), nullptr);   // not 210
    EXPECT_EQ(Find(p, "210"), nullptr);
    // Carbohydrate calories 240 and 120: (70 × 240 + 40 × 120) / 360 = 60.
    EXPECT_GE(Count(p, "60"), 2);        // meal and day totals
}

TEST(DailyLog, HundredFoodLinesGoOverThreeDownPagesWithTheHeadOnEach) {
    std::vector<DiaryRow> rows;
    // 100 lines, 25 per meal across four meals, overflow one down page. Each page repeats the
    // column head and keeps every text at or above y 760, and each food appears once.
    for (int i = 0; i < 100; ++i) rows.push_back(Food(1 + (i / 25) % 4, "Food " + std::to_string(i), 1, 10));
    ReportPages pages;
    DrawDailyLog(LogOf({"cal#45"}, rows), kMeasure, pages);
    ASSERT_GE(pages.downPages(), 3);
    for (int d = 0; d < pages.downPages(); ++d) {
        if (!pages.at(d).used()) continue;
        EXPECT_NE(Find(pages.at(d), "Food Item / Size"), nullptr) << d;
        for (const Text* t : TextsOf(pages.at(d))) EXPECT_LE(t->at.y, 760) << t->text;
    }
    int found = 0;
    for (int d = 0; d < pages.downPages(); ++d)
        for (int i = 0; i < 100; ++i) found += Count(pages.at(d), "Food " + std::to_string(i));
    EXPECT_EQ(found, 100);
}

TEST(DailyLog, SixtyColumnsSpreadOverThreeAcrossPartsAndNamesOnlyOnTheFirst) {
    std::vector<std::string> columns;
    // Sixty columns need all three across parts: 12 on the first, 25 on the second, 23 on the
    // third. Food names print only on the first, but the values print on every part.
    for (int i = 0; i < 60; ++i) columns.push_back(i % 2 ? "cal#45" : "fat#45");
    ReportPages pages;
    DrawDailyLog(LogOf(columns, {Food(1, "Toast", 1, 90, 4)}), kMeasure, pages);
    EXPECT_EQ(pages.printed().size(), 3u);
    EXPECT_NE(Find(pages.at(0, 0), "Toast"), nullptr);
    EXPECT_EQ(Find(pages.at(0, 1), "Toast"), nullptr);
    EXPECT_EQ(Find(pages.at(0, 2), "Toast"), nullptr);
    EXPECT_NE(Find(pages.at(0, 2), "90"), nullptr);
    const Text* rotated = Find(pages.at(0, 1), "cal#45");
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->angle, 45);
}

TEST(DailyLog, ALongCommentNearThePageEndContinuesOnTheNextDownPage) {
    std::vector<DiaryRow> rows;
    // 38 food lines bring the comment near the end of the first page. Its wrapped size-8 pieces at
    // x 10, joined in page order, must reproduce the text exactly, trailing spaces included.
    for (int i = 0; i < 38; ++i) rows.push_back(Food(1, "F" + std::to_string(i), 1, 10));
    DiaryRow comment;
    comment.index = 75;
    for (int i = 0; i < 400; ++i) comment.comment += "word" + std::to_string(i) + " ";
    rows.push_back(comment);
    ReportPages pages;
    DrawDailyLog(LogOf({"cal#45"}, rows), kMeasure, pages);
    std::string printed;
    for (int d = 0; d < pages.downPages(); ++d)
        for (const Text* t : TextsOf(pages.at(d)))
            if (t->font.size == 8 && t->at.x == 10 && t->text.starts_with("word")) printed += t->text;
    EXPECT_EQ(printed, comment.comment);
    EXPECT_GE(pages.downPages(), 2);
}

TEST(DailyLog, ExerciseWeightAndUnknownColumns) {
    DiaryRow walk;
    walk.index = 10;
    walk.desc = "Walking";
    walk.size = "240";
    walk.count = 30;
    walk.nutrients[0] = 120;
    DiaryRow weight;
    weight.index = 50;
    weight.count = 150.4;
    ReportPages pages;
    // The unknown column heads the table, and the calorie column follows.
    DrawDailyLog(LogOf({"nosuch#40", "cal#45"}, {Food(1, "Egg", 1, 70), walk, weight}), kMeasure, pages);
    const ReportPage& p = pages.at(0);
    EXPECT_NE(Find(p, "Exercise"), nullptr);
    // The exercise count of 30 is printed at x 330, and its calories appear both on the row and in
    // the exercise sum.
    EXPECT_EQ(Find(p, "30")->at.x, 330);
    EXPECT_EQ(Count(p, "120"), 2);  // the row and the sum
    // A weight of 150.4 prints as 150, and the unknown column prints 0.
    EXPECT_NE(Find(p, "150"), nullptr);
    EXPECT_NE(Find(p, "0"), nullptr);  // the unknown column
}

TEST(GridReport, TotalsTheLastColumnAndMenuModeHasTwoColumnsNoTotal) {
    GridReportInput grid;
    grid.rows = {{"12/01/26    (Tue)", "2000", "1800", "100", "100"},
                 {"12/02/26    (Wed)", "no data", "---", "---", "---"},
                 {"12/03/26    (Thu)", "1500", "1800", "0", "-300"}};
    // The total sums the numeric last column, 100 + (−300), and skips the "---" row.
    EXPECT_EQ(GridTotal(grid), -200);
    ReportPages pages;
    DrawGridReport(grid, pages);
    EXPECT_EQ(Find(pages.at(0), "no data")->font.size, 8);
    // The total stands 32 pixels below the three 17 pixel rows that start at y 42.
    EXPECT_EQ(Find(pages.at(0), "-200")->at, (Point{495, 42 + 3 * 17 + 32}));
    EXPECT_NE(Find(pages.at(0), "Total Monthly Calorie Change:"), nullptr);

    // Menu mode keeps only the date and first value columns, drops the Metabolism heading and the
    // total, and takes the menu name as its title.
    grid.menuMode = true;
    ReportPages menu;
    DrawGridReport(grid, menu);
    EXPECT_EQ(Find(menu.at(0), "Total Monthly Calorie Change:"), nullptr);
    EXPECT_EQ(Find(menu.at(0), "Metabolism"), nullptr);
    EXPECT_EQ(Find(menu.at(0), "1800"), nullptr);
    EXPECT_NE(Find(menu.at(0), "2000"), nullptr);
    EXPECT_EQ(GridReportTitle("December, 2026", "Menu:  Week one", false), "Monthly Summary:  December, 2026");
    EXPECT_EQ(GridReportTitle("December, 2026", "Menu:  Week one", true), "Menu:  Week one");
}

TEST(VitaminProfile, AllowancesByAgeAndNoAllowanceIsNotApplicable) {
    EXPECT_EQ(AllowanceText("Iron", "F", 25), "18 mg");
    EXPECT_EQ(AllowanceText("Iron", "M", 25), "8 mg");
    EXPECT_EQ(AllowanceText("Iron", "F", 0), "n/a");
    EXPECT_EQ(AllowanceText("Vitamin B1 (Thiamin)", "F", 0), "n/a");
    EXPECT_NE(AllowanceText("Vitamin B1 (Thiamin)", "F", 25), "n/a");
    ReportPages pages;
    // An age of 24.6 prints as 25. The female iron allowance stands at x 250, and the minerals
    // heading at (50, 450).
    DrawVitaminProfile("F", 24.6f, pages);
    EXPECT_NE(Find(pages.at(0), "25"), nullptr);
    EXPECT_EQ(Find(pages.at(0), "18 mg")->at.x, 250);
    EXPECT_EQ(Find(pages.at(0), "--- Minerals ---")->at, (Point{50, 450}));
}

TEST(RecipeReport, IngredientsAndDirectionsContinueOnLaterPages) {
    RecipeInput in;
    in.servings = "4";
    in.description = "A soup";
    // 500 ingredients and a 3000 character direction text need at least 12 down pages. No text
    // falls below y 745, and every ingredient prints once.
    for (int i = 0; i < 500; ++i) {
        in.amounts.push_back("1 cup");
        in.names.push_back("Ingredient " + std::to_string(i));
    }
    in.directions = std::string(3000, 'x');
    ReportPages pages;
    DrawRecipeReport(in, kMeasure, pages);
    int found = 0;
    for (int d = 0; d < pages.downPages(); ++d) {
        for (const Text* t : TextsOf(pages.at(d))) {
            if (t->text.starts_with("Ingredient ")) ++found;
            EXPECT_LE(t->at.y, 745) << t->text;
        }
    }
    EXPECT_EQ(found, 500);
    EXPECT_GE(pages.downPages(), 12);
    EXPECT_NE(Find(pages.at(0), "Nutritional Facts"), nullptr);
    EXPECT_EQ(Find(pages.at(0), "Serves:")->align, Align::Right);
}

TEST(ReportDocuments, HeadingsOfEachReport) {
    profile::TUserRec user;
    user.name = "Ann";
    user.sex = "F";
    user.age = 25;
    // Fills the display settings that DisplayColumns reads for the daily log report.
    profile::SetDefaultDisplay(user);
    const auto day = std::chrono::year_month_day(std::chrono::year(2026), std::chrono::December, std::chrono::day(5));
    EXPECT_EQ(LongDateText(day), "December 5, 2026");
    EXPECT_EQ(BlankDailyReport(user).dateText, "Date:___________");
    EXPECT_EQ(ProfileReport(user, day).title, "Personal Profile");
    EXPECT_EQ(GoalsReport(user, day).title, "Diet Plan");
    EXPECT_EQ(VitaminProfileReport(user).title, "Vitamin / Mineral Profile");
    EXPECT_NE(FindText(ProfileReport(user, day).pages.at(0).drawing(), "Female"), nullptr);
    const Report log = DailyLogReport(user, day, DisplayColumns(user), {Food(1, "Egg", 1, 70)}, kMeasure);
    EXPECT_EQ(log.dateText, "December 5, 2026");
    EXPECT_NE(FindText(log.pages.at(0).drawing(), "Egg"), nullptr);
    // A graph report carries its picture, not page text, and has an empty title.
    const Report graph = GraphPictureReport("Ann", "", Drawing{}, 400, 300);
    ASSERT_TRUE(graph.graph.has_value());
    EXPECT_EQ(graph.title, "");
}

}  // namespace
}  // namespace zelko::reports
