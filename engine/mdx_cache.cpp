/*
 * Keeps up to a fixed number of 1024-byte node copies keyed by page. A linear-probing table maps a
 * page to its slot, and each slot records its page plus one (0 when free) and a used bit. claim
 * fills never-used slots first, then lets the clock hand pick a victim, unlinking it from the
 * table before linking the slot under the new page.
 */
#include "mdx_cache.h"

#include <algorithm>

#include "mdx_format.h"

namespace zelko::engine::mdx {

void NodeCache::reset(std::uint32_t slots) {
    m_blocks.assign(std::size_t(slots) * kBlockSize, 0);
    m_pages.assign(slots, 0);
    m_used.assign(slots, 0);
    // The table size is a power of two, at least 16 and at least twice the slot count, so it is
    // never more than half full and probing always meets an empty place; 64 slots give 128 places.
    std::size_t table = 16;
    while (table < std::size_t(slots) * 2) table <<= 1;
    m_table.assign(table, -1);
    m_mask = table - 1;
    m_filled = 0;
    m_hand = 0;
}

void NodeCache::clear() {
    std::fill(m_pages.begin(), m_pages.end(), 0u);
    std::fill(m_used.begin(), m_used.end(), std::uint8_t(0));
    std::fill(m_table.begin(), m_table.end(), -1);
    m_filled = 0;
    m_hand = 0;
}

std::size_t NodeCache::probe(std::uint32_t page) const {
    std::size_t at = home(page);
    while (m_table[at] >= 0 && m_pages[std::size_t(m_table[at])] != page + 1) at = (at + 1) & m_mask;
    return at;
}

std::uint8_t* NodeCache::find(std::uint32_t page) {
    if (m_pages.empty()) return nullptr;
    const std::int32_t slot = m_table[probe(page)];
    if (slot < 0) return nullptr;
    m_used[std::size_t(slot)] = 1;
    return m_blocks.data() + std::size_t(slot) * kBlockSize;
}

// Backward-shift deletion keeps every page reachable from its home without tombstones.
void NodeCache::erase(std::size_t at) {
    std::size_t next = at;
    for (;;) {
        next = (next + 1) & m_mask;
        if (m_table[next] < 0) break;
        const std::size_t want = home(m_pages[std::size_t(m_table[next])] - 1);
        const bool stays = at <= next ? (want > at && want <= next) : (want > at || want <= next);
        if (!stays) {
            m_table[at] = m_table[next];
            at = next;
        }
    }
    m_table[at] = -1;
}

std::uint8_t* NodeCache::claim(std::uint32_t page) {
    if (std::uint8_t* own = find(page)) return own;
    std::uint32_t slot;
    if (m_filled < capacity()) {
        slot = m_filled++;
    } else {
        // Each used slot the hand passes loses its bit, so even with every slot used one full
        // round clears them and the hand stops at its starting slot.
        while (m_used[m_hand]) {
            m_used[m_hand] = 0;
            m_hand = (m_hand + 1) % capacity();
        }
        slot = m_hand;
        m_hand = (m_hand + 1) % capacity();
        if (m_pages[slot] != 0) erase(probe(m_pages[slot] - 1));
    }
    m_pages[slot] = page + 1;
    m_used[slot] = 1;
    m_table[probe(page)] = std::int32_t(slot);
    return m_blocks.data() + std::size_t(slot) * kBlockSize;
}

// Clearing the used bit as well lets the clock hand take this slot on its next pass.
void NodeCache::forget(std::uint32_t page) {
    if (m_pages.empty()) return;
    const std::size_t at = probe(page);
    const std::int32_t slot = m_table[at];
    if (slot < 0) return;
    erase(at);
    m_pages[std::size_t(slot)] = 0;
    m_used[std::size_t(slot)] = 0;
}

}  // namespace zelko::engine::mdx
