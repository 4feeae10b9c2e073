// Wrapped text on any bytes and any room: it ends, every line stays within the bottom limit, and
// the lines (with their carriage returns) followed by the rest are the input less its line feeds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/wrap_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int right = int(data[0]) * 3 - 40;  // also left of x and narrower than one character
    const int bottom = int(data[1]) * 4;
    const double perPoint = 0.1 + data[2] / 64.0;
    const double fontSize = 1 + data[3] % 16;
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    const zelko::reports::FixedWidthMeasure measure(perPoint);
    const auto wrapped = zelko::reports::WrapText(text, 10, 30, fontSize, bottom, right, measure);
    std::string joined;
    for (const auto& line : wrapped.lines) {
        if (line.y > bottom) std::abort();
        joined += line.text;
        if (line.endsWithCr) joined += '\r';
    }
    joined += wrapped.rest;
    std::string expected;
    for (char c : text)
        if (c != '\n') expected += c;
    if (joined != expected) std::abort();
    return 0;
}
