// Number texts of nutrient amounts.
#include "catalogue/number_formats.h"

#include "diet/formats.h"

namespace zelko::catalogue {

std::string FormatWholeFrom10(double x) {
    if (x >= 10) return diet::FormatFixed(x, 0);
    std::string text = diet::FormatFixed(x, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

}  // namespace zelko::catalogue
