/*
 * Implements the page grid and the drawing primitives on top of each page's Drawing. Each
 * primitive adds one item in the report font. The clipped and rotated variants change the item
 * after it is added. ReportPages stores the pictures row by row, three per down-page.
 */
#include "reports/report_pages.h"

#include <stdexcept>
#include <utility>

namespace zelko::reports {

Font ReportFont(double size) {
    return Font{"Arial", size, true, false};
}

void ReportPage::text(int x, int y, double size, std::string text) {
    m_drawing.text(std::move(text), {x, y}, ReportFont(size));
}

void ReportPage::rightText(int x, int y, double size, std::string text) {
    m_drawing.text(std::move(text), {x, y}, ReportFont(size), colours::kBlack, Align::Right);
}

void ReportPage::clippedText(int x, int y, double size, int right, int bottom, std::string text) {
    m_drawing.text(std::move(text), {x, y}, ReportFont(size)).clip = Box{x, y, right, bottom};
}

void ReportPage::rotatedText(int x, int y, double size, std::string text, int angle) {
    m_drawing.text(std::move(text), {x, y}, ReportFont(size)).angle = angle;
}

void ReportPage::line(int x1, int y1, int x2, int y2) {
    m_drawing.line({x1, y1}, {x2, y2}, colours::kBlack);
}

void ReportPage::box(int x1, int y1, int x2, int y2, Colour colour) {
    m_drawing.rectangle({x1, y1, x2, y2}, colour, colour);
}

ReportPage& ReportPages::at(int down, int across) {
    if (down < 0 || across < 0 || across >= kAcrossParts) throw std::out_of_range("report page");
    while (down >= downPages()) m_pages.resize(m_pages.size() + kAcrossParts);
    return m_pages[std::size_t(down * kAcrossParts + across)];
}

const ReportPage& ReportPages::at(int down, int across) const {
    // The const at() never grows the grid and throws for a down-page not yet made.
    if (down < 0 || down >= downPages() || across < 0 || across >= kAcrossParts)
        throw std::out_of_range("report page");
    return m_pages[std::size_t(down * kAcrossParts + across)];
}

std::vector<const ReportPage*> ReportPages::printed() const {
    std::vector<const ReportPage*> out;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (i == 0 || m_pages[i].used()) out.push_back(&m_pages[i]);
    return out;
}

}  // namespace zelko::reports
