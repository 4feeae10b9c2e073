// A cache of index nodes by page: a fixed number of 1024-byte slots, any page in any slot
// (found through an open-addressing table), the slot to reuse chosen by the clock algorithm
// (a slot used since the hand last passed gets one more round).
#pragma once

#include <cstdint>
#include <vector>

namespace zelko::engine::mdx {

class NodeCache {
public:
    // Drops everything and makes room for `slots` nodes.
    void reset(std::uint32_t slots);
    std::uint32_t capacity() const { return std::uint32_t(m_pages.size()); }

    // The cached node of the page, or nullptr; marks it used.
    std::uint8_t* find(std::uint32_t page);
    // A slot for the page: its own, or a free or reused one now holding the page (contents
    // to be filled by the caller). Earlier pointers into the cache may then be stale.
    std::uint8_t* claim(std::uint32_t page);
    void forget(std::uint32_t page);
    // Forgets every page, keeping the room.
    void clear();

private:
    std::size_t home(std::uint32_t page) const { return (std::size_t(page >> 1) * 0x9E3779B97F4A7C15ull >> 20) & m_mask; }
    // Position in the lookup table of the page, or of the empty place where it would go.
    std::size_t probe(std::uint32_t page) const;
    void erase(std::size_t at);

    std::vector<std::uint8_t> m_blocks;
    std::vector<std::uint32_t> m_pages;  // per slot: page + 1, 0 = free
    std::vector<std::uint8_t> m_used;    // per slot: used since the hand passed
    std::vector<std::int32_t> m_table;   // lookup: slot number or -1
    std::size_t m_mask = 0;
    std::uint32_t m_filled = 0;
    std::uint32_t m_hand = 0;
};

}  // namespace zelko::engine::mdx
