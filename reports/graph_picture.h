// The graph window's pictures as drawing lists at the screen image's coordinates (548 × 314):
// the detail graph of one or two series over a range of days, and the two daily summaries.
// The print image is the same list with the print fonts, replayed 3.75 times as large.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reports/drawing.h"
#include "reports/graph_values.h"

namespace zelko::reports {

inline constexpr int kGraphWidth = 548, kGraphHeight = 314;
inline constexpr double kPrintScale = 3.75;
// The print image: 3.75 times the screen image and one pixel more each way.
inline constexpr int kPrintWidth = 2056, kPrintHeight = 1179;

// A colour by its name in the settings; an unknown name is black.
Colour ColourNamed(std::string_view name);

struct Series {
    std::string name;             // the data item, written beside the axis
    bool bars = false;            // "Bar Graph"
    Colour colour;
    std::vector<double> values;   // one per day of the range
    double allowance = 0;         // the "RDA" line's value; none when not above 0
};

struct DetailGraph {
    DayRange range;
    Series primary;
    bool withSecondary = false;
    Series secondary;
};

Drawing DrawDetailGraph(const DetailGraph& graph);

struct CalorieDay {
    std::string title;      // "Calorie Summary"
    std::string dateText;   // the day, month/day/year
    double metabolism = 0;  // the day's, else the user's current
    double exercise = 0, calories = 0;
    double fatGrams = 0, carbGrams = 0, protGrams = 0;
    double fatPercent = 0, carbPercent = 0, protPercent = 0;
    double fatCalories = 0, carbCalories = 0, protCalories = 0;
};

Drawing DrawCalorieSummary(const CalorieDay& day);

// The 17 nutrients of the vitamin chart in their order, their diary fields and units.
struct ChartNutrient {
    const char* name;
    const char* field;
    const char* unit;
    int group;       // 0 fat-soluble vitamins, 1 water-soluble vitamins, 2 minerals
    int allowance;   // position in the allowance vector
};
const std::array<ChartNutrient, 17>& ChartNutrients();

struct VitaminDay {
    std::string title;
    std::string dateText;
    std::array<double, 17> intake{};      // the day's totals, in ChartNutrients order
    std::array<double, 17> allowance{};   // not above 0: no bar and no legend values
};

// A bar's left edge: 11 + 17 × position − 7, position 1 … 17.
inline int VitaminBarLeft(int position) {
    return 11 + 17 * position - 7;
}

Drawing DrawVitaminChart(const VitaminDay& day);

// The print copy: a white background; level text in bold "Arial" one point smaller, upward
// text in bold "Arial" of the same size.
Drawing ForPrint(const Drawing& screen);

}  // namespace zelko::reports
