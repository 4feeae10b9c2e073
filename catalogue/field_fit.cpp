// Numbers that fit numeric fields.
#include "catalogue/field_fit.h"

#include <algorithm>
#include <cmath>

#include "datasets/UTzCDS.h"

namespace zelko::catalogue {

FieldRange RangeOfField(int width, int decimals) {
    // The digits left of the point; a negative number gives one of them to its sign.
    const int whole = decimals > 0 ? width - decimals - 1 : width;
    if (whole < 1) return {};
    const double step = std::pow(10.0, -decimals);
    const double highest = std::pow(10.0, whole) - step;
    const double lowest = whole > 1 ? -(std::pow(10.0, whole - 1) - step) : 0;
    return {lowest, highest};
}

FieldRange RangeOfField(datasets::TTzCDataSet& table, std::string_view name) {
    const int n = table.FieldNo(name);
    if (n == 0) return {};
    return RangeOfField(table.FieldLen(n), table.FieldDec(n));
}

bool FitsField(double value, const FieldRange& range) {
    return std::isfinite(value) && value >= range.lowest && value <= range.highest;
}

double FittedToField(double value, const FieldRange& range) {
    if (!std::isfinite(value)) return 0;
    return std::clamp(value, range.lowest, range.highest);
}

}  // namespace zelko::catalogue
