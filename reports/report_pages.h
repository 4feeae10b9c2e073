// The pages of a printed report: a grid of page pictures, down-pages by three across-parts, in
// units of three pixels (716 × 826 units on a 2148 × 2478 pixel page picture), and the few
// drawing primitives every report uses (bold Arial text, plain lines, filled boxes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/drawing.h"

namespace zelko::reports {

inline constexpr int kUnitPixels = 3;
inline constexpr int kPageUnitsWide = 716;
inline constexpr int kPageUnitsHigh = 826;
inline constexpr int kPagePixelsWide = kPageUnitsWide * kUnitPixels;  // 2148
inline constexpr int kPagePixelsHigh = kPageUnitsHigh * kUnitPixels;  // 2478
inline constexpr int kAcrossParts = 3;

// The report font: bold Arial at a size in points.
Font ReportFont(double size);

// One page picture and the primitives drawn on it.
class ReportPage {
  public:
    void text(int x, int y, double size, std::string text);
    void rightText(int x, int y, double size, std::string text);
    // Drawn at (x, y), cut off outside the box from there to (right, bottom).
    void clippedText(int x, int y, double size, int right, int bottom, std::string text);
    // Turned 45° counter-clockwise around its top-left corner.
    // Text slanted by angle degrees (counter-clockwise; negative slants downwards).
    void rotatedText(int x, int y, double size, std::string text, int angle = 45);
    void line(int x1, int y1, int x2, int y2);
    void box(int x1, int y1, int x2, int y2, Colour colour);

    const Drawing& drawing() const { return m_drawing; }
    bool used() const { return !m_drawing.items.empty(); }

  private:
    Drawing m_drawing;
};

// The grid of page pictures. Down-pages are added as they are asked for; a picture counts only
// when something was drawn on it, except the first, which is always printed.
class ReportPages {
  public:
    ReportPages() : m_pages(kAcrossParts) {}

    // The picture of down-page down (from 0) and across-part across (0-2).
    ReportPage& at(int down, int across = 0);
    const ReportPage& at(int down, int across = 0) const;
    int downPages() const { return int(m_pages.size()) / kAcrossParts; }

    // The pictures to print, down-page by down-page, each down-page's parts left to right.
    std::vector<const ReportPage*> printed() const;

  private:
    std::vector<ReportPage> m_pages;
};

// The graph window's picture as its print copy holds it: the graph's own drawing list, of which
// the box from (0, 0) to (width, height) is shown, 3.75 times as large, in a 2148 × 1230 pixel
// picture at the top of the page (716 × 410 units), where the page picture would be.
struct GraphPicture {
    Drawing drawing;
    int width = 0;
    int height = 0;
};
inline constexpr double kGraphScale = 3.75;
inline constexpr int kGraphPixelsWide = 2148;
inline constexpr int kGraphPixelsHigh = 1230;

// A report as the output places it: the heading (person's name, title, date text), and either
// the page pictures or, for the graph picture, one picture of the graph at the top of the page.
struct Report {
    std::string name;
    std::string title;
    std::string dateText;
    bool largeTitle = false;  // the recipe's title is a point larger and has no picture beside it
    ReportPages pages;
    std::optional<GraphPicture> graph;  // set for the graph picture, which has no page pictures
};

}  // namespace zelko::reports
