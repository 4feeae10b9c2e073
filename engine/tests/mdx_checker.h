// Test support: an independent walk of every tag of an index file from its root. It reports
// every structural fault it finds (a node reached twice or outside the file, too many keys,
// keys out of order, an interior key that is not the highest key below it, an empty leaf below
// the root, entries that do not match the table) and gives each tag's entries in order.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/mdx_format.h"

namespace zelko::engine::test {

// One leaf item: the full key bytes of the tag's key length, untrimmed, and the record number
// stored with it.
struct CheckedEntry {
    std::string key;  // the key bytes
    std::uint32_t recno = 0;
};

// Flags and root come from the tag header. depth counts node levels, so a lone root leaf gives 1.
struct CheckedTag {
    std::string name;
    char type = 'C';
    bool descending = false;
    bool unique = false;
    bool hasFor = false;
    std::uint32_t root = 0;
    int depth = 0;
    std::vector<CheckedEntry> entries;
};

// Result of a check: problems in the order found, and the tags that could be walked.
struct IndexCheck {
    std::vector<std::string> problems;
    std::vector<CheckedTag> tags;
    bool ok() const { return problems.empty(); }
    std::string report() const {
        std::string out;
        for (const auto& p : problems) out += p + "\n";
        return out;
    }
    // Exact-case linear search; returns null when no tag has that name.
    const CheckedTag* tag(const std::string& name) const {
        for (const auto& t : tags)
            if (t.name == name) return &t;
        return nullptr;
    }
};

class IndexChecker {
public:
    // recordCount: the table's records (every tag without FOR condition and not unique must
    // hold each of them exactly once).
    static IndexCheck Check(const std::string& path, std::uint32_t recordCount) {
        IndexChecker c(path, recordCount);
        c.run();
        return c.m_result;
    }

private:
    // Reads the whole file into memory; an unreadable file leaves m_bytes empty, which run reports
    // as shorter than its header.
    IndexChecker(const std::string& path, std::uint32_t records) : m_records(records) {
        std::ifstream in(path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), {});
    }

    void problem(const std::string& text) {
        // At most 50 problems are kept, so a badly damaged file gives a bounded report.
        if (m_result.problems.size() < 50) m_result.problems.push_back(text);
    }

    // Returns null for the header pages below kFirstBlockPage or for a range past the end of the
    // file; the offset is computed in 64 bits so a large page number cannot wrap.
    const std::uint8_t* block(std::uint32_t page, std::size_t size) {
        std::uint64_t offset = std::uint64_t(page) * mdx::kPageSize;
        if (page < mdx::kFirstBlockPage || offset + size > m_bytes.size()) return nullptr;
        return m_bytes.data() + offset;
    }

    void run() {
        using namespace mdx;
        if (m_bytes.size() < kHeaderSize) return problem("file shorter than its header");
        HeaderBlock h;
        std::copy(m_bytes.begin(), m_bytes.begin() + kHeaderSize, h.begin());
        if (!HeaderLayoutValid(h)) return problem("header layout");
        HeaderBlock tree = h;
        // Rebuilds the name tree on a copy of the header; bytes 16 to 18 of every entry, entry 0
        // included, must match what the file holds.
        RebuildNameTree(tree);
        for (int n = 0; n <= TagsInUse(h); ++n)
            for (int b = 16; b <= 18; ++b)
                if (TagEntry(tree, n)[b] != TagEntry(h, n)[b]) problem("name tree of entry " + std::to_string(n));
        // Tags are numbered from 1; entry 0 takes part only in the name tree check.
        for (int n = 1; n <= TagsInUse(h); ++n) checkTag(h, n);
    }

