/*
 * Tests that Drawing keeps items in the order they were added, and the lookups ItemsOf and
 * FindText.
 */
#include "reports/drawing.h"

#include <gtest/gtest.h>

namespace zelko::reports {
namespace {

TEST(Drawing, KeepsItemsInDrawingOrder) {
    Drawing d;
    d.rectangle({10, 20, 30, 40}, colours::kBlue, colours::kBlack);
    d.line({60, 20}, {60, 240}, colours::kBlack);
    // text returns a reference to the new item, so its angle can be set after adding.
    d.text("RDA", {61, 100}, Font{"MS Sans Serif", 9}, colours::kRed).angle = 90;
    d.marker(Marker::Shape::Circle, {70, 80}, 3, colours::kRed, colours::kRed);

    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<Rectangle>(d.items[0]));
    EXPECT_TRUE(std::holds_alternative<Marker>(d.items[3]));
    const auto lines = ItemsOf<Line>(d);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->a, (Point{60, 20}));

    const Text* rda = FindText(d, "RDA");
    ASSERT_NE(rda, nullptr);
    EXPECT_EQ(rda->angle, 90);
    EXPECT_EQ(rda->colour, colours::kRed);
    EXPECT_EQ(rda->font.size, 9);
    // FindText matches the text with case, so "rda" is not found.
    EXPECT_EQ(FindText(d, "rda"), nullptr);
}

}  // namespace
}  // namespace zelko::reports
