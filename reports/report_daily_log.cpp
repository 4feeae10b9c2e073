/*
 * Lays out one day's diary on as many down-pages as it needs, spreading the chosen nutrient
 * columns over up to three across-parts. DrawDailyLog hands the input to a DailyLogWriter, whose
 * write pass goes in a fixed order: the column heading, the food rows grouped by meal with meal
 * and day totals, the exercise rows, the weight and the comment. All its steps share one cursor,
 * the down-page m_down and the height m_y. Before anything would go below 710, advance and room
 * open a new down-page, which redraws the heading.
 */
#include "reports/report_daily_log.h"

#include <cmath>
#include <deque>
#include <span>

#include "catalogue/calories.h"
#include "catalogue/value_list.h"
#include "diary/day_totals.h"
#include "diary/entry_kinds.h"
#include "diet/formats.h"
#include "recipes/rounding.h"

namespace zelko::reports {
namespace {

constexpr int kRowStep = 15;
constexpr int kLastRowTop = 710;
constexpr int kFirstRowOfLaterPages = 45;
constexpr int kCommentBottom = 745;

using catalogue::TDatabaseObject;

// The value list of a food line: count, every nutrient for the portion, the derived values.
TDatabaseObject LineList(const DiaryRow& row) {
    // Nutrients are stored per serving, so each one is multiplied by the count here. The calorie
    // parts, percentages and points are then derived from these portion values, with calories and
    // fiber rounded to whole numbers first.
    TDatabaseObject list;
    list.Add("count", float(row.count));
    for (std::size_t i = 0; i < row.nutrients.size(); ++i)
        list.Add(catalogue::kNutrientNames[i], float(row.nutrients[i] * row.count));
    const int cal = recipes::RoundToInt(catalogue::NutrientValue("cal", list));
    const int fiber = recipes::RoundToInt(catalogue::NutrientValue("fiber", list));
    const auto split = catalogue::SplitCalories(cal, catalogue::NutrientValue("prot", list),
                                                catalogue::NutrientValue("carb", list),
                                                catalogue::NutrientValue("fat", list));
    const auto per = catalogue::CaloriePercents(cal, split.fatcal, split.carbcal, split.protcal);
    list.Add("fatcal", float(split.fatcal));
    list.Add("carbcal", float(split.carbcal));
    list.Add("protcal", float(split.protcal));
    list.Add("fatper", float(per.fatper));
    list.Add("carbper", float(per.carbper));
    list.Add("protper", float(per.protper));
    list.Add("points", catalogue::PointsValue(cal, split.fatcal, fiber));
    return list;
}

std::string FieldOf(const std::string& entry) {
    // The entry "cal#45" gives "cal"; an entry with no '#' is taken whole, lowercased.
    return catalogue::LowerAscii(entry.substr(0, entry.find('#')));
}

// A total's value in a column: sums as added, except that the percentages are those of the
// summed calories and parts and the points come from the summed calories, fat calories and fiber.
double TotalValue(const diary::NutrientSums& sums, const std::string& field) {
    // Adding the lines' own percentages would give two lines of 50% fat a total of 100%; working
    // them out from the sums keeps each one a share of the summed calories.
    const int cal = recipes::RoundToInt(sums["cal"]);
    const int fatcal = recipes::RoundToInt(sums["fatcal"]);
    const auto per = catalogue::CaloriePercents(cal, fatcal, recipes::RoundToInt(sums["carbcal"]),
                                                recipes::RoundToInt(sums["protcal"]));
    if (field == "fatper") return per.fatper;
    if (field == "carbper") return per.carbper;
    if (field == "protper") return per.protper;
    if (field == "points") return catalogue::PointsValue(cal, fatcal, recipes::RoundToInt(sums["fiber"]));
    return sums[field];
}

std::string WholeText(double x) {
    return std::to_string(recipes::RoundToInt(x));
}

class DailyLogWriter {
  public:
    DailyLogWriter(const DailyLogInput& input, const TextMeasure& measure, ReportPages& pages)
        : m_in(input), m_measure(measure), m_pages(pages) {
        // m_fields[c] is the field of column c and is used both for the fallback caption and for
        // the value looked up on each row.
        for (const auto& c : input.columns) m_fields.push_back(FieldOf(c));
    }

    void write() {
        head();
        std::vector<const DiaryRow*> food;
        // Only meal kinds go into the food section, minus the rows the day load hides. Weight and
        // comment rows are picked by kind afterwards, each one in turn.
        for (const DiaryRow& row : m_in.rows)
            if (diary::IsMealIndex(row.index) && !IsHiddenRow(row)) food.push_back(&row);
        writeFood(food);
        writeExercise();
        for (const DiaryRow& row : m_in.rows)
            if (row.index == diary::kPersonal) writeWeight(row);
        for (const DiaryRow& row : m_in.rows)
            if (row.index == diary::kComment) writeComment(row.comment);
    }

