// Whether a number fits a numeric field of a table, and the nearest number that does: a number
// too wide for its field would be stored as asterisks and read back as nothing.
#pragma once

#include <string_view>

namespace zelko::datasets {
class TTzCDataSet;
}

namespace zelko::catalogue {

struct FieldRange {
    double lowest = 0;
    double highest = 0;
};

// The range a numeric field of this width and these decimals can hold.
FieldRange RangeOfField(int width, int decimals);

// The range of the table's numeric field; nothing fits a field the table lacks.
FieldRange RangeOfField(datasets::TTzCDataSet& table, std::string_view name);

bool FitsField(double value, const FieldRange& range);

// The value held within the range.
double FittedToField(double value, const FieldRange& range);

}  // namespace zelko::catalogue
