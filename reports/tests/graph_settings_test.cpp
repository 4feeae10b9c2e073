/*
 * Tests how a user's stored graph settings texts become a GraphForm, how the choose functions
 * reset the form, how date ranges are refused, and how the form is stored back. Loose or unknown
 * texts fall back to the first item of their list. kRows is a small nutrient table that the data
 * lists are built from. kToday is 31 March 2026, so month steps meet the short end of February.
 */
#include "reports/graph_settings.h"

#include <gtest/gtest.h>

namespace zelko::reports {
namespace {

using namespace std::chrono;

Date D(int y, unsigned m, unsigned d) {
    return Date{year(y), month(m), day(d)};
}

const Date kToday = D(2026, 3, 31);
// The first row of each class is what a new type picks as its data: Calories, Vitamin C or Iron.
const std::vector<NutrientRow> kRows = {
    {"Calories", "Energy", "cal"}, {"Fat (gr)", "Energy", "fat"}, {"Vitamin C", "Vitamins", "vc"},
    {"Iron", "Minerals", "iron"},
};

TEST(GraphSettingsForm, HandEditedTextsShowFirstItemsAndToday) {
    profile::TUserRec u;
    // Every field below is malformed or off-list, to show each fallback: the type is matched
    // ignoring case and given its list spelling, unknown data takes the type's first item, an
    // empty style and an unknown colour take the first of their lists, and bad dates become today.
    u.gr_type1 = "Detail:  energy";  // any case
    u.gr_data1 = "Nonsense";
    u.gr_style1 = "";
    u.gr_color1 = "Purple";
    u.gr_period = "1 Month";  // the profile's default spelling
    u.gr_time = "whenever";
    u.gr_graph2 = "yes";
    // This type is not in the secondary list, so the first secondary type is taken. Weight is in
    // that type's list, so it is kept.
    u.gr_type2 = "Daily Summary";  // not a secondary type
    u.gr_data2 = "Weight";
    u.gr_date_from = "13/45/2024";
    u.gr_date_to = "0/0/0";
    const GraphForm f = ReadGraphForm(u, kRows, kToday);
    EXPECT_EQ(f.primary.type, "Detail:  Energy");
    EXPECT_EQ(f.primary.data, "Calories");
    EXPECT_EQ(f.primary.style, "Line Graph");
    EXPECT_EQ(f.primary.colour, "Black");
    EXPECT_EQ(f.period, "1 month");
    // An unknown time text reads as a date range, not the latest period.
    EXPECT_FALSE(f.latest);
    EXPECT_TRUE(f.withSecondary);
    EXPECT_EQ(f.secondary.type, "Detail:  Personal");
    EXPECT_EQ(f.secondary.data, "Weight");
    EXPECT_EQ(f.from, kToday);
    EXPECT_EQ(f.to, kToday);

    // An empty period takes the first list item, "1 day". The date alone is valid here, including
    // 29 February of a leap year.
    u.gr_period = "";
    u.gr_date_from = "2/29/2024";
    EXPECT_EQ(ReadGraphForm(u, kRows, kToday).period, "1 day");
    EXPECT_EQ(ReadGraphForm(u, kRows, kToday).from, D(2024, 2, 29));
}

TEST(GraphSettingsForm, SeparatorLinesPickARealItem) {
    // The list holds 23 rows, with separator lines at rows 1, 5 and 17. Picking a separator, or a
    // row past the end, still yields a real period.
    const auto periods = PeriodList();
    ASSERT_EQ(periods.size(), 23u);
    EXPECT_EQ(periods[1], kSeparatorLine);
    EXPECT_EQ(periods[5], kSeparatorLine);
    EXPECT_EQ(periods[17], kSeparatorLine);
    struct Case {
        int row;
        const char* picked;
    };
    for (const Case& c : {Case{0, "1 day"}, Case{1, "1 day"}, Case{5, "3 weeks"}, Case{17, "11 months"},
                          Case{18, "1 year"}, Case{22, "5 years"}, Case{99, "1 day"}}) {
        EXPECT_EQ(PeriodPicked(c.row), c.picked) << c.row;
    }
    EXPECT_EQ(PrimaryTypeList()[1], kSeparatorLine);
    EXPECT_EQ(PrimaryTypePicked(1), kDailySummary);
    EXPECT_EQ(PrimaryTypePicked(2), "Detail:  Personal");
    EXPECT_EQ(SecondaryTypeList().front(), "Detail:  Personal");
}

TEST(GraphSettingsForm, ChangingTheTypeResetsDataDatesAndPeriod) {
    // A default user record is the starting form. Choosing a type sets data to its first item,
    // period to "1 month", to to today and from one month back.
    GraphForm f = ReadGraphForm(profile::TUserRec{}, kRows, kToday);
    f.period = "5 years";
    f.from = D(2001, 1, 1);
    ChoosePrimaryType(f, "Detail:  Minerals", kRows, kToday);
    EXPECT_EQ(f.primary.data, "Iron");
    EXPECT_EQ(f.period, "1 month");
    EXPECT_EQ(f.to, kToday);
    EXPECT_EQ(f.from, D(2026, 2, 28));  // 31 March held to February's length
    // The daily summary instead takes "Calorie Summary" and a one-day range at today.
    ChoosePrimaryType(f, std::string(kDailySummary), kRows, kToday);
    EXPECT_EQ(f.primary.data, "Calorie Summary");
    EXPECT_EQ(f.period, "1 day");
    EXPECT_EQ(f.from, kToday);
    EXPECT_TRUE(IsSummaryForm(f));

    f.withSecondary = false;
    // Choosing a secondary type switches the secondary on, even when it was off, and takes that
    // type's first item.
    ChooseSecondaryType(f, "Detail:  Vitamins", kRows);
    EXPECT_TRUE(f.withSecondary);
    EXPECT_EQ(f.secondary.data, "Vitamin C");
}

TEST(GraphSettingsForm, RangesOverTenYearsAreRefusedEitherWayRound) {
    GraphForm f = ReadGraphForm(profile::TUserRec{}, kRows, kToday);
    ChoosePrimaryType(f, "Detail:  Energy", kRows, kToday);
    f.latest = false;
    struct Case {
        Date from, to;
        bool refused;
    };
    // A range starting 1 April 2016 is accepted, but one starting 30 March 2016 is refused. A
    // range given backwards is judged after putting it in order, so a huge span is refused either
    // way round.
    for (const Case& c : {Case{D(2016, 4, 1), D(2026, 3, 31), false}, Case{D(2016, 3, 30), D(2026, 3, 31), true},
                          Case{D(2026, 3, 31), D(1900, 1, 1), true}, Case{D(2026, 3, 31), D(2026, 3, 1), false}}) {
        f.from = c.from;
        f.to = c.to;
        EXPECT_EQ(!RangeProblem(f).empty(), c.refused) << ShortDate(c.from) << " " << ShortDate(c.to);
    }
    f.latest = true;  // the dates are not drawn
    EXPECT_EQ(RangeProblem(f), "");
}

TEST(GraphSettingsForm, StoresEveryChoiceAsText) {
    // ChoosePrimaryType runs first so that to is today; the later assignments then override the
    // type's defaults.
    GraphForm f = ReadGraphForm(profile::TUserRec{}, kRows, kToday);
    ChoosePrimaryType(f, "Detail:  Energy", kRows, kToday);
    f.primary = {"Detail:  Energy", "Fat (gr)", "Bar Graph", "Green"};
    f.secondary = {"Detail:  Vitamins", "Vitamin C", "Line Graph", "Red"};
    f.withSecondary = true;
    f.latest = false;
    f.from = D(2026, 1, 5);
    profile::TUserRec u;
    StoreGraphForm(f, u);
    // A date range is stored as "Date Range", and a secondary that is on is stored as "Yes".
    EXPECT_EQ(u.gr_time, "Date Range");
    EXPECT_EQ(u.gr_period, "1 month");
    EXPECT_EQ(u.gr_date_from, "1/5/2026");
    EXPECT_EQ(u.gr_date_to, "3/31/2026");
    EXPECT_EQ(u.gr_type1, "Detail:  Energy");
    EXPECT_EQ(u.gr_data1, "Fat (gr)");
    EXPECT_EQ(u.gr_style1, "Bar Graph");
    EXPECT_EQ(u.gr_color1, "Green");
    EXPECT_EQ(u.gr_graph2, "Yes");
    EXPECT_EQ(u.gr_type2, "Detail:  Vitamins");
    EXPECT_EQ(u.gr_data2, "Vitamin C");
    // Read back, the texts give the same form.
    const GraphForm again = ReadGraphForm(u, kRows, kToday);
    EXPECT_EQ(again.primary.data, "Fat (gr)");
    EXPECT_EQ(again.from, f.from);
    EXPECT_FALSE(again.latest);
}

}  // namespace
}  // namespace zelko::reports
