/*
 * Keeps a virtual file's records in a list of blocks, with m_starts holding the number of records
 * before each block. locate binary-searches m_starts to turn a 1-based record number into a block
 * and an index within it, which at, insert and erase all rely on. insert and erase change one
 * block, then call renumberFrom to rebuild the starts of every block after it. A block that grows
 * past kMaxBlock is split in two, and a block that becomes empty is removed, so only an otherwise
 * empty list ever holds an empty block.
 */
#include "vfile_list.h"

#include <algorithm>
#include <iterator>

namespace zelko::engine {

namespace {

// A block splits in two when it grows past this many records.
constexpr std::size_t kMaxBlock = 1024;

}  // namespace

// Example: starts {0, 512, 1024} and n = 600. upper_bound(599) points at 1024, so the block is 1
// and the index is 599 - 512 = 87. Needs 1 <= n <= size().
std::pair<std::size_t, std::size_t> RecordList::locate(std::uint32_t n) const {
    // The last block that starts before record n.
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), n - 1);
    std::size_t block = std::size_t(std::distance(m_starts.begin(), it)) - 1;
    return {block, n - 1 - m_starts[block]};
}

// Block 0 always starts at 0, and each later start is the one before plus that block's size, so
// every start from block onwards must be recomputed after a change.
void RecordList::renumberFrom(std::size_t block) {
    for (std::size_t b = block; b < m_blocks.size(); ++b)
        m_starts[b] = b == 0 ? 0 : m_starts[b - 1] + std::uint32_t(m_blocks[b - 1].size());
}

std::uint8_t* RecordList::at(std::uint32_t n) {
    auto [block, index] = locate(n);
    return m_blocks[block][index].get();
}

void RecordList::insert(std::uint32_t n, Record record) {
    if (m_blocks.empty()) {
        m_blocks.emplace_back();
        m_starts.push_back(0);
    }
    std::size_t block, index;
    // An append goes straight to the end of the last block, which is also where the first record
    // lands after clear() or in a new list.
    if (n == m_size + 1) {
        block = m_blocks.size() - 1;
        index = m_blocks[block].size();
    } else {
        std::tie(block, index) = locate(n);
    }
    auto& records = m_blocks[block];
    records.insert(records.begin() + std::ptrdiff_t(index), std::move(record));
    ++m_size;
    // A block of 1025 records keeps its first 512, and the other 513 move into a new block after
    // it. The new start is a placeholder that renumberFrom(block + 1) overwrites, along with the
    // starts of the blocks that follow.
    if (records.size() > kMaxBlock) {
        std::vector<Record> upper(std::make_move_iterator(records.begin() + kMaxBlock / 2),
                                  std::make_move_iterator(records.end()));
        records.resize(kMaxBlock / 2);
        m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(block) + 1, std::move(upper));
        m_starts.insert(m_starts.begin() + std::ptrdiff_t(block) + 1, 0);
    }
    renumberFrom(block + 1);
}

RecordList::Record RecordList::erase(std::uint32_t n) {
    auto [block, index] = locate(n);
    auto& records = m_blocks[block];
    Record record = std::move(records[index]);
    records.erase(records.begin() + std::ptrdiff_t(index));
    --m_size;
    // Removing the emptied block keeps locate from landing in it. The block now at that index is
    // its successor, so renumbering starts there.
    if (records.empty()) {
        m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(block));
        m_starts.erase(m_starts.begin() + std::ptrdiff_t(block));
        renumberFrom(block);
    } else {
        renumberFrom(block + 1);
    }
    return record;
}

void RecordList::clear() {
    m_blocks.clear();
    m_starts.clear();
    m_size = 0;
}

}  // namespace zelko::engine