    // Reads one tag header, then sets the member state that walk and cmp use: compare function,
    // direction, key length, item length, visited set and output list. All of it must be set
    // before walk starts.
    void checkTag(const mdx::HeaderBlock& h, int n) {
        using namespace mdx;
        CheckedTag tag;
        tag.name = TagEntryName(h, n);
        const std::uint8_t* th = block(TagEntryPage(h, n), kTagHeaderBytes);
        if (!th) return problem(tag.name + ": tag header outside the file");
        tag.type = char(th[tag::kKeyType]);
        m_keyLength = Get16(th + tag::kKeyLength);
        m_item = Get16(th + tag::kItemLength);
        m_maxKeys = Get16(th + tag::kMaxKeys);
        tag.descending = th[tag::kFormat] & tag::kFormatDescending;
        tag.unique = th[tag::kFormat] & tag::kFormatUnique;
        tag.hasFor = th[tag::kHasFor] != 0;
        tag.root = Get32(th + tag::kRootPage);
        // Byte 20 of the tag-table entry must repeat the header's key type.
        if (TagEntry(h, n)[20] != th[tag::kKeyType]) problem(tag.name + ": key type differs in tag table");
        // Item length and keys per node must equal what the format derives from the type and key
        // length.
        if (m_item != ItemLength(tag.type, m_keyLength) || m_maxKeys != MaxKeysPerNode(m_item))
            problem(tag.name + ": item length or keys per node");
        m_compare = CompareFor(tag.type);
        m_descending = tag.descending;
        m_visited.clear();
        m_name = tag.name;
        m_entries = &tag.entries;
        std::string high;
        walk(tag.root, 0, &high, &tag.depth);

        // Entries are in leaf order, so each adjacent pair must be in order; equal neighbours are
        // only a problem in a unique tag.
        for (std::size_t i = 1; i < tag.entries.size(); ++i) {
            int r = cmp(tag.entries[i - 1].key, tag.entries[i].key);
            if (r > 0) problem(tag.name + ": keys out of order at entry " + std::to_string(i));
            if (r == 0 && tag.unique) problem(tag.name + ": unique tag holds a key twice");
        }
        // Applies to every tag, FOR and unique ones too: record numbers from 1 to the record
        // count, none held twice.
        std::set<std::uint32_t> seen;
        for (const auto& e : tag.entries) {
            if (e.recno < 1 || e.recno > m_records) problem(tag.name + ": record " + std::to_string(e.recno));
            if (!seen.insert(e.recno).second) problem(tag.name + ": record twice " + std::to_string(e.recno));
        }
        // Only a tag without a FOR condition that is not unique must hold every record.
        if (!tag.hasFor && !tag.unique && tag.entries.size() != m_records)
            problem(tag.name + ": " + std::to_string(tag.entries.size()) + " entries for " + std::to_string(m_records) +
                    " records");
        // For a FOR tag, the holds-keys byte must be nonzero exactly when the tag has entries.
        if (tag.hasFor && (th[tag::kHoldsKeys] != 0) != !tag.entries.empty())
            problem(tag.name + ": holds-keys byte " + std::to_string(th[tag::kHoldsKeys]));
        m_result.tags.push_back(std::move(tag));
    }

    // The result is negated for descending tags, so a positive value always means the pair is out
    // of stored order.
    int cmp(const std::string& a, const std::string& b) const {
        int r = m_compare(reinterpret_cast<const std::uint8_t*>(a.data()), reinterpret_cast<const std::uint8_t*>(b.data()),
                          m_keyLength);
        return m_descending ? -r : r;
    }

    // Walks the subtree; *high receives its highest key ("" when it holds none).
    void walk(std::uint32_t page, int level, std::string* high, int* depth) {
        using namespace mdx;
        const std::string where = m_name + " node " + std::to_string(page);
        // The depth limit and the per-tag visited set stop cycles and shared children from making
        // the walk endless.
        if (level > 40) return problem(where + ": deeper than 40 levels");
        if (!m_visited.insert(page).second) return problem(where + ": reached twice");
        const std::uint8_t* data = block(page, kBlockSize);
        if (!data) return problem(where + ": outside the file");
        std::vector<std::uint8_t> copy(data, data + kBlockSize);
        Node node(copy.data(), m_item);
        const int count = node.count();
        // Returns before reading any key: a larger count would place keys past the end of the
        // block.
        if (count > m_maxKeys) return problem(where + ": " + std::to_string(count) + " keys");
        // The count is read as 16 bits, so the upper two bytes of its 32-bit word must be zero.
        if (copy[2] || copy[3]) problem(where + ": count bytes 2-3 not zero");
        *depth = std::max(*depth, level + 1);
        if (node.leaf()) {
            // An empty leaf is allowed only as the root, as in an empty table.
            if (count == 0 && level > 0) problem(where + ": empty leaf below the root");
            for (int i = 0; i < count; ++i)
                m_entries->push_back({std::string(reinterpret_cast<const char*>(node.key(i)), m_keyLength), node.number(i)});
            if (count > 0) *high = std::string(reinterpret_cast<const char*>(node.key(count - 1)), m_keyLength);
            return;
        }
        std::string previous;
        // An interior node with count keys has count + 1 children; the last child comes from the
        // trailing pointer.
        for (int i = 0; i <= count; ++i) {
            std::string childHigh;
            const std::uint32_t child = i < count ? node.number(i) : node.trailing();
            walk(child, level + 1, &childHigh, depth);
            if (i < count) {
                std::string key(reinterpret_cast<const char*>(node.key(i)), m_keyLength);
                // Each key must equal, byte for byte and under the compare, the highest key of the
                // child before it.
                if (childHigh.empty() || cmp(childHigh, key) != 0 || childHigh != key)
                    problem(where + ": key of entry " + std::to_string(i) + " is not the highest key below it");
                if (!previous.empty() && cmp(previous, key) > 0) problem(where + ": interior keys out of order");
                previous = key;
            }
            // A subtree's highest key is that of its trailing child.
            if (i == count) *high = childHigh;
        }
    }

    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_records;
    IndexCheck m_result;
    std::set<std::uint32_t> m_visited;
    // Points into the CheckedTag that checkTag is filling; valid only during that tag's walk.
    std::vector<CheckedEntry>* m_entries = nullptr;
    std::string m_name;
    mdx::KeyCompare m_compare = mdx::CompareChar;
    bool m_descending = false;
    int m_keyLength = 0;
    int m_item = 0;
    int m_maxKeys = 0;
};

}  // namespace zelko::engine::test
