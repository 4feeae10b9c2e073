// Keys of a tag made from the current record (the key maker of its type), from a search text
// (Find, FindExact), and shown as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mdx_tag.h"

namespace zelko::engine {
struct TWorkArea;
}

namespace zelko::engine::mdx {

// The key of the current record of the current work area: C the key text (converted to OEM
// for an OEM table), N the packed decimal with the expression's decimals, D the day number.
// A C text of another length than the tag's reports 266 with the operation's context and
// gives false.
bool MakeKey(const TWorkArea& area, const TIndexFile& index, TOpenTag& tag, std::uint8_t* out,
             std::string_view operation);

// Whether the current record passes the tag's FOR condition (true without one).
bool PassesFor(TOpenTag& tag);

// A search key: the bytes to position on and how many of them decide equality (the text's own
// length for a Find on a C tag with a shorter text, else the key length).
struct SearchKey {
    std::array<std::uint8_t, kMaxKeyLength> bytes{};
    int compareLength = 0;
};
SearchKey MakeSearchKey(const TWorkArea& area, const TOpenTag& tag, std::string_view text, bool exact);

// A key as text: C the text (back in ANSI for an OEM table), N the number in the expression's
// width and decimals, D the date text of the current format.
std::string KeyText(const TWorkArea& area, const TOpenTag& tag, const std::uint8_t* key);

// "Incorrect key length: Must be 1 to 100." with the expected length, the key and the context.
std::string KeyLengthMessage(int expected, std::string_view key, std::string_view context);

}  // namespace zelko::engine::mdx
