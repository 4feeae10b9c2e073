// Fuzzes the graph settings with any texts a hand-edited profile could hold: the settings
// dialog's reading, type changes and storing, the range a graph covers and its picture must
// finish without undefined behaviour, within ten years of days and a bounded picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/graph_picture.h"
#include "reports/graph_settings.h"

using namespace zelko;
using namespace zelko::reports;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The input as texts separated by '\n'; missing texts are empty.
std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> texts(count);
    std::size_t i = 0;
    for (std::size_t k = 0; k < size && i < count; ++k) {
        if (data[k] == '\n') {
            ++i;
        } else {
            texts[i].push_back(char(data[k]));
        }
    }
    return texts;
}

const std::vector<NutrientRow> kRows = {{"Calories", "Energy", "cal"},     {"Fat (gr)", "Energy", "fat"},
                                        {"Vitamin C", "Vitamins", "vc"},   {"Iron", "Minerals", "iron"},
                                        {"Tryptophan", "Amino Acids", "tryp"}, {"Odd", "Unknown", "odd"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> t = Texts(data, size, 15);
    profile::TUserRec user;
    user.gr_time = t[0];
    user.gr_period = t[1];
    user.gr_date_from = t[2];
    user.gr_date_to = t[3];
    user.gr_type1 = t[4];
    user.gr_data1 = t[5];
    user.gr_style1 = t[6];
    user.gr_color1 = t[7];
    user.gr_graph2 = t[8];
    user.gr_type2 = t[9];
    user.gr_data2 = t[10];
    user.gr_style2 = t[11];
    user.gr_color2 = t[12];
    const Date today = ParseShortDate(t[13]).value_or(Date{std::chrono::year(2026), std::chrono::March,
                                                          std::chrono::day(15)});

    // The dialog: read, a type chosen by the input, checked and stored.
    GraphForm form = ReadGraphForm(user, kRows, today);
    const std::vector<std::string> types = PrimaryTypeList();
    if (!t[14].empty()) {
        ChoosePrimaryType(form, PrimaryTypePicked(int(std::uint8_t(t[14][0])) % int(types.size() + 1)), kRows,
                          today);
        ChooseSecondaryType(form, t[9], kRows);
        form.period = PeriodPicked(int(t[14].size()) - 1);
    }
    if (RangeProblem(form).empty()) {
        profile::TUserRec stored = user;
        StoreGraphForm(form, stored);
        Check(ParseShortDate(stored.gr_date_from).has_value() && ParseShortDate(stored.gr_date_to).has_value());
    }

    // The range a detail graph covers, as the graph window works it out from the stored texts.
    const Date from = ParseShortDate(user.gr_date_from).value_or(today);
    const Date to = ParseShortDate(user.gr_date_to).value_or(today);
    const DayRange range = Choice(user.gr_time, {std::string(kLatest), std::string(kDateRange)}) == kDateRange
                               ? OrderedRange(from, to)
                               : OrderedRange(PeriodStart(today, ParsePeriod(user.gr_period)), today);
    const int days = range.days();
    Check(days >= 1 && days <= kMaxGraphDays);

    // The picture, with values taken from the input's bytes.
    DetailGraph g;
    g.range = range;
    g.primary.name = form.primary.data;
    g.primary.bars = form.primary.style == "Bar Graph";
    g.primary.colour = ColourNamed(form.primary.colour);
    g.withSecondary = form.withSecondary;
    g.secondary.name = form.secondary.data;
    g.secondary.bars = form.secondary.style == "Bar Graph";
    for (int i = 0; i < days; ++i) {
        const double v = size == 0 ? 0 : double(data[std::size_t(i) % size]) * (i % 7 == 0 ? 1000.0 : 1.0);
        g.primary.values.push_back(v);
        g.secondary.values.push_back(v / 3);
    }
    g.primary.allowance = double(size);
    const Drawing picture = DrawDetailGraph(g);
    Check(picture.items.size() < std::size_t(20 * kMaxGraphDays + 1000));
    return 0;
}
