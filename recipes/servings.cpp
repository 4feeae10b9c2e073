// Serving texts: parsing, measure units and rescaled texts.
#include "recipes/servings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "recipes/rounding.h"
#include "recipes/text_util.h"

namespace zelko::recipes {
namespace {

struct MeasureNames {
    int code;
    std::array<std::string_view, 7> names;  // unused slots are empty
};

// Names recognised when reading, compared exactly (letter case included).
constexpr std::array<MeasureNames, 9> kMeasureNames{{
    {kMeasurePinch, {"pinch", "pinch(es)", "pinches", "pnch"}},
    {kMeasureTeaspoon, {"teaspoon(s)", "teaspoon", "tsp", "teaspoons", "tsps"}},
    {kMeasureTablespoon, {"tablespoon(s)", "tablespoon", "tbsp", "tablespoons", "tbsps", "tblspns"}},
    {kMeasureOunce, {"ounce(s)", "ounce", "oz", "ounces", "ozs"}},
    {kMeasureCup, {"cup(s)", "cup", "cp", "cups", "cps"}},
    {kMeasurePint, {"pint(s)", "pint", "pints", "pnt", "pnts"}},
    {kMeasurePound, {"pound(s)", "pound", "lb", "pounds", "lbs", "pnds", "pnd"}},
    {kMeasureQuart, {"quart(s)", "quart", "qt", "qrt", "qts", "quarts", "qrts"}},
    {kMeasureGallon, {"gallon(s)", "gl", "gal", "gallon", "gallons", "gals", "glns"}},
}};

// Two-word names of the fluid ounce, matched at the start of the unit text.
constexpr std::array<std::string_view, 5> kFluidOunceNames{
    "fluid ounce", "fld ounce", "fluid oz", "fld oz", "fld ozs"};

bool IsNumberChar(char c) { return IsDigit(c) || c == ' ' || c == '.' || c == '/'; }

int MeasureOfUnit(std::string_view unit) {
    unit = unit.substr(0, unit.find(','));
    for (const std::string_view name : kFluidOunceNames) {
        if (unit.starts_with(name) && (unit.size() == name.size() || unit[name.size()] == ' ')) {
            return kMeasureOunce;
        }
    }
    const std::string_view word = unit.substr(0, unit.find(' '));
    if (word.empty()) return kMeasureNone;
    for (const MeasureNames& measure : kMeasureNames) {
        if (std::find(measure.names.begin(), measure.names.end(), word) != measure.names.end()) {
            return measure.code;
        }
    }
    return kMeasureNone;
}

// Joins the non-empty parts with single blanks.
std::string JoinWords(std::initializer_list<std::string_view> parts) {
    std::string result;
    for (const std::string_view part : parts) {
        if (part.empty()) continue;
        if (!result.empty()) result += ' ';
        result += part;
    }
    return result;
}

struct WholeAndRest {
    long long whole;
    double rest;
};

// amount ÷ divisor as a whole number and a rest; computing the rest from the integer remainder
// keeps fractions such as 28/100 equal to the written bounds (0.28). A rest above 0.93 is
// taken as one more whole.
WholeAndRest Split(long long amount, long long divisor) {
    WholeAndRest r{amount / divisor, static_cast<double>(amount % divisor) / static_cast<double>(divisor)};
    if (r.rest > 0.93) {
        ++r.whole;
        r.rest = 0;
    }
    return r;
}

// A count of pieces (in hundredths) written with the unit text.
std::string CountToServing(long long hundredths, std::string_view unitText) {
    const WholeAndRest n = Split(hundredths, 100);
    const std::string whole = n.whole > 0 ? std::to_string(n.whole) : std::string();
    unitText = Trim(unitText);
    if (unitText == kUnitOrPiece) unitText = {};
    return JoinWords({whole, FractionName(n.rest), unitText});
}

struct WrittenMeasure {
    int upTo;  // largest amount in pinches written with this measure
    int code;
    std::string_view name;
};

constexpr std::array<WrittenMeasure, 6> kWrittenMeasures{{
    {1, kMeasurePinch, "pinch"},
    {5, kMeasureTeaspoon, "teaspoon"},
    {29, kMeasureTablespoon, "tablespoon"},
    {575, kMeasureCup, "cup"},
    {2303, kMeasureQuart, "quart"},
    {std::numeric_limits<int>::max(), kMeasureGallon, "gallon"},
}};

std::string AmountToServing(int units) {
    const WrittenMeasure* measure = &kWrittenMeasures.back();
    for (const WrittenMeasure& m : kWrittenMeasures) {
        if (units <= m.upTo) {
            measure = &m;
            break;
        }
    }
    const WholeAndRest n = Split(units, MeasureBaseUnits(measure->code));
    const std::string fraction = FractionName(n.rest);
    std::string name(measure->name);
    if (n.whole > 1 || (n.whole == 1 && !fraction.empty())) {
        name += measure->code == kMeasurePinch ? "es" : "s";
    }
    const std::string whole = n.whole > 0 ? std::to_string(n.whole) : std::string();
    return JoinWords({whole, fraction, name});
}

}  // namespace

int MeasureBaseUnits(int code) {
    switch (code) {
        case kMeasurePinch: return 1;
        case kMeasureTeaspoon: return 3;
        case kMeasureTablespoon: return 9;
        case kMeasureOunce: return 18;
        case kMeasureCup: return 144;
        case kMeasurePint: return 288;
        case kMeasurePound: return 288;  // 16 ounces, the same as a pint
        case kMeasureQuart: return 576;
        case kMeasureGallon: return 2304;
        default: return 0;
    }
}

ParsedServing ParseServing(std::string_view text) {
    std::size_t split = 0;
    while (split < text.size() && IsNumberChar(text[split])) ++split;
    const std::string_view number = Trim(text.substr(0, split));
    ParsedServing result;
    result.unitText = std::string(Trim(text.substr(split)));

    std::string_view whole = number;
    std::string_view fraction;
    if (const std::size_t blank = number.find(' '); blank != std::string_view::npos) {
        whole = number.substr(0, blank);
        fraction = Trim(number.substr(blank + 1));
    }
    if (whole.find('/') != std::string_view::npos) {
        fraction = whole;
        whole = "0";
    }
    if (whole.find('.') != std::string_view::npos) fraction = {};
    if (whole.size() > 8) whole = "0";

    double quantity = 0;
    if (const std::optional<double> value = ReadDecimal(whole)) {
        quantity = *value;
        result.quantityText = std::string(whole);
    } else {
        result.quantityText = "0";
    }

    if (const std::size_t slash = fraction.find('/'); slash != std::string_view::npos) {
        const std::string_view numerator = Trim(fraction.substr(0, slash));
        const std::string_view denominator = Trim(fraction.substr(slash + 1));
        const std::optional<double> n = ReadDecimal(numerator);
        const std::optional<double> d = ReadDecimal(denominator);
        if (n && d && *d != 0) {
            quantity += *n / *d;
            std::string text;
            if (whole != "0") text = std::string(whole) + ' ';
            text += numerator;
            text += '/';
            text += denominator;
            result.quantityText = std::move(text);
        }
    }
    // The quantity is a single; a huge typed fraction is held at the largest single.
    result.quantity = static_cast<float>(std::min(quantity, double{std::numeric_limits<float>::max()}));
    result.measure = MeasureOfUnit(result.unitText);
    return result;
}

int ServingUnits(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return -1;
    const auto first = static_cast<unsigned char>(text.front());
    ParsedServing parsed;
    if (!IsDigit(text.front()) && first > 46) {
        // A bare word ("cup", "slice") means one of it.
        parsed = ParseServing("1 " + std::string(text));
    } else {
        parsed = ParseServing(text);
    }
    const double quantity = parsed.quantity;  // the single, multiplied in double
    if (parsed.measure > 0) return RoundToInt(MeasureBaseUnits(parsed.measure) * quantity);
    return -RoundToInt(quantity * 100);
}

std::string UnitsToServing(int units, std::string_view unitText) {
    if (units < 0) return CountToServing(-static_cast<long long>(units), unitText);
    return AmountToServing(units);
}

std::string ScaleServing(std::string_view text, double factor) {
    const std::string unitText = ParseServing(text).unitText;
    const int units = ServingUnits(text);
    const int scaled = RoundToInt(units * factor);
    // A count stays a count and an amount an amount, whatever the factor: a count scaled to
    // nothing is no pinch, and a negative factor is no count.
    if (units < 0) return CountToServing(-static_cast<long long>(std::min(scaled, 0)), unitText);
    return AmountToServing(std::max(scaled, 0));
}

std::string FractionName(double fraction) {
    struct Named {
        double from, to;
        const char* name;
    };
    static constexpr std::array<Named, 9> kNames{{
        {0.1, 0.19, "1/8"},
        {0.2, 0.28, "1/4"},
        {0.29, 0.35, "1/3"},
        {0.36, 0.4, "3/8"},
        {0.41, 0.6, "1/2"},
        {0.61, 0.64, "5/8"},
        {0.65, 0.71, "2/3"},
        {0.72, 0.8, "3/4"},
        {0.82, 0.92, "7/8"},
    }};
    if (!(fraction >= 0.1)) return {};
    for (const Named& named : kNames) {
        if (fraction >= named.from && fraction <= named.to) return named.name;
    }
    // Four decimals in a field of six; to_chars ignores the process locale (always ".").
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, fraction, std::chars_format::fixed, 4);
    if (ec != std::errc()) return {};
    std::string text(buffer, end);
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    return text;
}

}  // namespace zelko::recipes