  private:
    // at() grows the grid on demand, so drawing on a new down-page needs no separate step.
    ReportPage& page(int part = 0) { return m_pages.at(m_down, part); }

    void head() {
        ReportPage& p = page();
        p.text(10, 25, 10, "Food Item / Size");
        p.text(220, 28, 8, "Servings");
        p.text(270, 28, 8, "Serv. Size");
        p.line(10, 40, 210, 40);
        p.line(220, 40, 260, 40);
        p.line(270, 40, 350, 40);
        captions(33, 45);
        // Each column gets a short rule at 40 on its own across-part, under the caption that rises
        // at 45 degrees from 33.
        for (std::size_t c = 0; c < m_fields.size(); ++c) {
            const ColumnPlace at = PlaceOfColumn(int(c));
            page(at.part).line(at.x, 40, at.x + 25, 40);
        }
    }

    // Captions over the columns rise from their baseline; the ones under the day's totals slant
    // downwards instead, or they would be written over the totals.
    static constexpr int kCaptionDrop = 24;

    void captions(int y, int angle) {
        for (std::size_t c = 0; c < m_fields.size(); ++c) {
            const ColumnPlace at = PlaceOfColumn(int(c));
            // When fewer captions than columns are given, a column without a caption shows its
            // field name instead.
            page(at.part).rotatedText(at.x + 8, y, 7, c < m_in.captions.size() ? m_in.captions[c] : m_fields[c], angle);
        }
    }

    void newPage() {
        // Redrawing the heading repeats the column captions on every down-page, and writing
        // resumes at kFirstRowOfLaterPages.
        ++m_down;
        m_y = kFirstRowOfLaterPages;
        head();
    }

    // Moves down by dy for a row; a row that would start below the last row's place opens a page.
    void advance(int dy) {
        // The step is added before the check, so a row that would land below 710 is drawn at 45 on
        // the new page; the step is not added again there.
        m_y += dy;
        if (m_y > kLastRowTop) newPage();
    }
    // Keeps a block of this height on the page, opening the next one when it would not fit.
    void room(int height) {
        // Unlike advance, room does not move the cursor; callers step m_y themselves after it.
        if (m_y + height > kLastRowTop) newPage();
    }

    void writeFood(const std::vector<const DiaryRow*>& food) {
        if (food.empty()) return;
        // A deque keeps each list at a fixed address as more lists are added, so the pointers
        // stored in lines stay valid for TotalDay.
        std::deque<TDatabaseObject> lists;
        std::vector<diary::DayLine> lines;
        for (const DiaryRow* row : food) {
            lists.push_back(LineList(*row));
            lines.push_back({row->index, row->desc, &lists.back()});
        }
        const diary::DayTotals totals = diary::TotalDay(std::span<const diary::DayLine>(lines));
        // Rows arrive in key order, so a meal's rows sit next to each other. A change of kind
        // closes the previous meal with its totals row before the new meal's name is drawn.
        int meal = -1;
        for (std::size_t i = 0; i < food.size(); ++i) {
            const DiaryRow& row = *food[i];
            if (row.index != meal) {
                if (meal >= 0) totalsRow(totals.Meal(diary::MealSlot(meal)));
                meal = row.index;
                // Keeps the meal name together with at least its first food row on one down-page.
                room(20 + kRowStep);
                page().text(20, m_y + 10, 10, MealName(meal, m_in.dailyMeals));
                page().line(10, m_y + 25, 210, m_y + 25);
                m_y += 20;
            }
            // lists[i] belongs to food[i], since both were filled in the same order.
            foodRow(row, lists[i]);
        }
        // The last meal has no later change of kind to close it, so its totals are written here.
        totalsRow(totals.Meal(diary::MealSlot(meal)));
        room(30 + kRowStep);
        m_y += 30;
        page().text(150, m_y, 9, "Total for Day  >>");
        // The day's totals go at the label's height rather than one row step down.
        totalsLine(totals.day);
        m_y += 16;
        captions(m_y, -45);
        m_y += kCaptionDrop;  // what follows starts below the slanted captions
    }

    void foodRow(const DiaryRow& row, const TDatabaseObject& list) {
        advance(kRowStep);
        ReportPage& p = page();
        // The description is clipped at 210 so it cannot run into the servings column.
        p.clippedText(10, m_y, 8, 210, m_y + kRowStep, row.desc);
        p.text(220, m_y, 8, diet::FormatWhole2(row.count));
        p.clippedText(270, m_y, 8, 370, m_y + kRowStep, row.size);
        for (std::size_t c = 0; c < m_fields.size(); ++c) {
            const ColumnPlace at = PlaceOfColumn(int(c));
            page(at.part).rightText(at.x + 22, m_y, 8, diet::FormatWholeFrom10(diary::LineValue(list, m_fields[c])));
        }
    }

    void totalsRow(const diary::NutrientSums& sums) {
        advance(kRowStep);
        totalsLine(sums);
    }

