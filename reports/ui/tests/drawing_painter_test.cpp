/*
 * Renders small drawings with Render and checks chosen pixels at scale 1 and at the printing scale
 * 3.75. This covers rounding, exclusive right and bottom edges, one-pixel lines and marker
 * extents. Text placement is judged by Inked's bounding box of non-white pixels, within a few
 * pixels' tolerance. Font conversion is checked on QtFontOf's result directly. Where no background
 * is set, unpainted pixels are expected to be white.
 */
#include "reports/ui/drawing_painter.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "gui/testing/test_application.h"

namespace zelko::reports::ui {
namespace {

class DrawingPainter : public ::testing::Test {
  protected:
    void SetUp() override { gui::testing::TestApplication(); }
};

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

const QColor kBlue(0, 0, 255), kBlack(0, 0, 0), kGreyBack(192, 192, 192), kRed(255, 0, 0);

TEST_F(DrawingPainter, RectangleFillsItsBoxAndFramesItsInnerEdgeAtEveryScale) {
    Drawing d;
    d.background = colours::kLightGrey;
    // The box runs from left 10, top 20 to right 20, bottom 40, filled blue and framed black.
    d.rectangle({10, 20, 20, 40}, colours::kBlue, colours::kBlack);

    const QImage one = Render(d, {50, 50}, 1.0);
    EXPECT_EQ(At(one, 10, 20), kBlack);
    EXPECT_EQ(At(one, 19, 39), kBlack);
    EXPECT_EQ(At(one, 15, 30), kBlue);
    EXPECT_EQ(At(one, 20, 30), kGreyBack);  // right lies outside
    EXPECT_EQ(At(one, 15, 40), kGreyBack);

    // At 3.75 the box runs from round(37.5) = 38 to round(75) = 75, exclusive.
    const QImage print = Render(d, {200, 200}, 3.75);
    EXPECT_EQ(At(print, 38, 75), kBlack);
    // 20 × 3.75 = 75 and 40 × 3.75 = 150, so the last inked pixels are 74 and 149.
    EXPECT_EQ(At(print, 74, 149), kBlack);
    EXPECT_EQ(At(print, 56, 110), kBlue);
    EXPECT_EQ(At(print, 75, 110), kGreyBack);
    // 37 lies just left of the rounded left edge, 38.
    EXPECT_EQ(At(print, 37, 110), kGreyBack);
}

TEST_F(DrawingPainter, LinesIncludeBothEndsAndScaleToRoundedPixels) {
    Drawing d;
    // The line goes from (60, 20) to (60, 240). Both end pixels are inked, and 241 is not.
    d.line({60, 20}, {60, 240}, colours::kBlack);
    d.polyline({{100, 100}, {110, 100}, {110, 120}}, colours::kRed);
    d.pixel({5, 5}, colours::kBlue);

    const QImage one = Render(d, {300, 300}, 1.0);
    EXPECT_EQ(At(one, 60, 20), kBlack);
    EXPECT_EQ(At(one, 60, 240), kBlack);
    EXPECT_EQ(At(one, 60, 241), Qt::white);
    EXPECT_EQ(At(one, 105, 100), kRed);
    EXPECT_EQ(At(one, 110, 115), kRed);
    EXPECT_EQ(At(one, 5, 5), kBlue);

    const QImage print = Render(d, {1000, 1000}, 3.75);
    // At 3.75, x 60 becomes 225, and y 20 and 240 become 75 and 900.
    EXPECT_EQ(At(print, 225, 75), kBlack);
    EXPECT_EQ(At(print, 225, 900), kBlack);
    EXPECT_EQ(At(print, 226, 500), Qt::white);  // one pixel wide at any scale
    EXPECT_EQ(At(print, 19, 19), kBlue);        // round(18.75)
}

TEST_F(DrawingPainter, MarkersCoverTheirSizeAroundThePoint) {
    Drawing d;
    // Size 3 around (20, 20) inks 17 to 23. The circle of the same size leaves its box's corners
    // white.
    d.marker(Marker::Shape::Square, {20, 20}, 3, colours::kBlue, colours::kBlue);
    d.marker(Marker::Shape::Circle, {50, 20}, 3, colours::kRed, colours::kRed);
    const QImage image = Render(d, {80, 40}, 1.0);
    EXPECT_EQ(At(image, 17, 17), kBlue);
    EXPECT_EQ(At(image, 23, 23), kBlue);
    EXPECT_EQ(At(image, 24, 20), Qt::white);
    EXPECT_EQ(At(image, 50, 20), kRed);
    EXPECT_EQ(At(image, 47, 17), Qt::white);  // a circle leaves the corners
}

// The bounding box of the pixels that are not the background.
QRect Inked(const QImage& image) {
    // The union of 1 × 1 boxes stays empty when nothing is inked.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != Qt::white) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST_F(DrawingPainter, TextIsPlacedByItsAnchorAlignmentAndAngle) {
    const Font font{"MS Sans Serif", 10, true};
    struct Case {
        const char* name;
        Align align;
        int angle;
        bool (*placed)(const QRect&);
    };
    // Each case pairs an alignment and angle with a test on the inked box. The ranges leave a few
    // pixels for the glyphs' own spacing.
    const Case cases[] = {
        {"left starts at the anchor", Align::Left, 0,
         [](const QRect& r) { return r.left() >= 100 && r.left() <= 103 && r.top() >= 100; }},
        {"right ends at the anchor", Align::Right, 0,
         [](const QRect& r) { return r.right() <= 100 && r.right() >= 95 && r.top() >= 100; }},
        {"centre straddles the anchor", Align::Center, 0,
         [](const QRect& r) { return r.left() < 100 && r.right() > 100; }},
        {"upward text ending at the anchor lies below it", Align::Right, 90,
         [](const QRect& r) { return r.top() >= 98 && r.height() > r.width() && r.left() >= 100; }},
    };
    for (const auto& c : cases) {
        Drawing d;
        // text returns the new item, so the angle is set on it in place.
        d.text("12/31/2024", {100, 100}, font, colours::kBlack, c.align).angle = c.angle;
        const QRect inked = Inked(Render(d, {300, 300}, 1.0));
        EXPECT_TRUE(c.placed(inked)) << c.name << ": " << inked.x() << "," << inked.y() << " "
                                     << inked.width() << "x" << inked.height();
    }
}

TEST_F(DrawingPainter, ClipBoxCutsTheText) {
    Drawing d;
    // The clip box's right edge, 40, lies outside, so no ink may pass x 39.
    d.text("A long description of a food", {10, 10}, Font{"Arial", 10}).clip = Box{10, 10, 40, 40};
    const QRect inked = Inked(Render(d, {300, 60}, 1.0));
    EXPECT_FALSE(inked.isEmpty());
    EXPECT_LE(inked.right(), 39);
}

TEST_F(DrawingPainter, FontSizesArePointsAtNinetySixDotsPerInchTimesTheScale) {
    // 9 points × 96 / 72 = 12 pixels, and 8 × 4/3 × 3.75 = 40.
    EXPECT_EQ(QtFontOf(Font{"Arial", 9}, 1.0).pixelSize(), 12);
    EXPECT_EQ(QtFontOf(Font{"Arial", 8, true}, 3.75).pixelSize(), 40);
    EXPECT_TRUE(QtFontOf(Font{"Arial", 8, true}, 1.0).bold());
    // A default Font gets the application's own font family.
    EXPECT_EQ(QtFontOf(Font{}, 1.0).family(), QApplication::font().family());
}

}  // namespace
}  // namespace zelko::reports::ui
