// Percentages of the daily value typed into nutrient cells.
#include "catalogue/percent_amount.h"

#include <cmath>

#include "catalogue/value_list.h"
#include "diet/formats.h"
#include "recipes/number_readers.h"
#include "recipes/rounding.h"

namespace zelko::catalogue {
namespace {

struct DailyValueRow {
    std::string_view name;
    double value;
};

constexpr DailyValueRow kDailyValues[] = {
    {"va", 5000}, {"vd", 400},  {"ve", 30},   {"vc", 60},     {"vb1", 1.5}, {"vb2", 1.7},
    {"vb3", 20},  {"vb6", 2},   {"vb8", 400}, {"vb12", 6},    {"calc", 1000}, {"iron", 18},
    {"magn", 400}, {"phos", 1033}, {"zinc", 15}, {"sele", 70},
};

}  // namespace

std::optional<double> DailyValue(std::string_view shortName) {
    const std::string lower = LowerAscii(shortName);
    for (const DailyValueRow& row : kDailyValues) {
        if (row.name == lower) return row.value;
    }
    return std::nullopt;
}

std::string PercentToAmount(std::string_view shortName, std::string_view text) {
    const std::optional<double> dv = DailyValue(shortName);
    if (!dv || text.size() < 2 || text.back() != '%') return std::string(text);
    const double percent = recipes::ReadDecimal(text.substr(0, text.size() - 1)).value_or(0.0);
    double amount = percent / 100.0 * *dv;
    if (amount > 50) {
        amount = recipes::RoundToInt(amount);
    } else {
        // The typed number is decimal: 10% of 1.5 is 0.15 and must show as 0.2, but the
        // binary product lands just below 0.15. Lift it past such near-halves before writing.
        amount *= 1.0 + 1e-12;
    }
    return diet::FormatWhole1(amount);
}

}  // namespace zelko::catalogue
