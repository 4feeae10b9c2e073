// Serving texts ("1 1/2 cup(s)", "2 slices"): reading them into a quantity and a kitchen
// measure, converting to measure units, and writing rescaled amounts back with common
// fractions. Pure functions; texts are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

#include "recipes/number_readers.h"

namespace zelko::recipes {

// Measure codes. Code 0 is a count of pieces ("slices", "medium apple").
enum MeasureCode : int {
    kMeasureNone = 0,
    kMeasurePinch = 1,
    kMeasureTeaspoon = 2,
    kMeasureTablespoon = 3,
    kMeasureOunce = 4,
    kMeasureCup = 5,
    kMeasurePint = 6,
    kMeasurePound = 7,
    kMeasureQuart = 8,
    kMeasureGallon = 9,
};

// Size of each measure in the base unit (a pinch): teaspoon 3, tablespoon 9, ounce 18,
// cup 144, pint and pound 288, quart 576, gallon 2304; 0 for kMeasureNone or an unknown code.
int MeasureBaseUnits(int code);

// The unit text naming a bare count: its rewritten text carries no word ("2").
inline constexpr std::string_view kUnitOrPiece = "unit or piece";

struct ParsedServing {
    float quantity = 0;         // 1.5 for "1 1/2 cups"
    std::string quantityText;   // "1 1/2"; "0" when the number could not be read
    int measure = kMeasureNone; // MeasureCode of the unit's first word
    std::string unitText;       // everything after the number, trimmed ("cups, chopped")
};

// Splits a serving text into its number and its unit. The number is the leading run of
// digits, blanks, "." and "/": a whole number, optionally a blank and a fraction a/b, or a
// fraction alone, or a decimal (which takes no fraction). Unit names are matched exactly,
// letter case included ("Cup" is not a cup); the part after a comma is ignored for the match.
ParsedServing ParseServing(std::string_view text);

// Measure units of a serving: positive, an amount in pinches (2 cups → 288); negative, a count
// of pieces times 100 (2 slices → -200); -1 for an empty text. A text starting with a letter
// counts one of it ("cup" → 144). Values beyond the int range are held at its limits.
int ServingUnits(std::string_view text);

// Writes measure units back as a friendly text: a count (units < 0) as the number of pieces
// and unitText ("1 1/2 slices"; no word when unitText is "unit or piece"); an amount as the
// largest fitting measure among pinch, teaspoon, tablespoon, cup, quart and gallon
// ("1 1/2 cups", "2/3 tablespoon", "pinch" for 0). Rests above 0.93 count as a whole more.
std::string UnitsToServing(int units, std::string_view unitText);

// The serving text rescaled by factor ("2 cups" × 2 → "1 quart"). A count stays a count even
// when it rounds to nothing.
std::string ScaleServing(std::string_view text, double factor);

// The kitchen name of a fraction between 0 and 1: "" below 0.1, then "1/8", "1/4", "1/3",
// "3/8", "1/2", "5/8", "2/3", "3/4", "7/8"; a fraction between the named ranges is written
// with four decimals ("0.1950").
std::string FractionName(double fraction);

}  // namespace zelko::recipes
