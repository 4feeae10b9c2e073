/*
 * Tests the computations beneath the graphs: m/d/yyyy date text, period starts counted back from
 * an end day, ordered and capped ranges, axis steps and tops, series lower bounds and shared
 * maxima, day and bar pixel positions, label spacing, and data lists built from the nutrient
 * table. The case tables pin exact band boundaries, so a change to any bound shows up here.
 */
#include "reports/graph_values.h"

#include <gtest/gtest.h>

namespace zelko::reports {
namespace {

using namespace std::chrono;

Date D(int y, unsigned m, unsigned d) {
    return Date{year(y), month(m), day(d)};
}

TEST(GraphDates, ShortDatesReadOnlyRealDays) {
    EXPECT_EQ(ParseShortDate("3/15/2026"), D(2026, 3, 15));
    // Surrounding spaces are accepted.
    EXPECT_EQ(ParseShortDate(" 12/31/1999 "), D(1999, 12, 31));
    EXPECT_EQ(ParseShortDate("2/29/2024"), D(2024, 2, 29));
    // The rejects are: an impossible month or day, zeros, an empty text, 29 February in a common
    // year, a missing part, letters, a five-digit year, a sign, and trailing characters.
    for (const char* bad : {"13/45/2024", "0/0/0", "", "2/29/2025", "1/2", "a/b/c", "1/1/20245", "-1/1/2024",
                            "1/1/2024x"}) {
        EXPECT_EQ(ParseShortDate(bad), std::nullopt) << bad;
    }
    // Printing uses no leading zeros.
    EXPECT_EQ(ShortDate(D(2026, 3, 5)), "3/5/2026");
}

TEST(GraphDates, LatestPeriodsEndOnTheDayAndStartAsTheCalendarSays) {
    struct Case {
        const char* period;
        Date end;
        Date start;
        int days;
    } cases[] = {
        {"1 day", D(2026, 3, 15), D(2026, 3, 15), 1},
        {"2 weeks", D(2026, 3, 15), D(2026, 3, 1), 15},
        {"1 month", D(2026, 3, 15), D(2026, 2, 14), 30},
        {"1 Month", D(2026, 3, 15), D(2026, 2, 14), 30},  // the profile's default spelling
        {"1 month", D(2026, 3, 31), D(2026, 2, 27), 33},  // held to February's 28 days
        {"1 month", D(2024, 3, 31), D(2024, 2, 28), 33},
        {"1 year", D(2024, 2, 29), D(2023, 2, 27), 368},
        {"5 years", D(2026, 1, 1), D(2020, 12, 31), 1828},
        {"11 months", D(2026, 1, 31), D(2025, 2, 27), 339},
        {"no such period", D(2026, 3, 15), D(2026, 2, 14), 30},
        {"", D(2026, 3, 15), D(2026, 2, 14), 30},
    };
    for (const auto& c : cases) {
        const Date start = PeriodStart(c.end, ParsePeriod(c.period));
        EXPECT_EQ(start, c.start) << c.period;
        EXPECT_EQ((DayRange{start, c.end}.days()), c.days) << c.period;
    }
}

TEST(GraphDates, RangesRunInDateOrderAndAtMostTenYears) {
    // Swapped ends are put in date order. A range longer than kMaxGraphDays is cut from the front,
    // so the last day is kept.
    const DayRange reversed = OrderedRange(D(2026, 3, 15), D(2026, 3, 1));
    EXPECT_EQ(reversed.first, D(2026, 3, 1));
    EXPECT_EQ(reversed.days(), 15);
    const DayRange huge = OrderedRange(D(1, 1, 1), D(2026, 3, 15));
    EXPECT_EQ(huge.last, D(2026, 3, 15));
    EXPECT_EQ(huge.days(), kMaxGraphDays);
}

TEST(GraphAxis, StepBandsChangeJustAboveTheirBounds) {
    struct Case {
        double span;
        int step;
    } cases[] = {{0, 2},         {10, 2},        {11, 5},         {25, 5},        {26, 10},      {60, 10},
                 {61, 20},       {100, 20},      {101, 25},       {125, 25},      {126, 50},     {250, 50},
                 {251, 100},     {500, 100},     {501, 200},      {1000, 200},    {1001, 250},   {1200, 250},
                 {1201, 500},    {3000, 500},    {3001, 1000},    {10000, 1000},  {10001, 5000}, {30000, 5000},
                 {30001, 10000}, {50000, 10000}, {50001, 25000},  {100000, 25000}, {100001, 50000}};
    for (const auto& c : cases) {
        EXPECT_EQ(AxisStep(c.span), c.step) << c.span;
    }
}

TEST(GraphAxis, TopIsAWholeNumberOfStepsAboveTheSpan) {
    // The top is a whole number of steps at or above the maximum: 2350 over step 500 gives 2500,
    // and 98 over step 20 gives 100.
    EXPECT_EQ(AxisTop(2350, AxisStep(2350)), 2500);
    EXPECT_EQ(AxisTop(10, 2), 12);   // round(10 / 2) × 2 = 10 is below round(11)
    EXPECT_EQ(AxisTop(98, 20), 100);
    // A maximum below the lower bound would give a top of 0 and a division by zero.
    EXPECT_EQ(AxisTop(-5, AxisStep(-5)), 2);
    // A zero maximum still gives one step, keeping the top nonzero.
    EXPECT_EQ(AxisTop(0, 2), 2);
}

TEST(GraphAxis, SeriesRanges) {
    // Weight's lower bound is the smaller of its minimum and the maximum minus 10: 184 − 10 = 174
    // under a minimum of 180, while 150 stays 150. The name match ignores case.
    const SeriesRange weight = RangeOf("Weight", 184, 180);
    EXPECT_EQ(weight.lower, 174);  // at least 10 below the maximum
    EXPECT_EQ(AxisStep(weight.maximum - weight.lower), 2);
    EXPECT_EQ(RangeOf("weight", 200, 150).lower, 150);
    EXPECT_EQ(RangeOf("Weight", 0, 0).lower, 0);  // no weights at all
    // Other series start at 0, and a percent series' maximum is fixed at 98 whatever its values.
    EXPECT_EQ(RangeOf("Calories", 2350, 1200).lower, 0);
    EXPECT_EQ(RangeOf("Fat %", 40, 10).maximum, 98);
    // Energy series share a maximum with each other, but not with Weight.
    EXPECT_TRUE(ShareMaximum("Calories", "Exercise Calories"));
    EXPECT_TRUE(ShareMaximum("Metabolism", "Calories"));
    EXPECT_FALSE(ShareMaximum("Calories", "Weight"));
}

TEST(GraphPlaces, EveryDayLiesWithinThePlot) {
    // DayX takes a one-based day index. Both the first and the last day are checked for every
    // length, up to the maximum.
    for (int days : {1, 30, 31, 62, 91, 365, 731, 1830, kMaxGraphDays}) {
        for (int i : {1, days}) {
            EXPECT_GE(DayX(i, days), kPlotLeft) << days;
            EXPECT_LE(DayX(i, days), kPlotRight) << days;
        }
        EXPECT_GE(BarWidth(days), 1);
        // Labels never stand closer than 12 pixels.
        EXPECT_GE(DayX(1 + LabelInterval(days), days) - DayX(1, days), 12) << days;
    }
    EXPECT_EQ(DayX(1, 30), 61 + 13);  // round(418 / 31)
    // Bars shrink as days grow but never below one pixel.
    EXPECT_EQ(BarWidth(30), 9);
    EXPECT_EQ(BarWidth(1000), 1);
}

TEST(GraphPlaces, LabelIntervals) {
    struct Case {
        int days, k;
    } cases[] = {{10, 1}, {11, 2}, {14, 2}, {15, 3}, {20, 3}, {21, 4}, {31, 4}, {32, 7},
                 {181, 7}, {182, 14}, {365, 14}, {366, 30}, {400, 30}, {1830, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(LabelInterval(c.days), c.k) << c.days;
    }
}

TEST(GraphLists, DataListsFollowTheNutrientTable) {
    // Rows are in table order, and the "Misc" row sits after a Vitamins row.
    const std::vector<NutrientRow> rows = {
        {"Calories", "Energy", "cal"},         {"Fat (gr)", "Energy", "fat"},
        {"Vitamin A", "Vitamins", "va"},       {"Folic Acid (B8)", "Vitamins", "vb8"},
        {"Odd one", "Misc", "odd"},            {"Calcium", "Minerals", "calc"},
        {"Tryptophan", "Amino Acids", "tryp"}, {"Caffeine", "Other", "caf"},
    };
    // The Energy list gains "Exercise Calories" right after Calories, though that item is not in
    // the table.
    EXPECT_EQ(DataList("Detail:  Energy", rows),
              (std::vector<std::string>{"Calories", "Exercise Calories", "Fat (gr)"}));
    // A row of another class joins the list of the row before it.
    EXPECT_EQ(DataList("Detail:  Vitamins", rows),
              (std::vector<std::string>{"Vitamin A", "Folic Acid (B8)", "Odd one"}));
    // The Personal list is fixed and ignores the table. Type names must match exactly, including
    // the two spaces after the colon.
    EXPECT_EQ(DataList("Detail:  Personal", rows), (std::vector<std::string>{"Metabolism", "Weight", "Waist"}));
    EXPECT_EQ(DataList("Daily Summary", rows).front(), "Calorie Summary");
    EXPECT_TRUE(DataList("Detail: Energy", rows).empty());

    // A table item maps to its tag, Exercise Calories and Weight to fixed fields, and an unknown
    // item to its name in lower case.
    EXPECT_EQ(FieldOfItem("Vitamin A", rows), "va");
    EXPECT_EQ(FieldOfItem("Exercise Calories", rows), "excal");
    EXPECT_EQ(FieldOfItem("Weight", rows), "weight");
    EXPECT_EQ(FieldOfItem("Sodium", rows), "sodium");  // not in the table: the field of that name
}

TEST(GraphLists, StoredTextsChooseAListItemOrTheFirst) {
    // A stored text matching ignoring case returns the list spelling. Anything else returns the
    // first item, and an empty list returns an empty text.
    EXPECT_EQ(Choice("1 Month", Periods()), "1 month");
    EXPECT_EQ(Choice("Purple", ColourNames()), "Black");
    EXPECT_EQ(Choice("", Styles()), "Line Graph");
    EXPECT_EQ(Choice("x", {}), "");
}

}  // namespace
}  // namespace zelko::reports
