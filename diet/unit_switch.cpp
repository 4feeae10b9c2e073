// Switching the profile between English and Metric units.
#include "diet/unit_switch.h"

#include <cmath>

#include "diet/formats.h"
#include "recipes/number_readers.h"

namespace zelko::diet {

// Each English weekly-rate index maps to the metric index of the nearest rate; 9 and 10 both give
// 21 and 11 and 12 both give 22, so the two maps are not inverses: English 9 goes to metric 21 and
// back to English 10.
int WeeklyIndexToMetric(int englishIndex) {
    switch (englishIndex) {
        case 1: return 2;
        case 2: return 5;
        case 3: return 7;
        case 4: return 9;
        case 5: return 11;
        case 6: return 14;
        case 7: return 18;
        case 8: return 20;
        case 9:
        case 10: return 21;
        case 11:
        case 12: return 22;
        case 13: return 23;
        // Index 0 and anything beyond 13 give 0, the "nothing" choice.
        default: return 0;
    }
}

// Ranges of metric indexes fold onto one English index, e.g. 4 gives 2 and 17 gives 7; 0 and
// anything above 23 give 0.
int WeeklyIndexToEnglish(int metricIndex) {
    if (metricIndex >= 1 && metricIndex <= 2) return 1;
    if (metricIndex >= 3 && metricIndex <= 5) return 2;
    if (metricIndex >= 6 && metricIndex <= 7) return 3;
    if (metricIndex >= 8 && metricIndex <= 10) return 4;
    if (metricIndex >= 11 && metricIndex <= 12) return 5;
    if (metricIndex >= 13 && metricIndex <= 15) return 6;
    if (metricIndex >= 16 && metricIndex <= 20) return 7;
    switch (metricIndex) {
        case 21: return 10;
        case 22: return 12;
        case 23: return 13;
        default: return 0;
    }
}

std::optional<MeasureFields> MeasureChange(Units from, Units to, const MeasureFields& fields) {
    // No change of units means no conversion, and callers leave the fields as they are.
    if (from == to) return std::nullopt;
    const double height = recipes::RoundedValue(fields.height);
    // Kilograms carry a decimal: 63.7 kg is 140 pounds, where rounding first would give 141.
    // Pounds are whole, as the page asks for them.
    const auto mass = [from](const std::string& text) {
        return from == Units::Metric ? static_cast<double>(recipes::PlainValue(text)) : recipes::RoundedValue(text);
    };
    const double weight = mass(fields.weight);
    const double target = mass(fields.target);
    // The waist is read as a quantity, so "32 1/4" gives 32.25.
    const double waist = recipes::QuantityValue(fields.waist);

    MeasureFields converted;
    if (to == Units::Metric) {
        // Pounds go to tenths of a kilogram: 140 × 0.4535 = 63.49, times 10 is 634.9, rounded to
        // 635, giving 63.5.
        const auto kilos = [](double pounds) { return std::nearbyint(pounds * 0.4535 * 10) / 10; };
        // Inches go to whole centimetres: 32.25 × 2.54 = 81.915 gives 82.
        const auto centimetres = [](double inches) { return std::nearbyint(inches * 2.54); };
        converted.height = FormatWhole1(centimetres(height));
        converted.waist = FormatWhole1(centimetres(waist));
        converted.weight = FormatWhole1(kilos(weight));
        converted.target = FormatWhole1(kilos(target));
        converted.weekly = WeeklyIndexToMetric(fields.weekly);
    } else {
        // Kilograms go to whole pounds: 63.7 × 2.2046 = 140.43 gives 140.
        const auto pounds = [](double kilos) { return std::nearbyint(kilos * 2.2046); };
        // 82 cm × 0.3937 = 32.28 gives 32, so a plain round trip loses the quarter inch;
        // TypedMeasures restores the typed "32 1/4" instead.
        const auto inches = [](double centimetres) { return std::nearbyint(centimetres * 0.3937); };
        converted.height = FormatWhole1(inches(height));
        converted.waist = FormatWhole1(inches(waist));
        converted.weight = FormatWhole1(pounds(weight));
        converted.target = FormatWhole1(pounds(target));
        converted.weekly = WeeklyIndexToEnglish(fields.weekly);
    }
    return converted;
}

namespace {

// If the field still shows what the last switch put there, and that switch came from the units now
// chosen, the text from before that switch returns; kept then records this switch. For example,
// "140" English becomes "63.5" with kept {other "140", units English, shown "63.5"}; switching
// back with "63.5" unchanged returns "140".
template <typename T>
T Restore(std::optional<TypedMeasures::Kept<T>>& kept, Units from, Units to, const T& shown, const T& converted) {
    T result = converted;
    // An edited field no longer matches kept->shown, so it gets the fresh conversion of the new
    // text.
    if (kept && kept->units == to && kept->shown == shown) result = kept->other;
    kept = TypedMeasures::Kept<T>{shown, from, result};
    return result;
}

}  // namespace

void TypedMeasures::clear() {
    m_texts = {};
    m_weekly.reset();
}

std::optional<MeasureFields> TypedMeasures::change(Units from, Units to, const MeasureFields& shown) {
    std::optional<MeasureFields> converted = MeasureChange(from, to, shown);
    // With no conversion the kept values are left as they were.
    if (!converted) return converted;
    // m_texts holds height, waist, weight and target in that order, and these calls keep to it.
    converted->height = Restore(m_texts[0], from, to, shown.height, converted->height);
    converted->waist = Restore(m_texts[1], from, to, shown.waist, converted->waist);
    converted->weight = Restore(m_texts[2], from, to, shown.weight, converted->weight);
    converted->target = Restore(m_texts[3], from, to, shown.target, converted->target);
    converted->weekly = Restore(m_weekly, from, to, shown.weekly, converted->weekly);
    return converted;
}

}  // namespace zelko::diet
