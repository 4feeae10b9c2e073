// A memo's text as lines, the form in which line lists and the expression language see memos.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko::engine {

// Longest line handed out; a longer one is broken.
constexpr std::size_t kMemoLineLimit = 254;

// Splits at carriage returns (a line feed right after one belongs to it), at the soft return
// 0x8D (likewise) and at lone line feeds. A line over the limit is broken after its last blank
// within the limit, or at the limit when it has none, so that joining the pieces gives the
// line back. A text that ends with a line break has no empty last line.
std::vector<std::string> SplitMemoLines(std::string_view text);

// The lines separated by carriage return and line feed, none after the last.
std::string JoinMemoLines(const std::vector<std::string>& lines);

}  // namespace zelko::engine
