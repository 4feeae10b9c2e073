// What a graph shows, worked out without drawing: the settings read from their texts, the
// period and date range, the data lists of each graph type and the diary field of an item,
// the axis step and top, each series' range and the horizontal places of the days.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::reports {

using Date = std::chrono::year_month_day;

// The longest range a graph draws: ten years of days.
inline constexpr int kMaxGraphDays = 3653;

// --- Dates ---------------------------------------------------------------------------------
// "month/day/year" without leading zeros; nothing for a text that is not a real date.
std::optional<Date> ParseShortDate(std::string_view text);
std::string ShortDate(Date date);
// Whole days from a to b (negative when b is earlier).
int DaysBetween(Date a, Date b);
Date AddDays(Date date, int days);

// --- Periods -------------------------------------------------------------------------------
struct Period {
    enum class Unit { Day, Week, Month, Year };
    Unit unit = Unit::Month;
    int count = 1;
};
// "1 day", "2 weeks", "1 Month", "5 years" …, compared without regard to case; a text that
// names no period is "1 month", the profile's default.
Period ParsePeriod(std::string_view text);
// The first day of a "Latest" period ending on end: the same day, whole weeks back, or n months
// back (the day held to that month's length) less one day; years are twelve months each.
Date PeriodStart(Date end, Period period);

// The days a graph draws, first to last, in date order and at most kMaxGraphDays long (a
// longer range keeps its last days).
struct DayRange {
    Date first;
    Date last;
    int days() const { return DaysBetween(first, last) + 1; }
};
DayRange OrderedRange(Date from, Date to);

// --- Axes ----------------------------------------------------------------------------------
// The nice step of a value span: 2 below 11, 5 below 26, … 50000 from 100001.
int AxisStep(double span);
// round(span / step) × step, raised by whole steps while below round(span + 1), and at least
// one step (a span of 0 or less still has an axis).
int AxisTop(double span, int step);

// A series' vertical scale: values at or below lower are not drawn.
struct SeriesRange {
    double lower = 0;
    double maximum = 0;
};
// A series' own range from its largest value and its smallest value above 0 (none: 0): the
// lower bound is 0 except for "Weight", where it is the smallest value, at least 10 below the
// largest, rounded; a series whose name holds "%" reaches 98.
SeriesRange RangeOf(std::string_view name, double maximum, double smallestAboveZero);
// Whether two series share the larger maximum: both are calorie-like ("calo", "metab",
// "excal" in their names, any case).
bool ShareMaximum(std::string_view primary, std::string_view secondary);

// --- Horizontal places ---------------------------------------------------------------------
inline constexpr int kPlotLeft = 61, kPlotRight = 479, kPlotTop = 20, kPlotBottom = 240;
// Day i (1-based) of n: 61 + round(i × 418 / (n + 1)), so every day lies within the plot.
int DayX(int i, int days);
// A bar's width: the days' spacing less 4, at least 1.
int BarWidth(int days);
// Every how many days a date label is written: 1 under 11 days, 2 under 15, 3 under 21, 4
// under 32, 7 under 182, 14 under 366, else 30 — raised to a multiple of 30 while labels would
// stand closer than 12 pixels.
int LabelInterval(int days);

// --- Data lists ----------------------------------------------------------------------------
// A row of the nutrient table, trimmed, in the order of its first tag.
struct NutrientRow {
    std::string desc;
    std::string classname;
    std::string tagname;
};

inline constexpr std::string_view kDailySummary = "Daily Summary";
inline constexpr std::string_view kPersonalType = "Detail:  Personal";
inline constexpr std::string_view kCalorieSummary = "Calorie Summary";
inline constexpr std::string_view kVitaminsMinerals = "Vitamins / Minerals";
inline constexpr std::string_view kExerciseCalories = "Exercise Calories";

// The graph types in the order the settings list them.
const std::vector<std::string>& GraphTypes();
// The items of a type's data list; an unknown type has none.
std::vector<std::string> DataList(std::string_view type, const std::vector<NutrientRow>& rows);
// The diary value an item reads: a nutrient's tag name, "excal", "metabolism", "weight",
// "waist", else the item itself in lower case.
std::string FieldOfItem(std::string_view item, const std::vector<NutrientRow>& rows);

// --- Settings ------------------------------------------------------------------------------
inline constexpr std::string_view kLatest = "Latest";
inline constexpr std::string_view kDateRange = "Date Range";

const std::vector<std::string>& Periods();  // without the separator lines
const std::vector<std::string>& Styles();
const std::vector<std::string>& ColourNames();

// The text a list shows for a stored text: the list item equal to it without regard to case,
// else the list's first item.
std::string Choice(std::string_view stored, const std::vector<std::string>& list);

}  // namespace zelko::reports
