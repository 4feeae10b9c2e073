/*
 * Appends primitives to a Drawing's item list in call order, which is also drawing order, and
 * searches that list for a text. The text method returns a reference into the vector so callers
 * can set angle or clip afterwards. That reference can be invalidated by the next append, since
 * emplace_back may reallocate.
 */
#include "reports/drawing.h"

#include <utility>

namespace zelko::reports {

void Drawing::line(Point a, Point b, Colour colour, int width) {
    items.emplace_back(Line{a, b, colour, width});
}

void Drawing::polyline(std::vector<Point> points, Colour colour) {
    items.emplace_back(Polyline{std::move(points), colour});
}

void Drawing::rectangle(Box box, std::optional<Colour> fill, std::optional<Colour> frame) {
    items.emplace_back(Rectangle{box, fill, frame});
}

void Drawing::marker(Marker::Shape shape, Point at, int size, Colour fill, Colour frame) {
    items.emplace_back(Marker{shape, at, size, fill, frame});
}

void Drawing::pixel(Point at, Colour colour) {
    items.emplace_back(Pixel{at, colour});
}

Text& Drawing::text(std::string text, Point at, Font font, Colour colour, Align align, VAlign valign) {
    items.emplace_back(Text{std::move(text), at, std::move(font), colour, align, valign, 0, std::nullopt});
    return std::get<Text>(items.back());
}

const Text* FindText(const Drawing& drawing, const std::string& text) {
    // This is a linear search in drawing order, so when texts repeat the earliest one is returned.
    for (const auto* t : ItemsOf<Text>(drawing)) {
        if (t->text == text) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace zelko::reports
