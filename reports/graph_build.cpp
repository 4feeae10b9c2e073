/*
 * Turns the user's graph settings and the diary into a finished picture. BuildGraph branches on
 * the first graph type. A daily summary sums a single day and draws either the vitamin chart or
 * the calorie summary. Any other type sums a range of days into one or two series for the detail
 * graph. Each setting is first passed through Choice with its list before it is compared.
 * ReadNutrientRows supplies the rows that FieldOfItem and DataList use to match series names to
 * diary fields.
 */
#include "reports/graph_build.h"

#include <cmath>

#include "catalogue/allowances.h"
#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "reports/graph_days.h"
#include "reports/graph_picture.h"

namespace zelko::reports {
namespace {

// Only spaces are trimmed, from both ends: "  Fat  " gives "Fat", and an all-space field gives an
// empty string.
std::string Trim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The comparison ignores ASCII case, so "bar graph" matches "Bar Graph".
bool Is(const std::string& text, std::string_view value) {
    return catalogue::LowerAscii(text) == catalogue::LowerAscii(value);
}

catalogue::TAllowances AllowancesOf(const profile::TUserRec& user) {
    // Age is rounded with nearbyint before the allowances are looked up, so 30.6 gives 31.
    return catalogue::RecommendedAllowances(user.sex, int(std::nearbyint(user.age)));
}

// The second flag switches every setting read here from its gr_*1 to its gr_*2 form. Only the
// vitamin and mineral detail types look up an allowance. Other types keep the allowance a default
// Series has.
Series SeriesOf(const profile::TUserRec& user, bool second, const std::vector<NutrientRow>& rows) {
    const std::string type = Choice(second ? user.gr_type2 : user.gr_type1, GraphTypes());
    Series s;
    s.name = Choice(second ? user.gr_data2 : user.gr_data1, DataList(type, rows));
    s.bars = Is(second ? user.gr_style2 : user.gr_style1, "Bar Graph");
    s.colour = ColourNamed(Choice(second ? user.gr_color2 : user.gr_color1, ColourNames()));
    if (type == "Detail:  Vitamins" || type == "Detail:  Minerals") {
        s.allowance = catalogue::AllowanceFor(AllowancesOf(user), catalogue::LowerAscii(s.name),
                                              catalogue::AllowanceNames::Profile);
    }
    return s;
}

}  // namespace

std::vector<NutrientRow> ReadNutrientRows(datasets::TTzDbf& nutrients) {
    std::vector<NutrientRow> rows;
    // Reads from the top in first-tag order, and leaves the table's order and position changed.
    nutrients.SetOrderTo(1);
    nutrients.GoTop();
    while (!nutrients.dEOF()) {
        rows.push_back({Trim(nutrients.GetCField("nutrdesc")), Trim(nutrients.GetCField("classname")),
                        Trim(nutrients.GetCField("tagname"))});
        nutrients.Skip(1);
    }
    return rows;
}

DayRange GraphRange(const profile::TUserRec& user, Date diaryDate, Date today) {
    // Each end that fails to parse falls back to today on its own.
    if (Is(user.gr_time, kDateRange)) {
        return OrderedRange(ParseShortDate(user.gr_date_from).value_or(today),
                            ParseShortDate(user.gr_date_to).value_or(today));
    }
    // Otherwise the range runs from the start of the period up to and including the diary's date.
    return OrderedRange(PeriodStart(diaryDate, ParsePeriod(user.gr_period)), diaryDate);
}

Drawing BuildGraph(const profile::TUserRec& user, const GraphSources& src) {
    const std::string type = Choice(user.gr_type1, GraphTypes());
    if (type == kDailySummary) {
        // With Latest the day is today. Any other time setting uses gr_date_from, and falls back
        // to today when that date is unreadable.
        const Date day = Is(user.gr_time, kLatest) ? src.today : ParseShortDate(user.gr_date_from).value_or(src.today);
        const DayRange one{day, day};
        if (Choice(user.gr_data1, DataList(type, src.rows)) == kVitaminsMinerals) {
            VitaminDay v{std::string(kVitaminsMinerals), ShortDate(day)};
            std::vector<std::string> fields;
            for (const auto& n : ChartNutrients()) fields.emplace_back(n.field);
            const auto sums = SumDays(src.diary, src.person, one, fields, src.metabolism);
            const auto allowances = AllowancesOf(user);
            // Intake is the single day's sum for each chart nutrient. An allowance above 10 is
            // rounded to a whole number, so 75.4 gives 75, while 1.3 keeps its decimal.
            for (std::size_t i = 0; i < ChartNutrients().size(); ++i) {
                v.intake[i] = sums[i][0];
                const float a = allowances.value[std::size_t(ChartNutrients()[i].allowance)];
                v.allowance[i] = a > 10 ? std::nearbyint(a) : a;
            }
            return DrawVitaminChart(v);
        }
        // The order of these names fixes which index, s[0] to s[11], each value is read from
        // below.
        const std::vector<std::string> fields = {"metabolism", "excal",   "cal",     "fat",    "prot",
                                                 "carb",       "fatper",  "protper", "carbper", "fatcal",
                                                 "protcal",    "carbcal"};
        const auto s = SumDays(src.diary, src.person, one, fields, src.metabolism);
        CalorieDay c{std::string(kCalorieSummary), ShortDate(day)};
        // A day without its own personal record burns the user's current metabolism.
        c.metabolism = s[0][0] != 0 ? s[0][0] : src.metabolism;
        c.exercise = s[1][0];
        c.calories = s[2][0];
        c.fatGrams = s[3][0];
        c.protGrams = s[4][0];
        c.carbGrams = s[5][0];
        c.fatPercent = s[6][0];
        c.protPercent = s[7][0];
        c.carbPercent = s[8][0];
        c.fatCalories = s[9][0];
        c.protCalories = s[10][0];
        c.carbCalories = s[11][0];
        return DrawCalorieSummary(c);
    }
    DetailGraph g;
    g.range = GraphRange(user, src.diaryDate, src.today);
    g.primary = SeriesOf(user, false, src.rows);
    g.withSecondary = Is(user.gr_graph2, "Yes");
    // fields[0] belongs to the primary series and fields[1] to the secondary, so values[0] and
    // values[1] line up with them.
    std::vector<std::string> fields = {FieldOfItem(g.primary.name, src.rows)};
    if (g.withSecondary) {
        g.secondary = SeriesOf(user, true, src.rows);
        fields.push_back(FieldOfItem(g.secondary.name, src.rows));
    }
    auto values = SumDays(src.diary, src.person, g.range, fields, src.metabolism);
    g.primary.values = std::move(values[0]);
    if (g.withSecondary) g.secondary.values = std::move(values[1]);
    return DrawDetailGraph(g);
}

}  // namespace zelko::reports
