/*
 * Turns memo text into lines and back: SplitMemoLines cuts at each line break and hands every
 * piece to addBroken, which splits pieces longer than kMemoLineLimit.
 */
#include "memo_lines.h"

namespace zelko::engine {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kSoftReturn = char(0x8D);

void addBroken(std::vector<std::string>& lines, std::string_view line) {
    while (line.size() > kMemoLineLimit) {
        std::size_t blank = line.substr(0, kMemoLineLimit).find_last_of(' ');
        // A piece of 300 characters whose last blank is at index 200 gives 201 characters, blank
        // included, then 99; a blank only at index 0 cuts at the limit.
        std::size_t cut = (blank == std::string_view::npos || blank == 0) ? kMemoLineLimit : blank + 1;
        lines.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
    }
    lines.emplace_back(line);
}

}  // namespace

std::vector<std::string> SplitMemoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != kCarriageReturn && c != kSoftReturn && c != kLineFeed) continue;
        addBroken(lines, text.substr(start, i - start));
        // Empty text gives no lines, while text made only of CR LF gives one empty line.
        if (c != kLineFeed && i + 1 < text.size() && text[i + 1] == kLineFeed) ++i;
        start = i + 1;
    }
    if (start < text.size()) addBroken(lines, text.substr(start));
    return lines;
}

std::string JoinMemoLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace zelko::engine
