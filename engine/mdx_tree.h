// The B-tree of one tag: positioning on a key, first and last entries, stepping to the next
// and previous entry, inserting with node splits and removing with node removal, all through
// the tag's cursor. Every node read is checked (its page inside the file, its entry count, the
// depth of the tree), so a damaged file gives an engine error rather than a crash or a loop.
#pragma once

#include <cstdint>

#include "mdx_tag.h"

namespace zelko::engine::mdx {

class TagTree {
public:
    TagTree(TIndexFile& index, TOpenTag& tag) : m_index(index), m_tag(tag), m_cur(tag.cursor) {}

    // Each operation returns false after reporting an engine error; the cursor is then dropped.

    // First / last entry in tag order; AtEnd (both flags set) when the tag holds no entry.
    bool first() { return edge(true); }
    bool last() { return edge(false); }
    // One entry on; past the last entry the cursor is AtEnd (before the first: AtStart).
    bool next();
    bool prior();
    // The first entry whose key is not below the key in tag order (AtEnd when there is none).
    bool seek(const std::uint8_t* key);
    // The entry with this key and record number, stepping over at most limit equal keys.
    bool locate(const std::uint8_t* key, std::uint32_t recno, std::uint32_t limit, bool* found);
    // Puts the cursor back where it stood before its path was dropped: on the kept entry, or
    // just before the first entry above its key when that entry is gone.
    bool restore(std::uint32_t limit);

    // Inserts before the entries with an equal key; a unique tag that holds the key already
    // gets nothing (*inserted false). The cursor ends on the new (or the existing) entry.
    bool insert(const std::uint8_t* key, std::uint32_t recno, bool* inserted);
    // Removes the entry with this key and record number (*found false when there is none).
    bool remove(const std::uint8_t* key, std::uint32_t recno, std::uint32_t limit, bool* found);

    bool onEntry() const { return m_cur.pos == CursorPos::OnEntry; }
    std::uint32_t recno() const;
    const std::uint8_t* key() const;
    // Drops the path (after another program changed the file); the kept entry stays.
    static void Drop(TagCursor& cursor);

private:
    bool edge(bool leftmost);
    Node nodeAt(int level) { return Node(m_cur.path[level].node.data(), m_tag.itemLength); }
    bool fail(int code, const std::string& message);
    bool corrupt(std::uint32_t page, const char* what);
    // Checks the page for a level of the path (depth, cycles, page 0).
    bool admit(int level, std::uint32_t page);
    // The node copy of the level, read when the path only knows its page.
    bool load(int level, std::uint32_t page);
    bool ensure(int level) { return m_cur.path[level].valid || load(level, m_cur.path[level].page); }
    // The node of an interior level without copying it: valid until the next node read or write.
    bool peek(int level, std::uint32_t page, const std::uint8_t** data);
    bool write(int level);
    bool writeBlock(std::uint32_t page, const std::uint8_t* data);
    bool appendBlock(const std::uint8_t* data, std::uint32_t* page);
    bool childPage(int level, int idx, std::uint32_t* page);
    int lowerBound(const Node& node, const std::uint8_t* key) const;
    bool descendKey(const std::uint8_t* key);
    bool descendEdge(int level, std::uint32_t page, bool leftmost);
    void settle();  // keeps the entry under the cursor for a later restore
    bool setHigh(int level, const std::uint8_t* high);
    bool insertSplit(int leaf, int pos, const std::uint8_t* key, std::uint32_t recno);
    bool removeChild(int level);
    bool writeTagHeader();

    TIndexFile& m_index;
    TOpenTag& m_tag;
    TagCursor& m_cur;
};

}  // namespace zelko::engine::mdx
