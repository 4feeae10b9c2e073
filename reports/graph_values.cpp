/*
 * Works out what a graph shows without drawing it: reading and writing month/day/year texts,
 * period and range arithmetic on chrono dates, the axis step and top, each series' range, and
 * where each day sits in the 418-pixel-wide plot. Its only state is the function-local static
 * lists, each built on first use. ParsePeriod and PeriodStart together give a "Latest" range, and
 * OrderedRange puts any range in order and caps it at kMaxGraphDays. DataList and FieldOfItem read
 * the nutrient table's rows, in order, to name the items of a type and the diary field behind each
 * item.
 */
#include "reports/graph_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "catalogue/value_list.h"

namespace zelko::reports {
namespace {

using catalogue::LowerAscii;
using namespace std::chrono;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A whole number of at most digits characters, nothing else.
std::optional<int> Whole(std::string_view text, std::size_t digits) {
    if (text.empty() || text.size() > digits) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Only spaces and tabs are trimmed.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int Round(double v) {
    // nearbyint follows the current rounding mode, by default to nearest with halves to even, so
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

}  // namespace

std::optional<Date> ParseShortDate(std::string_view text) {
    text = Trimmed(text);
    const auto first = text.find('/');
    // Both slashes must be present; a third slash stays in the year part and fails Whole.
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto m = Whole(text.substr(0, first), 2);
    const auto d = Whole(text.substr(first + 1, second - first - 1), 2);
    const auto y = Whole(text.substr(second + 1), 4);
    if (!m || !d || !y || *y < 1) {
        return std::nullopt;
    }
    const Date date{year(*y), month(unsigned(*m)), day(unsigned(*d))};
    // Fields within their digit limits can still name no day, e.g. "2/30/2023", which ok()
    // rejects. Leading zeros such as "02/03/2024" are accepted.
    return date.ok() ? std::optional<Date>(date) : std::nullopt;
}

std::string ShortDate(Date date) {
    // No leading zeros: 7 March 2024 gives "3/7/2024", which ParseShortDate reads back.
    return std::to_string(unsigned(date.month())) + "/" + std::to_string(unsigned(date.day())) + "/" +
           std::to_string(int(date.year()));
}

int DaysBetween(Date a, Date b) {
    return int((sys_days(b) - sys_days(a)).count());
}

Date AddDays(Date date, int days) {
    return Date(sys_days(date) + std::chrono::days(days));
}

Period ParsePeriod(std::string_view text) {
    // Case and outer blanks are dropped before the count and unit are split at the first blank.
    const std::string lower = LowerAscii(Trimmed(text));
    const auto blank = lower.find(' ');
    if (blank == std::string::npos) {
        return {};
    }
    const auto count = Whole(std::string_view(lower).substr(0, blank), 2);
    const std::string_view unit = std::string_view(lower).substr(blank + 1);
    if (!count || *count < 1) {
        return {};
    }
    struct Known {
        std::string_view unit;
        Period::Unit value;
        int most;
    };
    // The most field caps the count per unit, so "4 weeks" or "12 months" falls through to the
    // default "1 month".
    for (const Known& k : {Known{"day", Period::Unit::Day, 1}, Known{"week", Period::Unit::Week, 3},
                           Known{"month", Period::Unit::Month, 11}, Known{"year", Period::Unit::Year, 5}}) {
        // A unit matches as a word or that word plus one final "s", so "1 days" and "2 weeks" both
        // pass.
        const bool plural = unit.size() == k.unit.size() + 1 && unit.back() == 's';
        if ((unit == k.unit || (plural && unit.substr(0, k.unit.size()) == k.unit)) && *count <= k.most) {
            return {k.value, *count};
        }
    }
    return {};
}

Date PeriodStart(Date end, Period period) {
    switch (period.unit) {
        case Period::Unit::Day: return end;
        // One week ending 15 March starts on 8 March.
        case Period::Unit::Week: return AddDays(end, -7 * period.count);
        case Period::Unit::Month:
        case Period::Unit::Year: {
            const int back = period.unit == Period::Unit::Year ? 12 * period.count : period.count;
            const year_month ym = year_month(end.year(), end.month()) - months(back);
            const day last = year_month_day_last(ym.year(), month_day_last(ym.month())).day();
            // With end 31 March 2023 and one month, the day is held to 28 February, and one day
            // less gives 27 February. Two years go back 24 months.
            return AddDays(Date(ym.year(), ym.month(), std::min(end.day(), last)), -1);
        }
    }
    return end;
}

DayRange OrderedRange(Date from, Date to) {
    if (DaysBetween(from, to) < 0) {
        std::swap(from, to);
    }
    // After the swap the count is positive; a 4000-day range is cut to the 3653 days ending on to.
    if (DaysBetween(from, to) + 1 > kMaxGraphDays) {
        from = AddDays(to, -(kMaxGraphDays - 1));
    }
    return {from, to};
}

int AxisStep(double s) {
    struct Band {
        double below;
        int step;
    };
    static constexpr Band kBands[] = {{11, 2},     {26, 5},      {61, 10},     {101, 20},    {126, 25},
                                      {251, 50},   {501, 100},   {1001, 200},  {1201, 250},  {3001, 500},
                                      {10001, 1000}, {30001, 5000}, {50001, 10000}, {100001, 25000}};
    // The first band whose bound exceeds s wins. For example, 10.5 gives 2, while 26 is not below
    // 26 and gives 10.
    for (const Band& b : kBands) {
        if (s < b.below) {
            return b.step;
        }
    }
    return 50000;
}

int AxisTop(double span, int step) {
    // Span 47, step 10: round(4.7) × 10 = 50, which is not below 48, so 50. Span 45: round(4.5) =
    // 4 (half to even) gives 40, which is below 46, so it is raised to 50.
    int top = Round(span / step) * step;
    while (top < Round(span + 1)) {
        top += step;
    }
    // For span 0 the loop lifts top from 0 to one step. A negative span can stay negative, and the
    // max then returns step.
    return std::max(top, step);
}

SeriesRange RangeOf(std::string_view name, double maximum, double smallestAboveZero) {
    SeriesRange range{0, maximum};
    // Values 175…180 give min(175, 170), so lower is 170. The name is compared in lower case, but
    // the "%" test below uses the name as given.
    if (LowerAscii(name) == "weight" && smallestAboveZero > 0) {
        range.lower = Round(std::min(smallestAboveZero, maximum - 10));
    }
    if (Contains(name, "%")) {
        range.maximum = 98;
    }
    return range;
}

bool ShareMaximum(std::string_view primary, std::string_view secondary) {
    const auto calorieLike = [](std::string_view name) {
        const std::string lower = LowerAscii(name);
        return Contains(lower, "calo") || Contains(lower, "metab") || Contains(lower, "excal");
    };
    // "Calories" with "Exercise Calories" shares a maximum; "Calories" with "Weight" does not.
    return calorieLike(primary) && calorieLike(secondary);
}

int DayX(int i, int days) {
    // The plot is 418 pixels wide (479 − 61). For 30 days the spacing is 418 / 31 ≈ 13.48, so day
    // 1 is at 74 and day 30 at 61 + round(404.5) = 466.
    return kPlotLeft + Round(double(i) * 418.0 / double(days + 1));
}

int BarWidth(int days) {
    // For 30 days: round(13.48) − 4 = 9. For 500 days the spacing rounds to 1, and the result is
    // held at 1.
    return std::max(1, Round(418.0 / double(days + 1)) - 4);
}

int LabelInterval(int days) {
    int k = days < 11 ? 1 : days < 15 ? 2 : days < 21 ? 3 : days < 32 ? 4 : days < 182 ? 7 : days < 366 ? 14 : 30;
    while (k * 418.0 / double(days + 1) < 12) {
        // A k that is not a multiple of 30 jumps to the next multiple of 30 (14 to 30), then grows
        // by 30. For 3653 days, 30, 60 and 90 give about 3.4, 6.9 and 10.3 pixels, so k ends at
        // 120 (about 13.7).
        k += k % 30 == 0 ? 30 : 30 - k % 30;
    }
    return k;
}

const std::vector<std::string>& GraphTypes() {
    static const std::vector<std::string> kTypes = {
        std::string(kDailySummary), std::string(kPersonalType), "Detail:  Energy", "Detail:  Vitamins",
        "Detail:  Minerals", "Detail:  Amino Acids", "Detail:  Other"};
    return kTypes;
}

std::vector<std::string> DataList(std::string_view type, const std::vector<NutrientRow>& rows) {
    if (type == kDailySummary) {
        return {std::string(kCalorieSummary), std::string(kVitaminsMinerals)};
    }
    if (type == kPersonalType) {
        return {"Metabolism", "Weight", "Waist"};
    }
    constexpr std::string_view kDetail = "Detail:  ";
    if (type.substr(0, kDetail.size()) != kDetail) {
        return {};
    }
    const std::string_view wanted = type.substr(kDetail.size());
    static constexpr std::string_view kClasses[] = {"Energy", "Vitamins", "Minerals", "Amino Acids", "Other"};
    std::vector<std::string> items;
    std::string_view current;  // the list the previous row joined
    // A row whose classname is one of the five classes sets the current class, and any other row
    // joins the class of the row before it. Rows before the first class row have an empty current
    // class.
    for (const NutrientRow& row : rows) {
        if (std::find(std::begin(kClasses), std::end(kClasses), row.classname) != std::end(kClasses)) {
            current = row.classname;
        }
        if (current != wanted) {
            continue;
        }
        items.push_back(row.desc);
        // "Exercise Calories" is not a table row and is listed right after "Calories".
        if (wanted == "Energy" && row.desc == "Calories") {
            items.emplace_back(kExerciseCalories);
        }
    }
    return items;
}

std::string FieldOfItem(std::string_view item, const std::vector<NutrientRow>& rows) {
    // The first row with an equal description wins, even for "Exercise Calories", before the
    // fallback below.
    for (const NutrientRow& row : rows) {
        if (row.desc == item) {
            return LowerAscii(row.tagname);
        }
    }
    if (item == kExerciseCalories) {
        return "excal";
    }
    return LowerAscii(item);  // "Metabolism", "Weight", "Waist", or a field of that name
}

const std::vector<std::string>& Periods() {
    static const std::vector<std::string> kPeriods = {
        "1 day",    "1 week",   "2 weeks",  "3 weeks",  "1 month",  "2 months",  "3 months", "4 months",
        "5 months", "6 months", "7 months", "8 months", "9 months", "10 months", "11 months", "1 year",
        "2 years",  "3 years",  "4 years",  "5 years"};
    return kPeriods;
}

const std::vector<std::string>& Styles() {
    static const std::vector<std::string> kStyles = {"Line Graph", "Bar Graph"};
    return kStyles;
}

const std::vector<std::string>& ColourNames() {
    static const std::vector<std::string> kColours = {"Black", "Blue", "Red", "Green"};
    return kColours;
}

std::string Choice(std::string_view stored, const std::vector<std::string>& list) {
    const std::string lower = LowerAscii(stored);
    for (const std::string& item : list) {
        // Matching ignores case, but the list's spelling is returned: "bar graph" gives "Bar
        // Graph", and "Purple" among the colours gives "Black".
        if (LowerAscii(item) == lower) {
            return item;
        }
    }
    return list.empty() ? std::string() : list.front();
}

}  // namespace zelko::reports
