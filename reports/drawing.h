// A picture as a list of drawing primitives at given coordinates, in the order they are drawn.
// The graphs and the printed reports build pictures as such lists, so their tests read what is
// drawn and where; the windows replay a list onto a screen or print image (reports/ui).
//
// Coordinates are whole units of the picture. A replay at a scale multiplies every coordinate
// and every font size by it and rounds coordinates to whole pixels. Text is Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelko::reports {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 128, 0};
inline constexpr Colour kLime{0, 255, 0};
inline constexpr Colour kGrey{128, 128, 128};
inline constexpr Colour kLightGrey{192, 192, 192};
}  // namespace colours

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A box from (left, top) to (right, bottom); right and bottom lie outside it, as for a window
// rectangle, so its width is right - left.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// A line from a to b, both end points drawn, one device pixel wide unless width says more.
struct Line {
    Point a, b;
    Colour colour;
    int width = 1;
};

// Several joined lines.
struct Polyline {
    std::vector<Point> points;
    Colour colour;
};

// A rectangle filled and/or outlined; the outline lies on the box's inner edge.
struct Rectangle {
    Box box;
    std::optional<Colour> fill;
    std::optional<Colour> frame;
};

// A mark on a data point: a square of side 2 × size + 1 or a circle of radius size around at.
struct Marker {
    enum class Shape { Square, Circle };
    Shape shape = Shape::Square;
    Point at;
    int size = 3;
    Colour fill;
    Colour frame;
};

// One device pixel at the scaled point.
struct Pixel {
    Point at;
    Colour colour;
};

struct Font {
    std::string family = "MS Sans Serif";  // the windows' own sans serif font stands in for it
    double size = 8;                       // points at 96 dots per inch
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Center, Right };  // along the text's direction
enum class VAlign { Top, Middle, Bottom };  // across it

// A text anchored at a point: with Left the text starts there, with Right it ends there, with
// Center it is centred on it; with Top its top edge is at the point. angle turns the text
// counter-clockwise around the anchor (90: reading upward). A clip box cuts off what lies
// outside it.
struct Text {
    std::string text;
    Point at;
    Font font;
    Colour colour;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    int angle = 0;
    std::optional<Box> clip;
};

using Primitive = std::variant<Line, Polyline, Rectangle, Marker, Pixel, Text>;

struct Drawing {
    Colour background = colours::kWhite;
    std::vector<Primitive> items;

    void line(Point a, Point b, Colour colour, int width = 1);
    void polyline(std::vector<Point> points, Colour colour);
    void rectangle(Box box, std::optional<Colour> fill, std::optional<Colour> frame);
    void marker(Marker::Shape shape, Point at, int size, Colour fill, Colour frame);
    void pixel(Point at, Colour colour);
    Text& text(std::string text, Point at, Font font, Colour colour = colours::kBlack,
               Align align = Align::Left, VAlign valign = VAlign::Top);
};

// Every item of one kind, in drawing order: what tests and callers look for.
template <class T>
std::vector<const T*> ItemsOf(const Drawing& drawing) {
    std::vector<const T*> found;
    for (const auto& item : drawing.items) {
        if (const auto* p = std::get_if<T>(&item)) {
            found.push_back(p);
        }
    }
    return found;
}

// The first text item with exactly this text, or null.
const Text* FindText(const Drawing& drawing, const std::string& text);

}  // namespace zelko::reports
