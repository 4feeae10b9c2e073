/*
 * Builds the lists of the graph settings dialog and moves the settings between the profile's texts
 * and a GraphForm. ReadGraphForm turns each stored text into an item of its list through Choice
 * and falls back to today for an unreadable date. ChoosePrimaryType and ChooseSecondaryType reset
 * the data item (for the primary, also the dates and period) when a type is picked. RangeProblem
 * must come back empty before StoreGraphForm writes every field back as text.
 */
#include "reports/graph_settings.h"

#include <chrono>
#include <cstdlib>

#include "catalogue/value_list.h"

namespace zelko::reports {
namespace {

using namespace std::chrono;

// GraphTypes begins with "Daily Summary", so dropping it leaves the six detail types, starting
// with "Detail:  Personal".
std::vector<std::string> DetailTypes() {
    const auto& all = GraphTypes();
    return {all.begin() + 1, all.end()};
}

// One month before the day, the day held to that month's length.
Date MonthBefore(Date day) {
    // Subtracting months from a year_month wraps the year, e.g. January 2024 goes to December
    // 2023. From 31 March 2023 the month is February 2023, whose last day is 28, giving 28
    // February 2023.
    const year_month ym = year_month(day.year(), day.month()) - months(1);
    const auto last = year_month_day_last(ym.year(), month_day_last(ym.month())).day();
    return Date(ym.year(), ym.month(), std::min(day.day(), last));
}

SeriesChoice ReadSeries(const std::string& type, const std::string& data, const std::string& style,
                        const std::string& colour, const std::vector<std::string>& types,
                        const std::vector<NutrientRow>& rows) {
    SeriesChoice s;
    // The type is resolved first because the data item is checked against that type's data list.
    // An item not in the list becomes its first item, or empty when the list is empty.
    s.type = Choice(type, types);
    s.data = Choice(data, DataList(s.type, rows));
    s.style = Choice(style, Styles());
    s.colour = Choice(colour, ColourNames());
    return s;
}

bool Is(const std::string& text, std::string_view value) {
    return catalogue::LowerAscii(text) == catalogue::LowerAscii(value);
}

}  // namespace

// Eight entries: "Daily Summary", the separator at row 1, then the six detail types.
std::vector<std::string> PrimaryTypeList() {
    std::vector<std::string> list = {std::string(kDailySummary), std::string(kSeparatorLine)};
    for (const std::string& t : DetailTypes()) list.push_back(t);
    return list;
}

std::vector<std::string> SecondaryTypeList() {
    return DetailTypes();
}

std::vector<std::string> PeriodList() {
    std::vector<std::string> list;
    // The result has 23 rows: "1 day", separator, the weeks, separator, the months, separator, the
    // years.
    for (const std::string& p : Periods()) {
        // A new group begins at each unit's first period.
        if (p == "1 week" || p == "1 month" || p == "1 year") list.emplace_back(kSeparatorLine);
        list.push_back(p);
    }
    return list;
}

std::string PeriodPicked(int row) {
    const std::vector<std::string> list = PeriodList();
    // A row outside the list gives "1 day".
    if (row < 0 || row >= int(list.size())) return list.front();
    // Row 0 is never a separator, so row − 1 stays inside the list. For example, row 1 (the first
    // separator) gives "1 day".
    return list[std::size_t(list[std::size_t(row)] == kSeparatorLine ? row - 1 : row)];
}

std::string PrimaryTypePicked(int row) {
    const std::vector<std::string> list = PrimaryTypeList();
    // The only separator in this list is row 1, which falls back to the summary like an
    // out-of-range row.
    if (row < 0 || row >= int(list.size()) || list[std::size_t(row)] == kSeparatorLine) {
        return std::string(kDailySummary);
    }
    return list[std::size_t(row)];
}

GraphForm ReadGraphForm(const profile::TUserRec& user, const std::vector<NutrientRow>& rows, Date today) {
    GraphForm f;
    f.primary = ReadSeries(user.gr_type1, user.gr_data1, user.gr_style1, user.gr_color1, GraphTypes(), rows);
    // The secondary is read against the detail types only, so a stored "Daily Summary" there
    // becomes "Detail:  Personal".
    f.secondary = ReadSeries(user.gr_type2, user.gr_data2, user.gr_style2, user.gr_color2, SecondaryTypeList(), rows);
    f.withSecondary = Is(user.gr_graph2, "Yes");
    // Periods has no separator lines, so an unknown text becomes "1 day".
    f.period = Choice(user.gr_period, Periods());
    // Any text other than "Latest" (in any case) means a date range.
    f.latest = Is(user.gr_time, kLatest);
    f.from = ParseShortDate(user.gr_date_from).value_or(today);
    f.to = ParseShortDate(user.gr_date_to).value_or(today);
    return f;
}

void ChoosePrimaryType(GraphForm& form, const std::string& type, const std::vector<NutrientRow>& rows,
                       Date today) {
    form.primary.type = Choice(type, GraphTypes());
    const auto items = DataList(form.primary.type, rows);
    form.primary.data = items.empty() ? std::string() : items.front();
    form.to = today;
    // IsSummaryForm reads the type set above, so this test must follow that assignment.
    if (IsSummaryForm(form)) {
        form.from = today;
        form.period = "1 day";
    } else {
        // With today 31 March 2023, from becomes 28 February 2023.
        form.from = MonthBefore(today);
        form.period = "1 month";
    }
}

void ChooseSecondaryType(GraphForm& form, const std::string& type, const std::vector<NutrientRow>& rows) {
    form.secondary.type = Choice(type, SecondaryTypeList());
    const auto items = DataList(form.secondary.type, rows);
    form.secondary.data = items.empty() ? std::string() : items.front();
    form.withSecondary = true;
}

std::string RangeProblem(const GraphForm& form) {
    // Latest and summary forms skip the check. abs allows from after to, and + 1 counts both ends.
    // For example, 1/1/2000 to 1/1/2010 is 3653 days apart, so 3654 > 3653 and the range is
    // refused.
    if (form.latest || IsSummaryForm(form)) return {};
    if (std::abs(DaysBetween(form.from, form.to)) + 1 > kMaxGraphDays) {
        return "The date range is longer than 10 years. Please choose a shorter range.";
    }
    return {};
}

void StoreGraphForm(const GraphForm& form, profile::TUserRec& user) {
    // Every field is written, including for a summary form; dates go out through ShortDate as
    // month/day/year.
    user.gr_time = std::string(form.latest ? kLatest : kDateRange);
    user.gr_period = form.period;
    user.gr_date_from = ShortDate(form.from);
    user.gr_date_to = ShortDate(form.to);
    user.gr_type1 = form.primary.type;
    user.gr_data1 = form.primary.data;
    user.gr_style1 = form.primary.style;
    user.gr_color1 = form.primary.colour;
    user.gr_graph2 = form.withSecondary ? "Yes" : "No";
    user.gr_type2 = form.secondary.type;
    user.gr_data2 = form.secondary.data;
    user.gr_style2 = form.secondary.style;
    user.gr_color2 = form.secondary.colour;
}

}  // namespace zelko::reports
