/*
 * Draws the three graph pictures as Drawing lists at fixed screen coordinates, and converts a
 * picture for print. The detail graph maps one or two series of day values onto a plot between x
 * 60 and 480 and y 20 to 240, with axes, grid lines, RDA lines and upward date labels. The calorie
 * summary and the vitamin chart draw a single day's figures as bars and text. ForPrint copies a
 * screen picture and changes only its background and its text fonts.
 */
#include "reports/graph_picture.h"

#include <algorithm>
#include <cmath>

#include "diet/formats.h"

namespace zelko::reports {
namespace {

using namespace colours;

// nearbyint in the default rounding mode sends halves to even, so 2.5 gives 2 and 3.5 gives 4.
int Round(double v) {
    return int(std::nearbyint(v));
}

std::string Whole(double v) {
    return std::to_string(Round(v));
}

Font Sans(double size) {
    return Font{"MS Sans Serif", size};
}

// Upward text is bold Arial on both images.
Font Upward(double size) {
    return Font{"Arial", size, true};
}

void UpwardText(Drawing& d, std::string text, Point at, double size, Colour colour, Align align) {
    // Upward text is centred across its line and turned 90 degrees so it reads from bottom to top.
    d.text(std::move(text), at, Upward(size), colour, align, VAlign::Middle).angle = 90;
}

// One series' vertical scale on the plot from y 20 to 240.
struct Scale {
    double lower = 0;
    int step = 2, top = 2;
    // The axis spans 219 units from lower to lower + top. With top 50 that is 4.38 per unit, so y
    // puts lower at 239 and lower + 50 at 239 - 219 = 20.
    double perUnit() const { return 219.0 / top; }
    int y(double v) const { return 239 - Round((v - lower) * perUnit()); }
};

Scale ScaleOf(const SeriesRange& range) {
    Scale s;
    s.lower = range.lower;
    // AxisStep and AxisTop size the axis on the span above lower, not on the maximum itself.
    s.step = AxisStep(range.maximum - range.lower);
    s.top = AxisTop(range.maximum - range.lower, s.step);
    return s;
}

// Labels and ticks of an axis, with grid lines across the plot for the primary one.
void DrawAxis(Drawing& d, const Scale& s, bool right) {
    // Because the tick spacing is rounded, the top tick may miss y 20. With 7 steps the spacing is
    // 31, so the last tick lands at 240 - 217 = 23. Any tick above kPlotTop ends the loop.
    const int steps = s.top / s.step;
    const int spacing = Round(219.0 / steps);
    for (int j = 0; j <= steps; ++j) {
        const int y = 240 - j * spacing;
        if (y < kPlotTop) {
            break;
        }
        const double value = s.lower + double(j) * s.step;
        if (right) {
            d.line({480, y}, {484, y}, kBlack);
            d.text(Whole(value), {486, y}, Sans(8), kBlack, Align::Left, VAlign::Middle);
        } else {
            d.line({56, y}, {60, y}, kBlack);
            d.text(Whole(value), {55, y}, Sans(8), kBlack, Align::Right, VAlign::Middle);
            // Grid lines are drawn only for the left axis, and are skipped where the label's value
            // is 0.
            if (value != 0) {
                d.line({kPlotLeft, y}, {kPlotRight, y}, kGrey);
            }
        }
    }
}

void DrawSeries(Drawing& d, const Series& series, const Scale& s, int days, bool primary) {
    const int width = BarWidth(days);
    std::optional<Point> previous;
    for (int i = 1; i <= days && i <= int(series.values.size()); ++i) {
        const double v = series.values[std::size_t(i - 1)];
        // Values at or below lower are not drawn. Written with !, NaN fails the test as well.
        if (!(v > s.lower)) {
            previous.reset();  // a day not drawn breaks the line
            continue;
        }
        // Values above the axis top are clamped to kPlotTop.
        const Point at{DayX(i, days), std::max(kPlotTop, s.y(v))};
        if (series.bars) {
            // A bar is centred on the day's x and reaches down to 239, so width 9 at x 100 spans
            // 96 to 105.
            const int left = at.x - width / 2;
            d.rectangle({left, at.y, left + width, 239}, series.colour, kBlack);
        } else {
            if (previous) {
                d.line(*previous, at, series.colour);
            }
            // Primary points are drawn as squares and secondary ones as circles, which tells the
            // two lines apart.
            d.marker(primary ? Marker::Shape::Square : Marker::Shape::Circle, at, 3, series.colour, series.colour);
            previous = at;
        }
    }
}

void DrawAllowance(Drawing& d, const Series& series, const Scale& s, bool right) {
    // An allowance of 0, a negative one, or NaN draws nothing.
    if (!(series.allowance > 0)) {
        return;
    }
    const int y = s.y(series.allowance);
    // An allowance that falls off the plot is left out rather than clamped.
    if (y < kPlotTop || y > 239) {
        return;
    }
    d.line({kPlotLeft, y}, {kPlotRight, y}, series.colour);
    // The label sits just above the line, at the left edge for the primary series and at the right
    // edge for the secondary.
    d.text("RDA", {right ? kPlotRight - 1 : kPlotLeft + 1, y - 1}, Sans(9), series.colour,
           right ? Align::Right : Align::Left, VAlign::Bottom);
}

std::pair<double, double> Extremes(const std::vector<double>& values) {
    // smallest starts at 100000 and becomes 0 when no value is positive. {0, 4, 2} gives maximum 4
    // and smallest 2. Negative values never lift maximum above 0.
    double maximum = 0, smallest = 100000;
    for (double v : values) {
        maximum = std::max(maximum, v);
        if (v > 0) smallest = std::min(smallest, v);
    }
    return {maximum, smallest == 100000 ? 0 : smallest};
}

}  // namespace

Colour ColourNamed(std::string_view name) {
    if (name == "Blue") return kBlue;
    if (name == "Red") return kRed;
    if (name == "Green") return kGreen;
    // Any other name, the empty one included, gives black.
    return kBlack;
}

Drawing DrawDetailGraph(const DetailGraph& g) {
    Drawing d;
    d.background = kLightGrey;
    const int days = g.range.days();

    const auto [max1, min1] = Extremes(g.primary.values);
    const auto [max2, min2] = Extremes(g.secondary.values);
    SeriesRange r1 = RangeOf(g.primary.name, max1, min1);
    SeriesRange r2 = RangeOf(g.secondary.name, max2, min2);
    // When ShareMaximum holds for the two names, both axes get the larger maximum.
    if (g.withSecondary && ShareMaximum(g.primary.name, g.secondary.name)) {
        r1.maximum = r2.maximum = std::max(r1.maximum, r2.maximum);
    }
    const Scale s1 = ScaleOf(r1), s2 = ScaleOf(r2);

    // The order is axes and grid, then allowance lines, then the secondary series. The primary
    // series comes last, so it lies on top.
    DrawAxis(d, s1, false);
    if (g.withSecondary) {
        DrawAxis(d, s2, true);
    }
    DrawAllowance(d, g.primary, s1, false);
    if (g.withSecondary) {
        DrawAllowance(d, g.secondary, s2, true);
        DrawSeries(d, g.secondary, s2, days, false);
    }
    DrawSeries(d, g.primary, s1, days, true);

    d.line({60, kPlotTop}, {60, 240}, kBlack);
    d.line({480, kPlotTop}, {480, 240}, kBlack);
    d.line({60, 240}, {480, 240}, kBlack);
    // The series names read upward beside their axes, their tops at x 4 and x 524.
    d.text(g.primary.name, {4, 130}, Upward(10), g.primary.colour, Align::Center).angle = 90;
    if (g.withSecondary) {
        d.text(g.secondary.name, {524, 130}, Upward(10), g.secondary.colour, Align::Center).angle = 90;
    }

    const int k = LabelInterval(days);
    // Only every k-th day gets a tick and a date, starting with day 1. With k 7 over 30 days, days
    // 1, 8, 15, 22 and 29 are labelled.
    for (int i = 1; i <= days; i += k) {
        const int x = DayX(i, days);
        d.line({x, 239}, {x, 243}, kBlack);
        UpwardText(d, ShortDate(AddDays(g.range.first, i - 1)), {x, 247}, 8, kBlack, Align::Right);
    }
    return d;
}

Drawing DrawCalorieSummary(const CalorieDay& c) {
    Drawing d;
    d.background = kLightGrey;
    d.text(c.title, {200, 4}, Sans(14));
    d.text(c.dateText, {240, 29}, Sans(11));

    // The left chart, from y 50 to 240.
    const double maximum = std::max({c.metabolism, c.exercise, c.calories, c.metabolism + c.exercise, 1000.0});
    // The axis is sized on the largest of the three bars and the stacked metabolism-plus-exercise
    // bar, and never on less than 1000.
    const int step = AxisStep(maximum), top = AxisTop(maximum, step);
    const int steps = top / step, spacing = Round(189.0 / steps);
    for (int j = 0; j <= steps && 240 - j * spacing >= 50; ++j) {
        const int y = 240 - j * spacing;
        d.line({56, y}, {60, y}, kBlack);
        d.text(Whole(j * step), {55, y}, Sans(8), kBlack, Align::Right, VAlign::Middle);
        if (j > 0) d.line({61, y}, {101, y}, kGrey);
    }
    // A value v sits at 239 minus v × 189 / top, rounded, and never above y 50. With top 2000, 500
    // calories give 239 - 47 = 192.
    const auto y = [&](double v) { return std::max(50, 239 - Round(v * 189.0 / top)); };
    if (c.calories > 0) {
        d.rectangle({66, y(c.calories), 79, 239}, kBlue, kBlack);
    }
    if (c.metabolism > 0) {
        d.rectangle({84, y(c.metabolism), 97, 239}, kGreen, kBlack);
        d.line({97, y(c.metabolism)}, {103, y(c.metabolism)}, kBlack);
        d.text("Metabolism: " + Whole(c.metabolism), {105, y(c.metabolism)}, Sans(9), kBlack, Align::Left,
               VAlign::Middle);
    }
    if (c.exercise > 0) {
        const int yTop = y(c.metabolism + c.exercise);
        // Exercise stacks on top of the metabolism bar, from that bar's top up to the top of their
        // sum.
        d.rectangle({84, yTop, 97, y(c.metabolism)}, kLime, kBlack);
        d.line({97, yTop}, {103, yTop}, kBlack);
        d.text("Exercise: " + Whole(c.exercise), {105, yTop}, Sans(9), kBlack, Align::Left, VAlign::Middle);
    }
    d.line({60, 50}, {102, 50}, kBlack);
    d.line({60, 50}, {60, 240}, kBlack);
    d.line({102, 50}, {102, 240}, kBlack);
    d.line({60, 240}, {102, 240}, kBlack);

    // The balance uses the rounded figures that are printed, so the verdict matches the numbers
    // shown. Used 2000 and consumed 1800 gives "lost 200 calories" in blue. When used rounds to 0,
    // no verdict is drawn.
    const int used = Round(c.metabolism) + Round(c.exercise);
    const int consumed = Round(c.calories);
    d.text("Calories", {76, 244}, Sans(8), kBlack, Align::Right);
    d.text("consumed", {76, 256}, Sans(8), kBlack, Align::Right);
    d.text(std::to_string(consumed), {76, 268}, Sans(8), kBlack, Align::Right);
    d.text("Calories", {84, 244}, Sans(11));
    d.text("used", {84, 258}, Sans(11));
    d.text(std::to_string(used), {84, 272}, Sans(11));

    d.text("Energy Balance:", {6, 294}, Sans(10));
    if (used != 0) {
        if (consumed == used) {
            d.text("energy balance: even", {110, 294}, Sans(10), kBlue);
        } else if (consumed < used) {
            d.text("lost " + std::to_string(used - consumed) + " calories", {110, 294}, Sans(10), kBlue);
        } else {
            d.text("gained " + std::to_string(consumed - used) + " calories", {110, 294}, Sans(10), kRed);
        }
    }

    // Energy Breakdown: x 300-425, y 120-240.
    d.text("Energy Breakdown", {300, 100}, Sans(10));
    static constexpr const char* kQuarters[] = {"0%", "25%", "50%", "75%", "100%"};
    for (int q = 0; q <= 4; ++q) {
        // Quarter lines are 30 units apart, so 100% sits at y 120 and a bar is 1.2 units per
        // percent.
        const int yq = 240 - 30 * q;
        d.line({300, yq}, {425, yq}, q == 0 ? kBlack : kGrey);
        d.text(kQuarters[q], {296, yq}, Sans(8), kBlack, Align::Right, VAlign::Middle);
    }
    const double percents[] = {c.fatPercent, c.carbPercent, c.protPercent};
    const double grams[] = {c.fatGrams, c.carbGrams, c.protGrams};
    const double calories[] = {c.fatCalories, c.carbCalories, c.protCalories};
    static constexpr const char* kNames[] = {"Fat", "Carb.", "Prot."};
    d.text("Percent:", {298, 262}, Sans(8), kBlack, Align::Right);
    d.text("Grams:", {298, 276}, Sans(8), kBlack, Align::Right);
    d.text("Calories:", {298, 290}, Sans(8), kBlack, Align::Right);
    for (int b = 0; b < 3; ++b) {
        const int left = 305 + 40 * b, centre = left + 17;
        // Heights are clamped to 0..120, so 40% gives 48 and any percent above 100 fills the whole
        // height.
        const int height = std::clamp(Round(percents[b] * 1.2), 0, 120);
        if (height > 0) {
            d.rectangle({left, 240 - height, left + 35, 240}, kBlue, kBlack);
        }
        d.text(kNames[b], {centre, 246}, Sans(8), kBlack, Align::Center);
        d.text(Whole(percents[b]) + "%", {centre, 262}, Sans(8), kBlack, Align::Center);
        d.text(Whole(grams[b]), {centre, 276}, Sans(8), kBlack, Align::Center);
        d.text(Whole(calories[b]), {centre, 290}, Sans(8), kBlack, Align::Center);
    }
    return d;
}

const std::array<ChartNutrient, 17>& ChartNutrients() {
    // Each row holds the display name, diary field, unit, group and an index into the allowance
    // values. Group 0, 1 or 2 picks the colour and the title. A title is printed each time the
    // group changes, so rows of the same group must stay together.
    static const std::array<ChartNutrient, 17> kChart = {{
        {"Vitamin A", "va", "iu", 0, 6},
        {"Vitamin D", "vd", "iu", 0, 7},
        {"Vitamin E", "ve", "iu", 0, 8},
        {"Vitamin C", "vc", "mg", 1, 9},
        {"Thiamin (B1)", "vb1", "mg", 1, 10},
        {"Riboflavin(B2)", "vb2", "mg", 1, 11},
        {"Niacin(B3)", "vb3", "mg", 1, 12},
        {"Pantothenic Acid", "vb5", "mg", 1, 18},
        {"Vitamin B6", "vb6", "mg", 1, 13},
        {"Folate(B9)", "vb8", "ug", 1, 14},
        {"Vitamin B12", "vb12", "ug", 1, 15},
        {"Calcium", "calc", "mg", 2, 0},
        {"Iron", "iron", "mg", 2, 1},
        {"Magnesium", "magn", "mg", 2, 2},
        {"Phosphorus", "phos", "mg", 2, 3},
        {"Zinc", "zinc", "mg", 2, 4},
        {"Selenium", "sele", "mcg", 2, 5},
    }};
    return kChart;
}

Drawing DrawVitaminChart(const VitaminDay& v) {
    static constexpr Colour kGroupColour[] = {kGreen, kBlue, kRed};
    static constexpr const char* kGroupTitle[] = {"---Fat Soluble Vitamins---", "---Water Soluble Vitamins---",
                                                  "---Minerals---"};
    Drawing d;
    d.background = kLightGrey;
    d.text(v.title, {100, 4}, Sans(14));
    d.text(v.dateText, {140, 29}, Sans(11));
    d.line({10, 87}, {310, 87}, kGrey);
    d.line({10, 162}, {310, 162}, kGrey);
    d.line({10, 50}, {310, 50}, kBlack);
    d.line({10, 125}, {310, 125}, kBlack);
    d.line({10, 50}, {10, 200}, kBlack);
    d.line({310, 50}, {310, 200}, kBlack);
    d.line({10, 200}, {310, 200}, kBlack);
    // The 100% mark is at y 125, 75 units above the base at 200, which is close to the 74.5 units
    // per 100% used for bar height.
    const std::pair<int, const char*> kMarks[] = {{50, "200%"}, {87, "150%"}, {125, "100%"}, {162, "50%"}};
    for (const auto& [y, text] : kMarks) {
        d.text(text, {316, y}, Sans(8), kBlack, Align::Left, VAlign::Middle);
    }

    d.rectangle({351, 4, 543, 309}, std::nullopt, kBlack);
    d.text("Daily Intake", {356, 7}, Font{"MS Sans Serif", 8, true});
    d.text("Today", {478, 7}, Sans(8), kBlack, Align::Right);
    d.text("RDA", {538, 7}, Sans(8), kBlack, Align::Right);

    int row = 22, group = -1;
    // row moves down 14 units per nutrient and 14 more before each new group title.
    for (int p = 1; p <= 17; ++p) {
        const ChartNutrient& n = ChartNutrients()[std::size_t(p - 1)];
        const Colour colour = kGroupColour[n.group];
        if (n.group != group) {
            group = n.group;
            d.text(kGroupTitle[group], {356, row}, Sans(8), colour);
            row += 14;
        }
        d.text(n.name, {358, row}, Sans(8), colour);
        const double intake = v.intake[std::size_t(p - 1)], allowance = v.allowance[std::size_t(p - 1)];
        const int left = VitaminBarLeft(p);
        UpwardText(d, n.name, {left + 5, 203}, 7, colour, Align::Right);
        // A nutrient with no allowance gets only its names, with no figures and no bar.
        if (allowance > 0) {
            const std::string today = intake > 10 ? Whole(intake) : diet::FormatWhole1(intake);
            d.text(today, {478, row}, Sans(8), kBlack, Align::Right);
            const std::string rda = allowance > 10 ? Whole(allowance) : diet::FormatWhole1(allowance);
            d.text(rda + " " + n.unit, {538, row}, Sans(8), kBlack, Align::Right);
            // Height is intake over allowance at 74.5 units per 100%, capped at 149, which is
            // about 200%. 30 mg out of 60 gives 37.
            const int height = std::min(149, Round(intake / allowance * 74.5));
            if (height > 0) {
                d.rectangle({left, 200 - height, left + 10, 200}, colour, kBlack);
            }
        }
        row += 14;
    }
    return d;
}

// Print keeps every coordinate. Texts switch to bold Arial, and unturned texts shrink by one point
// with 1 as the floor, so 8 becomes 7.
Drawing ForPrint(const Drawing& screen) {
    Drawing print = screen;
    print.background = kWhite;
    for (auto& item : print.items) {
        if (auto* t = std::get_if<Text>(&item)) {
            t->font.family = "Arial";
            t->font.bold = true;
            if (t->angle == 0) {
                t->font.size = std::max(1.0, t->font.size - 1);
            }
        }
    }
    return print;
}

}  // namespace zelko::reports