    void totalsLine(const diary::NutrientSums& sums) {
        for (std::size_t c = 0; c < m_fields.size(); ++c) {
            const ColumnPlace at = PlaceOfColumn(int(c));
            const int right = at.x + 22;
            // Each total gets a rule above it across the column's 25-unit width, with its value
            // just under the rule.
            page(at.part).line(right - 25, m_y, right, m_y);
            page(at.part).rightText(right, m_y + 3, 8, diet::FormatWholeFrom10(TotalValue(sums, m_fields[c])));
        }
    }

    void sectionTitle(const char* title, int height) {
        room(30 + height);
        page().text(10, m_y + 15, 12, title);
        m_y += 30;
    }

    void writeExercise() {
        std::vector<const DiaryRow*> rows;
        for (const DiaryRow& row : m_in.rows)
            if (row.index == diary::kExercise) rows.push_back(&row);
        if (rows.empty()) return;
        // Room is asked for the title, the caption row and one activity row together.
        sectionTitle("Exercise", 20 + kRowStep);
        ReportPage& p = page();
        p.line(10, m_y, 660, m_y);
        p.text(20, m_y + 5, 8, "Activity");
        p.text(230, m_y + 5, 8, "Cals/Hour");
        p.text(290, m_y + 5, 8, "Minutes");
        p.text(340, m_y + 5, 8, "Cals Used");
        p.line(20, m_y + 17, 210, m_y + 17);
        p.line(230, m_y + 17, 280, m_y + 17);
        p.line(290, m_y + 17, 330, m_y + 17);
        p.line(340, m_y + 17, 390, m_y + 17);
        m_y += 5;
        double sum = 0;
        for (const DiaryRow* row : rows) {
            advance(kRowStep);
            ReportPage& q = page();
            q.clippedText(20, m_y, 8, 210, m_y + kRowStep, row->desc);
            // For an exercise row, the size holds the calories per hour and the count holds the
            // minutes.
            q.rightText(280, m_y, 8, row->size);
            q.rightText(330, m_y, 8, WholeText(row->count));
            q.rightText(390, m_y, 8, WholeText(row->nutrient("cal")));
            // The total adds each row's calories after rounding them to whole numbers.
            sum += std::nearbyint(row->nutrient("cal"));
        }
        room(17 + kRowStep);
        m_y += 17;
        page().line(320, m_y - 3, 380, m_y - 3);
        page().rightText(380, m_y, 8, WholeText(sum));
        page().line(320, m_y + 12, 380, m_y + 12);
    }

    void writeWeight(const DiaryRow& row) {
        sectionTitle("Weight", 20);
        page().text(20, m_y + 5, 10, "Weight: ");
        // A weight of zero leaves the space blank rather than printing 0.
        page().text(100, m_y + 5, 10, row.count == 0 ? std::string() : WholeText(row.count));
        m_y += 20;
    }

    // The comment from here to the page's foot; what does not fit goes on the next down-page.
    void writeComment(const std::string& comment) {
        sectionTitle("Comment", kWrapLineStep);
        std::string rest = comment;
        while (true) {
            Wrapped w = WrapText(rest, 10, m_y, 8, kCommentBottom, 580, m_measure);
            for (const WrappedLine& line : w.lines) page().text(10, line.y, 8, line.text);
            // The cursor moves one line step below the last line drawn, so a following comment
            // starts under it.
            if (!w.lines.empty()) m_y = w.lines.back().y + kWrapLineStep;
            if (w.rest.empty()) break;
            rest = std::move(w.rest);
            // newPage resets m_y to 45 and redraws the heading, and the remaining text is wrapped
            // again from there.
            newPage();
        }
    }

    const DailyLogInput& m_in;
    const TextMeasure& m_measure;
    ReportPages& m_pages;
    std::vector<std::string> m_fields;
    int m_down = 0;
    // Page 0 begins at 30; later down-pages begin at kFirstRowOfLaterPages.
    int m_y = 30;
};

}  // namespace

ColumnPlace PlaceOfColumn(int column) {
    constexpr int kStep = 27, kLastLeft = 660;
    constexpr int kFirstPartColumns = (kLastLeft - 355) / kStep + 1;   // 12
    constexpr int kOtherPartColumns = (kLastLeft - 2) / kStep + 1;     // 25
    // Column 11 sits at 652 on part 0 and column 12 at 2 on part 1. Column 37 opens part 2 at 2,
    // and column 62 is clamped to part 2 at 650.
    if (column < kFirstPartColumns) return {0, 355 + kStep * column};
    column -= kFirstPartColumns;
    const int part = std::min(1 + column / kOtherPartColumns, kAcrossParts - 1);
    const int within = std::min(column - (part - 1) * kOtherPartColumns, kOtherPartColumns - 1);
    return {part, 2 + kStep * within};
}

void DrawDailyLog(const DailyLogInput& input, const TextMeasure& measure, ReportPages& pages) {
    DailyLogWriter(input, measure, pages).write();
}

}  // namespace zelko::reports
