// The records of a virtual file in their order: copies of the area's value record, addressed
// by record number. They are kept in blocks of a bounded size, so that finding, inserting and
// removing a record by number cost O(sqrt n) rather than O(n), and appending at either end
// stays cheap: a 100,000-record file sorted by insertion is not quadratic.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelko::engine {

class RecordList {
public:
    using Record = std::unique_ptr<std::uint8_t[]>;

    std::uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Record n, 1 <= n <= size().
    std::uint8_t* at(std::uint32_t n);
    // Inserts the record so that it becomes record n, 1 <= n <= size() + 1.
    void insert(std::uint32_t n, Record record);
    // Removes record n and gives it back.
    Record erase(std::uint32_t n);
    void clear();
    // Keeps the records for which keep(data) is true, in order.
    template <typename Keep>
    void retain(Keep keep) {
        std::vector<Record> kept;
        kept.reserve(m_size);
        for (auto& block : m_blocks)
            for (auto& record : block)
                if (keep(record.get())) kept.push_back(std::move(record));
        clear();
        for (auto& record : kept) insert(m_size + 1, std::move(record));
    }

private:
    // Block and index in it of record n (1-based).
    std::pair<std::size_t, std::size_t> locate(std::uint32_t n) const;
    void renumberFrom(std::size_t block);

    std::vector<std::vector<Record>> m_blocks;
    std::vector<std::uint32_t> m_starts;  // number of records before each block
    std::uint32_t m_size = 0;
};

}  // namespace zelko::engine
