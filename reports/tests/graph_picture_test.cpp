/*
 * Tests the drawing of detail graphs, the calorie summary, the vitamin chart and the print copy.
 * Each test builds its input, draws it into a Drawing, and checks the primitive list with ItemsOf,
 * FindText and the local HasLine helper. Days fixes every range to end on 15 March 2026, so no
 * result depends on today. The expected coordinates follow the plot frame: black lines at x 60 and
 * 480, y 20 and 240, and grey grid lines from x 61 to 479 inside it.
 */
#include "reports/graph_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zelko::reports {
namespace {

using namespace std::chrono;
using namespace colours;

// Returns n days inclusive ending 15 March 2026: first is last minus n − 1 days, so Days(1) is
// that single day and Days(3) runs from 13 to 15 March.
DayRange Days(int n) {
    const Date last{year(2026), month(3), day(15)};
    return {AddDays(last, -(n - 1)), last};
}

// Builds a series with bars off and the given colour. It shares its name with the drawing
// primitive, so code in this namespace must write reports::Line to mean the primitive.
Series Line(std::string name, std::vector<double> values, Colour colour = kBlue) {
    return Series{std::move(name), false, colour, std::move(values), 0};
}

// True when any Line primitive has exactly these endpoints, in this order, and this colour; the
// same line with its ends swapped does not match.
bool HasLine(const Drawing& d, Point a, Point b, Colour colour) {
    return std::any_of(d.items.begin(), d.items.end(), [&](const Primitive& p) {
        const auto* l = std::get_if<reports::Line>(&p);
        return l && l->a == a && l->b == b && l->colour == colour;
    });
}

TEST(DetailGraph, FrameAxisAndSeriesStayInsideThePlot) {
    // Even day counts draw bars (rectangles) and odd ones draw markers, so both kinds are checked.
    // Every value is nonzero, so each day yields exactly one of the two.
    for (int days : {30, 62, 91, 365, 1830}) {
        DetailGraph g{Days(days), Line("Calories", std::vector<double>(std::size_t(days), 2350))};
        g.primary.bars = days % 2 == 0;
        const Drawing d = DrawDetailGraph(g);
        EXPECT_TRUE(HasLine(d, {60, 20}, {60, 240}, kBlack));
        EXPECT_TRUE(HasLine(d, {480, 20}, {480, 240}, kBlack));
        EXPECT_TRUE(HasLine(d, {60, 240}, {480, 240}, kBlack));
        for (const auto* m : ItemsOf<Marker>(d)) {
            EXPECT_GE(m->at.x, kPlotLeft) << days;
            EXPECT_LE(m->at.x, kPlotRight) << days;
        }
        for (const auto* r : ItemsOf<Rectangle>(d)) {
            // Rectangles may overhang the plot edges by one pixel on each side, unlike markers.
            EXPECT_GE(r->box.left, kPlotLeft - 1) << days;
            EXPECT_LE(r->box.right, kPlotRight + 1) << days;
        }
        EXPECT_EQ(int(ItemsOf<Marker>(d).size() + ItemsOf<Rectangle>(d).size()), days);
    }
}

TEST(DetailGraph, AxisOfCaloriesReachesTheNiceTop) {
    // A maximum of 2350 falls in the 500 step band, so the axis tops out at 2500, and no 3000
    // label is drawn.
    const Drawing d = DrawDetailGraph({Days(3), Line("Calories", {2350, 1000, 0})});
    ASSERT_NE(FindText(d, "2500"), nullptr);
    EXPECT_EQ(FindText(d, "3000"), nullptr);
    const Text* top = FindText(d, "2500");
    EXPECT_EQ(top->at, (Point{55, 240 - 5 * 44}));  // five steps of round(219 / 5)
    // Grid lines run one pixel inside the frame on each side, at each step above the bottom; the
    // axis itself at y 240 gets no grey line.
    EXPECT_TRUE(HasLine(d, {61, 240 - 44}, {479, 240 - 44}, kGrey));  // grid but not at 0
    EXPECT_FALSE(HasLine(d, {61, 240}, {479, 240}, kGrey));
    // The day of 0 is not drawn and no line reaches it.
    EXPECT_EQ(ItemsOf<Marker>(d).size(), 2u);
    // With the zero last, days 1 and 2 are joined by one segment. With the zero in the middle,
    // neither neighbour is joined across it, so that drawing has exactly one line fewer.
    EXPECT_EQ(ItemsOf<reports::Line>(d).size(), ItemsOf<reports::Line>(DrawDetailGraph({Days(3), Line("Calories", {2350, 0, 1000})})).size() + 1);
}

TEST(DetailGraph, PercentSeriesRunTo98AndWeightStartsBelowItsLowest) {
    // A percent series gets the fixed maximum 98 whatever its values, and span 98 falls in the 20
    // step band.
    const Drawing percent = DrawDetailGraph({Days(2), Line("Fat %", {30, 35})});
    EXPECT_NE(FindText(percent, "100"), nullptr);  // 98 → step 20, top 100
    // Weight starts at 174, at least 10 below its maximum of 184. The span of 10 gives step 2, so
    // labels run 174, 176 and so on.
    const Drawing weight = DrawDetailGraph({Days(2), Line("Weight", {180, 184})});
    EXPECT_NE(FindText(weight, "174"), nullptr);
    EXPECT_NE(FindText(weight, "176"), nullptr);  // step 2 from the lower bound
}

TEST(DetailGraph, AllowanceLineOnlyInsideThePlot) {
    Series vc = Line("Vitamin C", {50, 60});
    vc.allowance = 75;  // scale: span 60 → step 10, top 70: 75 is above the plot
    EXPECT_EQ(FindText(DrawDetailGraph({Days(2), vc}), "RDA"), nullptr);
    vc.allowance = 40;
    const Drawing d = DrawDetailGraph({Days(2), vc});
    const Text* rda = FindText(d, "RDA");
    ASSERT_NE(rda, nullptr);
    // The RDA label takes the series colour, which is the default blue here.
    EXPECT_EQ(rda->colour, kBlue);
    // 40 of a top of 70 over 219 pixels is 125.14, which rounds to 125, so the line lies at y 114.
    const int y = 239 - int(std::nearbyint(40 * 219.0 / 70));
    EXPECT_TRUE(HasLine(d, {61, y}, {479, y}, kBlue));
}

TEST(DetailGraph, SecondaryIsDrawnFirstOnItsOwnOrASharedScale) {
    // Calories and Exercise Calories share a maximum, so both scales use 3000, which lies in the
    // 500 band and tops at 3500.
    DetailGraph g{Days(2), Line("Calories", {2000, 1000}), true, Line("Exercise Calories", {300, 3000}, kRed)};
    const Drawing d = DrawDetailGraph(g);
    const auto markers = ItemsOf<Marker>(d);
    // The secondary's two markers come first (circles), then the primary's (squares). markers[1]
    // is the secondary's 3000: round(3000 × 219 / 3500) = 188.
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_EQ(markers[0]->shape, Marker::Shape::Circle);
    EXPECT_EQ(markers[2]->shape, Marker::Shape::Square);
    // Shared maximum 3000: both axes run to 3500, so equal values stand at equal heights.
    EXPECT_EQ(markers[1]->at.y, 239 - 188);
    int tops = 0;
    for (const auto* t : ItemsOf<Text>(d)) tops += t->text == "3500";
    EXPECT_EQ(tops, 2);
    // Weight does not share a maximum with Calories, so it keeps its own scale from 174. Its
    // labels sit on the right axis and are left-aligned.
    g.secondary = Line("Weight", {180, 184}, kRed);
    EXPECT_EQ(FindText(DrawDetailGraph(g), "174")->align, Align::Left);  // the right axis
}

TEST(DetailGraph, DateLabelsEveryKthDay) {
    // 400 days gives a label interval of 30, so 14 rotated labels sit at y 247 below the axis; the
    // first one is the first day.
    const Drawing d = DrawDetailGraph({Days(400), Line("Calories", std::vector<double>(400, 100))});
    int labels = 0;
    for (const auto* t : ItemsOf<Text>(d)) labels += t->angle == 90 && t->at.y == 247;
    EXPECT_EQ(labels, (400 + 29) / 30);
    EXPECT_NE(FindText(d, ShortDate(Days(400).first)), nullptr);
}

// The outcome is calories minus metabolism plus exercise (1800). A surplus is red, while an even
// balance and a loss are blue.
TEST(CalorieSummary, EnergyBalanceOutcomes) {
    struct Case {
        double metabolism, exercise, calories;
        const char* text;
        Colour colour;
    } cases[] = {
        {1500, 300, 2000, "gained 200 calories", kRed},
        {1500, 300, 1800, "energy balance: even", kBlue},
        {1500, 300, 1000, "lost 800 calories", kBlue},
    };
    for (const auto& c : cases) {
        const Drawing d = DrawCalorieSummary({"Calorie Summary", "3/15/2026", c.metabolism, c.exercise, c.calories});
        const Text* t = FindText(d, c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->colour, c.colour);
        EXPECT_NE(FindText(d, "1800"), nullptr);  // the used sum
    }
    // Nothing used: no outcome at all.
    const Drawing none = DrawCalorieSummary({"Calorie Summary", "3/15/2026", 0, 0, 500});
    EXPECT_EQ(FindText(none, "gained 500 calories"), nullptr);
    EXPECT_NE(FindText(none, "Energy Balance:"), nullptr);
}

TEST(CalorieSummary, ExerciseIsALimeBarAboveTheGreenMetabolism) {
    const Drawing d = DrawCalorieSummary({"Calorie Summary", "3/15/2026", 1500, 300, 2000});
    const auto bars = ItemsOf<Rectangle>(d);
    const auto green = std::find_if(bars.begin(), bars.end(), [](auto* r) { return r->fill == kGreen; });
    const auto lime = std::find_if(bars.begin(), bars.end(), [](auto* r) { return r->fill == kLime; });
    ASSERT_NE(green, bars.end());
    ASSERT_NE(lime, bars.end());
    // The exercise bar is stacked directly on top of the metabolism bar, whose left edge is at x
    // 84.
    EXPECT_EQ((*lime)->box.bottom, (*green)->box.top);
    EXPECT_EQ((*green)->box.left, 84);
}

TEST(VitaminChart, BarsAtFullClippedAndAbsent) {
    VitaminDay v{"Vitamins / Minerals", "3/15/2026"};
    // With every allowance at 100, intake equals percent. barAt finds a bar by its left edge, so
    // position p is one-based: intake[3] is bar 4.
    v.allowance.fill(100);
    v.intake[0] = 100;   // Vitamin A at 100 %
    v.intake[3] = 500;   // Vitamin C at 500 %: stops at 200 %
    v.allowance[5] = 0;  // Riboflavin without an allowance
    v.intake[5] = 50;
    const Drawing d = DrawVitaminChart(v);
    const auto bars = ItemsOf<Rectangle>(d);
    const auto barAt = [&](int p) -> const Rectangle* {
        for (auto* r : bars) if (r->box.left == VitaminBarLeft(p)) return r;
        return nullptr;
    };
    ASSERT_NE(barAt(1), nullptr);
    EXPECT_EQ(barAt(1)->box.top, 200 - 74);  // 74.5 rounds to even
    EXPECT_EQ(barAt(1)->fill, kGreen);
    EXPECT_EQ(barAt(1)->box.right - barAt(1)->box.left, 10);
    ASSERT_NE(barAt(4), nullptr);
    // The 500 % bar is clipped at the 200 % height, with its top at 51, and drawn blue, while the
    // 100 % bar is green.
    EXPECT_EQ(barAt(4)->box.top, 51);
    EXPECT_EQ(barAt(4)->fill, kBlue);
    // No bar is drawn where the allowance is zero, nor where the intake is zero.
    EXPECT_EQ(barAt(6), nullptr);
    EXPECT_EQ(barAt(2), nullptr);  // no intake
    EXPECT_EQ(VitaminBarLeft(1), 21);
    EXPECT_NE(FindText(d, "100 iu"), nullptr);
}

TEST(PrintCopy, UsesBoldArialOnWhite) {
    Drawing screen;
    screen.background = kLightGrey;
    // Two texts: one in a non-Arial font and one already bold Arial, rotated.
    screen.text("Level", {1, 1}, Font{"MS Sans Serif", 8});
    screen.text("Up", {1, 1}, Font{"Arial", 8, true}).angle = 90;
    const Drawing print = ForPrint(screen);
    EXPECT_EQ(print.background, kWhite);
    // The MS Sans Serif text becomes bold Arial 7, while the bold Arial 8 text keeps its font
    // unchanged.
    EXPECT_EQ(FindText(print, "Level")->font, (Font{"Arial", 7, true}));
    EXPECT_EQ(FindText(print, "Up")->font, (Font{"Arial", 8, true}));
}

}  // namespace
}  // namespace zelko::reports
