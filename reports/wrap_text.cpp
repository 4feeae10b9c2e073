/*
 * Lays out report text as lines that fit a width. WrapText drops every line feed, then works
 * through each paragraph up to the next carriage return. For each line it finds the longest prefix
 * that fits using FittingLength's bisection on the caller's measure, and moves the break back to a
 * blank where it can. It then steps y by kWrapLineStep until the text runs out or y passes
 * bottomLimit.
 */
#include "reports/wrap_text.h"

#include <cmath>

namespace zelko::reports {

int FixedWidthMeasure::width(std::string_view text, double size) const {
    // Width grows with the character count: 5 characters at size 10 with perPoint 0.6 give
    // lround(30.0) = 30.
    return int(std::lround(double(text.size()) * size * m_perPoint));
}

namespace {

constexpr std::size_t kBlankLookBack = 20;

// How many characters of line (no CR in it) fit into room; at least one.
std::size_t FittingLength(std::string_view line, int room, double size, const TextMeasure& measure) {
    // The widths grow with the length: find the longest prefix that fits by bisection.
    std::size_t low = 1, high = line.size();
    // A paragraph that fits whole skips the bisection.
    if (measure.width(line, size) <= room) return line.size();
    while (low < high) {
        // mid rounds up so that low = mid always moves the search on. With 3 units per character,
        // 10 characters and room 14, the tries are mid 6 (18, too wide), 3 (9), 4 (12) and 5 (15,
        // too wide), so the result is 4. low starts at 1, so one character is taken even when it
        // does not fit.
        const std::size_t mid = (low + high + 1) / 2;
        if (measure.width(line.substr(0, mid), size) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

}  // namespace

Wrapped WrapText(std::string_view text, int x, int y, double size, int bottomLimit, int rightLimit,
                 const TextMeasure& measure) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\n') clean.push_back(c);

    Wrapped out;
    // One "W" width is kept back from the right limit as a margin.
    const int room = rightLimit - measure.width("W", size) - x;
    std::string_view rest(clean);
    while (!rest.empty()) {
        // A line is placed only while its top y is at or above bottomLimit; whatever is left goes
        // to rest.
        if (y > bottomLimit) break;
        const std::size_t cr = rest.find('\r');
        const std::string_view paragraph = rest.substr(0, cr);
        // A carriage return right at the front gives an empty paragraph. take stays 0, so the else
        // branch emits an empty line and consumes the return.
        std::size_t take = paragraph.empty() ? 0 : FittingLength(paragraph, room, size, measure);
        WrappedLine line;
        line.y = y;
        if (take < paragraph.size()) {
            // Break after the last blank among the 20 characters before the break point.
            const std::size_t from = take > kBlankLookBack ? take - kBlankLookBack : 0;
            for (std::size_t i = take; i > from; --i) {
                // Taking i keeps the blank at the end of this line. A blank at index 0 is skipped,
                // so a break never leaves a line holding only that blank.
                if (paragraph[i - 1] == ' ' && i - 1 > 0) {
                    take = i;
                    break;
                }
            }
            line.text = std::string(paragraph.substr(0, take));
            rest.remove_prefix(take);
        } else {
            line.text = std::string(paragraph);
            rest.remove_prefix(paragraph.size());
            // Only a paragraph that a carriage return ends gets the flag. The last paragraph of
            // the text keeps it false.
            if (!rest.empty() && rest.front() == '\r') {
                line.endsWithCr = true;
                rest.remove_prefix(1);
            }
        }
        out.lines.push_back(std::move(line));
        y += kWrapLineStep;
    }
    // rest is copied because it views the local clean string.
    out.rest = std::string(rest);
    return out;
}

}  // namespace zelko::reports
