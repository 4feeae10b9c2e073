// Breaking a text into lines that fit a width, for the printed reports' comments, descriptions
// and directions. Widths come from a measure the caller gives: the windows measure with the
// print font, the logic's tests with a fixed-width stand-in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko::reports {

// The width of a text in the report's units (three pixels) at a font size in points, bold Arial.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int width(std::string_view text, double size) const = 0;
};

// Every character as wide as size × perPoint units: a stand-in for tests and the command line.
class FixedWidthMeasure final : public TextMeasure {
  public:
    explicit FixedWidthMeasure(double perPoint = 0.6) : m_perPoint(perPoint) {}
    int width(std::string_view text, double size) const override;

  private:
    double m_perPoint;
};

// Lines are 14 units (42 pixels) apart.
inline constexpr int kWrapLineStep = 14;

struct WrappedLine {
    std::string text;        // as drawn (a break's blank stays at its end)
    int y = 0;               // its top
    bool endsWithCr = false;  // a carriage return ended it (the return is not drawn)
};

struct Wrapped {
    std::vector<WrappedLine> lines;
    std::string rest;  // what did not fit above the bottom limit, line feeds removed
};

// Breaks text into lines from the top y: a line holds what fits between x and rightLimit less
// one "W", broken at the last blank among the 20 characters before the break (else right at the
// break); a carriage return starts a new line and line feeds are ignored. A line is only laid
// out while its top is not below bottomLimit; the rest comes back. A line
// always takes at least one character, however narrow the room, so the text always ends.
// Invariant: every line's text (and its carriage return) followed by rest is text less its LFs.
Wrapped WrapText(std::string_view text, int x, int y, double size, int bottomLimit, int rightLimit,
                 const TextMeasure& measure);

}  // namespace zelko::reports
