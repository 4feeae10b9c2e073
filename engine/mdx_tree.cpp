/*
 * Walks and changes one tag's B-tree of index blocks through a cursor that keeps a copy of each
 * node on the path from the root to the current leaf entry. A leaf item is a 4-byte record number
 * followed by the key. An interior item is a child page followed by the highest key under that
 * child, and the node's trailing pointer names one more child that has no key of its own. Searches
 * only peek at interior nodes and copy the leaf whole; a step across leaves calls ensure before it
 * reads an ancestor. Changes write each altered node at once, carry new highest keys upward
 * through setHigh and flush the tag header last; any failure drops the whole path.
 */
#include "mdx_tree.h"

#include <array>
#include <cstring>

#include "errors.h"

namespace zelko::engine::mdx {

namespace {

// A tree of 4 billion keys with two children per node is 32 levels deep; anything deeper is a
// damaged file (a cycle between nodes).
constexpr int kMaxDepth = 40;

}  // namespace

std::string TagDescription(const TIndexFile& index, const TOpenTag& tag) {
    return index.name + " [tag: " + tag.name + "]";
}

// Forgets every node copy. A position on or before an entry rests on the path, so it becomes None
// and restore finds it again from the kept key and record; AtEnd and AtStart need no path and
// stay.
void TagTree::Drop(TagCursor& cursor) {
    for (PathLevel& level : cursor.path) level.valid = false;
    cursor.depth = 0;
    if (cursor.pos == CursorPos::OnEntry || cursor.pos == CursorPos::Before) cursor.pos = CursorPos::None;
}

// Unlike Drop, this loses even an end position. The error is reported here and false is returned,
// so callers can write return fail(...).
bool TagTree::fail(int code, const std::string& message) {
    for (PathLevel& level : m_cur.path) level.valid = false;
    m_cur.depth = 0;
    m_cur.pos = CursorPos::None;
    ReportError(code, message);
    return false;
}

// Reported with code 222 and the page number, for a structure the tree cannot hold.
bool TagTree::corrupt(std::uint32_t page, const char* what) {
    return fail(222, std::string(what) + " (node " + std::to_string(page) + "): " + TagDescription(m_index, m_tag) +
                         " [GetNode]");
}

// The record number is the first 4 bytes of the item the leaf level stands on. This needs depth >
// 0 and a leaf index inside the node.
std::uint32_t TagTree::recno() const {
    const PathLevel& leaf = m_cur.path[m_cur.depth - 1];
    return Get32(leaf.node.data() + kNodeItemsOffset + std::size_t(leaf.idx) * m_tag.itemLength);
}

// The key follows the 4-byte record number in the item, and the pointer stays good only while the
// leaf copy does.
const std::uint8_t* TagTree::key() const {
    const PathLevel& leaf = m_cur.path[m_cur.depth - 1];
    return leaf.node.data() + kNodeItemsOffset + std::size_t(leaf.idx) * m_tag.itemLength + 4;
}

// Keeps the current entry's key and record apart from the path, so that restore can find the place
// again after Drop or a failure.
void TagTree::settle() {
    std::memcpy(m_cur.key.data(), key(), std::size_t(m_tag.keyLength));
    m_cur.recno = recno();
    m_cur.keyKnown = true;
}

// Checks a page before it goes on the path at level. Passing the depth limit or repeating a page
// already higher on the path means a cycle, and page 0 names no node. The path vector grows to
// hold the level.
bool TagTree::admit(int level, std::uint32_t page) {
    if (level >= kMaxDepth) return corrupt(page, "Index tree too deep, nodes refer to each other");
    if (std::size_t(level) >= m_cur.path.size()) m_cur.path.resize(std::size_t(level) + 1);
    for (int i = 0; i < level; ++i)
        if (m_cur.path[i].page == page) return corrupt(page, "Index nodes refer to each other");
    if (page == 0)
        return fail(254, "Invalid Node Number (0) in DBF Area " + std::to_string(m_index.areaNo) + ", Order " +
                             std::to_string(m_tag.entryNo) + " " + TagDescription(m_index, m_tag) + " [GetNode]");
    return true;
}

// Makes path[level] a full copy of page, reusing a valid copy that is already there.
bool TagTree::load(int level, std::uint32_t page) {
    if (!admit(level, page)) return false;
    PathLevel& at = m_cur.path[level];
    if (at.valid && at.page == page) return true;
    // Marked invalid before the read, so that a failed read never leaves an old node passing for
    // this page.
    at.valid = false;
    at.page = page;
    int code = m_index.file.readNode(page, at.node.data());
    if (code == kNotCached) return false;  // the reader goes to the file under the read state
    if (code == kBadPage) return corrupt(page, "Index node outside the file");
    if (code != 0) return fail(code, "Error reading index file: " + TagDescription(m_index, m_tag) + " [SeekAndRead]");
    // A count above maxKeys would make item offsets run past the block.
    if (nodeAt(level).count() > m_tag.maxKeys) return corrupt(page, "Index node holds too many keys");
    at.valid = true;
    return true;
}

// Like load, but hands back a pointer to the node as the file layer holds it, without copying. The
// level records only the page and stays invalid, so any later step that reads nodeAt there must
// call ensure first.
bool TagTree::peek(int level, std::uint32_t page, const std::uint8_t** data) {
    if (!admit(level, page)) return false;
    PathLevel& at = m_cur.path[level];
    if (at.valid && at.page == page) {
        *data = at.node.data();
        return true;
    }
    at.valid = false;
    at.page = page;
    int code = m_index.file.peekNode(page, data);
    if (code == kNotCached) return false;  // the reader goes to the file under the read state
    if (code == kBadPage) return corrupt(page, "Index node outside the file");
    if (code != 0) return fail(code, "Error reading index file: " + TagDescription(m_index, m_tag) + " [SeekAndRead]");
    if (Node(const_cast<std::uint8_t*>(*data), m_tag.itemLength).count() > m_tag.maxKeys)
        return corrupt(page, "Index node holds too many keys");
    return true;
}

// A page outside the file is reported as damage (222) rather than with the file layer's own code.
bool TagTree::writeBlock(std::uint32_t page, const std::uint8_t* data) {
    if (int code = m_index.file.writeNode(page, data); code != 0)
        return fail(code == kBadPage ? 222 : code,
                    "Error writing index file: " + TagDescription(m_index, m_tag) + " [SeekAndWrite]");
    return true;
}

bool TagTree::write(int level) { return writeBlock(m_cur.path[level].page, m_cur.path[level].node.data()); }

// The new block's page comes back in *page. The header's page marker moves past it, but the header
// is only marked dirty, not written.
bool TagTree::appendBlock(const std::uint8_t* data, std::uint32_t* page) {
    if (int code = m_index.file.appendBlock(data, page); code != 0)
        return fail(code, "Error writing index file: " + TagDescription(m_index, m_tag) + " [SeekAndWrite]");
    m_index.noteAppended(*page);
    return true;
}

// Writes only when a root change or the holds-keys flag has marked the header dirty; otherwise
// nothing is written.
bool TagTree::writeTagHeader() {
    if (!m_tag.headerDirty) return true;
    if (int code = m_index.file.writeTagHeader(m_tag.headerPage, m_tag.header); code != 0)
        return fail(code, "Error writing index file:  " + TagDescription(m_index, m_tag) + " [WriteAnchor]");
    m_tag.headerDirty = false;
    return true;
}

// Binary search for the first entry whose key is not below key in tag order, or count when every
// key is below. With keys A C C E, C gives 1, D gives 3 and F gives 4.
int TagTree::lowerBound(const Node& node, const std::uint8_t* key) const {
    int lo = 0, hi = node.count();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (m_tag.cmp(node.key(mid), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Goes from the root down to the leaf where key belongs. At an interior node, the first entry
// whose highest key is not below key leads to the child holding the first such key; past them all,
// the trailing child is taken. Each level's idx records the branch for next, prior, setHigh and
// the split.
bool TagTree::descendKey(const std::uint8_t* key) {
    std::uint32_t page = m_tag.rootPage();
    for (int level = 0;; ++level) {
        const std::uint8_t* data = nullptr;
        if (!peek(level, page, &data)) return false;
        const Node node(const_cast<std::uint8_t*>(data), m_tag.itemLength);
        const int pos = lowerBound(node, key);
        if (node.leaf()) {
            // The leaf is kept whole: the cursor reads its entries and changes go through it.
            if (!load(level, page)) return false;
            m_cur.path[level].idx = pos;
            m_cur.depth = level + 1;
            return true;
        }
        m_cur.path[level].idx = pos;
        page = pos < node.count() ? node.number(pos) : node.trailing();
    }
}

// Goes from page at level down to the leftmost or rightmost leaf entry. Leftmost takes entry 0, or
// the trailing child of a node without entries. Rightmost always takes the trailing child and
// records idx = count, which next and prior read as the trailing branch.
bool TagTree::descendEdge(int level, std::uint32_t page, bool leftmost) {
    for (;; ++level) {
        const std::uint8_t* data = nullptr;
        if (!peek(level, page, &data)) return false;
        const Node node(const_cast<std::uint8_t*>(data), m_tag.itemLength);
        const int count = node.count();
        if (node.leaf()) {
            // Only the root may be an empty leaf, which is the empty tag; an empty leaf lower down
            // leaves no entry to stand on.
            if (count == 0 && level > 0) return corrupt(page, "Empty index leaf below the root");
            if (!load(level, page)) return false;
            m_cur.path[level].idx = leftmost ? 0 : count - 1;
            m_cur.depth = level + 1;
            return true;
        }
        m_cur.path[level].idx = leftmost ? 0 : count;
        page = (leftmost && count > 0) ? node.number(0) : node.trailing();
    }
}

// Serves first and last. An empty tag has just an empty root leaf, and it sets both flags.
bool TagTree::edge(bool leftmost) {
    m_cur.eof = m_cur.bof = false;
    if (!descendEdge(0, m_tag.rootPage(), leftmost)) return false;
    if (nodeAt(m_cur.depth - 1).count() == 0) {
        m_cur.pos = CursorPos::AtEnd;
        m_cur.eof = m_cur.bof = true;
        return true;
    }
    m_cur.pos = CursorPos::OnEntry;
    settle();
    return true;
}

// One step forward in tag order. Before already stands in front of an entry, so that entry becomes
// current without moving.
bool TagTree::next() {
    switch (m_cur.pos) {
        case CursorPos::AtEnd: m_cur.eof = true; return true;
        case CursorPos::AtStart: return first();
        case CursorPos::None: return fail(254, "Index position lost: " + TagDescription(m_index, m_tag) + " [_FindNextRec]");
        case CursorPos::Before:
            m_cur.pos = CursorPos::OnEntry;
            settle();
            return true;
        case CursorPos::OnEntry: break;
    }
    const int leafLevel = m_cur.depth - 1;
    PathLevel& leaf = m_cur.path[leafLevel];
    if (leaf.idx + 1 < nodeAt(leafLevel).count()) {
        ++leaf.idx;
        settle();
        return true;
    }
    // With the leaf used up, the nearest ancestor whose branch is not the trailing one (idx <
    // count) moves to its next child, and that subtree's leftmost entry follows. Ancestors were
    // only peeked, so ensure loads their copies first.
    for (int level = leafLevel - 1; level >= 0; --level) {
        if (!ensure(level)) return false;
        Node node = nodeAt(level);
        if (m_cur.path[level].idx < node.count()) {
            int j = ++m_cur.path[level].idx;
            std::uint32_t child = j < node.count() ? node.number(j) : node.trailing();
            if (!descendEdge(level + 1, child, true)) return false;
            settle();
            return true;
        }
    }
    // Past the last entry; a later prior starts again through last().
    m_cur.pos = CursorPos::AtEnd;
    m_cur.eof = true;
    return true;
}

// One step backward. From Before, the step starts at the entry stood before, so it yields the
// entry in front of that one.
bool TagTree::prior() {
    switch (m_cur.pos) {
        case CursorPos::AtStart: m_cur.bof = true; return true;
        case CursorPos::AtEnd: return last();
        case CursorPos::None: return fail(254, "Index position lost: " + TagDescription(m_index, m_tag) + " [_FindPriorRec]");
        case CursorPos::Before: m_cur.pos = CursorPos::OnEntry; break;
        case CursorPos::OnEntry: break;
    }
    const int leafLevel = m_cur.depth - 1;
    PathLevel& leaf = m_cur.path[leafLevel];
    if (leaf.idx > 0) {
        --leaf.idx;
        settle();
        return true;
    }
    // The nearest ancestor with an earlier child moves to it, and that subtree's rightmost entry
    // follows. idx is read before ensure because the path keeps it even without a valid copy. From
    // the trailing branch (idx = count), the step goes to entry count - 1.
    for (int level = leafLevel - 1; level >= 0; --level) {
        if (m_cur.path[level].idx > 0) {
            if (!ensure(level)) return false;
            int j = --m_cur.path[level].idx;
            if (!descendEdge(level + 1, nodeAt(level).number(j), false)) return false;
            settle();
            return true;
        }
    }
    // Before the first entry; a later next starts again through first().
    m_cur.pos = CursorPos::AtStart;
    m_cur.bof = true;
    return true;
}

// Stands on the first entry whose key is not below key, or at the end; callers compare the key
// themselves.
bool TagTree::seek(const std::uint8_t* key) {
    m_cur.eof = m_cur.bof = false;
    if (!descendKey(key)) return false;
    const int leafLevel = m_cur.depth - 1;
    const int count = nodeAt(leafLevel).count();
    // An empty leaf here is the empty tag, so the cursor goes to the end without setting bof.
    if (count == 0) {
        m_cur.pos = CursorPos::AtEnd;
        m_cur.eof = true;
        return true;
    }
    m_cur.pos = CursorPos::OnEntry;
    PathLevel& leaf = m_cur.path[leafLevel];
    if (leaf.idx < count) {
        settle();
        return true;
    }
    // Above every key of this leaf: the next leaf's first entry, if any.
    leaf.idx = count - 1;
    // Standing on the leaf's last entry lets next take its usual way to the following leaf or to
    // the end.
    return next();
}

// Finds the exact entry for key and recno. seek lands on the first entry with that key, and equal
// keys are walked in order until the record matches. *found stays false when the keys differ or
// the end is reached, and a run of equal keys longer than limit allows is reported as damage.
bool TagTree::locate(const std::uint8_t* key, std::uint32_t recno, std::uint32_t limit, bool* found) {
    *found = false;
    if (!seek(key)) return false;
    for (std::uint32_t steps = 0; m_cur.pos == CursorPos::OnEntry; ++steps) {
        if (m_tag.cmp(this->key(), key) != 0) return true;
        if (this->recno() == recno) {
            *found = true;
            return true;
        }
        if (steps > limit) return corrupt(m_cur.path[m_cur.depth - 1].page, "More equal keys than records");
        if (!next()) return false;
    }
    return true;
}

// Rebuilds only a position lost to Drop or a failure; any other position is kept. Without a kept
// key there is nothing to look for, so the cursor goes before the first entry.
bool TagTree::restore(std::uint32_t limit) {
    if (m_cur.pos != CursorPos::None) return true;
    if (!m_cur.keyKnown) {
        m_cur.pos = CursorPos::AtStart;
        return true;
    }
    std::array<std::uint8_t, kMaxKeyLength> kept = m_cur.key;
    const std::uint32_t keptRecno = m_cur.recno;
    bool found = false;
    if (!locate(kept.data(), keptRecno, limit, &found)) return false;
    if (found) return true;
    // The entry is gone (another program changed the record): stand before the first entry
    // above its key, so that the walk goes on where it was.
    if (!seek(kept.data())) return false;
    // Skips the rest of the kept key's equal entries, so the walk resumes at the next entry above
    // them.
    for (std::uint32_t steps = 0; m_cur.pos == CursorPos::OnEntry && m_tag.cmp(key(), kept.data()) == 0; ++steps) {
        if (steps > limit) return corrupt(m_cur.path[m_cur.depth - 1].page, "More equal keys than records");
        if (!next()) return false;
    }
    // The cursor stands before that entry, so next gives it and prior gives the one in front of
    // it. If the skip ran off the end, the cursor stays AtEnd.
    if (m_cur.pos == CursorPos::OnEntry) m_cur.pos = CursorPos::Before;
    // settle in next overwrote the kept key and record; they are put back so that another loss is
    // resolved from the same place.
    m_cur.key = kept;
    m_cur.recno = keptRecno;
    m_cur.keyKnown = true;
    return true;
}

// Carries a leaf's new highest key up into the ancestor entry that names its subtree. An ancestor
// reached through its trailing child has no key for it, so the walk climbs on. It stops at the
// first ordinary entry, because that subtree is not the last of its node and nothing higher
// depends on it. Comparing bytes means only a real change is written.
bool TagTree::setHigh(int level, const std::uint8_t* high) {
    for (int l = level - 1; l >= 0; --l) {
        if (!ensure(l)) return false;
        Node node = nodeAt(l);
        const int j = m_cur.path[l].idx;
        if (j < node.count()) {
            if (std::memcmp(node.key(j), high, std::size_t(m_tag.keyLength)) == 0) return true;
            std::memcpy(node.key(j), high, std::size_t(m_tag.keyLength));
            return write(l);
        }
    }
    return true;
}

// Puts the entry where lowerBound finds it, before any equal keys, so the new entry is the first
// with its key. On a unique tag an equal key already present changes nothing: the cursor stands on
// that entry, *inserted stays false and the header is not written.
bool TagTree::insert(const std::uint8_t* key, std::uint32_t recno, bool* inserted) {
    *inserted = false;
    if (!descendKey(key)) return false;
    const int leafLevel = m_cur.depth - 1;
    Node leaf = nodeAt(leafLevel);
    const int count = leaf.count();
    const int pos = m_cur.path[leafLevel].idx;
    m_cur.eof = m_cur.bof = false;
    if (m_tag.unique && pos < count && m_tag.cmp(leaf.key(pos), key) == 0) {
        m_cur.pos = CursorPos::OnEntry;
        settle();
        return true;
    }
    if (count < m_tag.maxKeys) {
        // Shifts the items from pos onward by one place, together with the 4 bytes after them that
        // hold the trailing pointer.
        std::memmove(leaf.item(pos + 1), leaf.item(pos), std::size_t(count - pos) * m_tag.itemLength + 4);
        // Clears the whole item, so bytes past the key keep nothing from the entry that stood
        // there before.
        std::memset(leaf.item(pos), 0, std::size_t(m_tag.itemLength));
        leaf.setNumber(pos, recno);
        std::memcpy(leaf.key(pos), key, std::size_t(m_tag.keyLength));
        leaf.setCount(count + 1);
        if (!write(leafLevel)) return false;
        m_cur.pos = CursorPos::OnEntry;
        settle();
        // A new last entry raises the highest key of the leaf, which an ancestor may carry.
        if (pos == count && !setHigh(leafLevel, key)) return false;
    } else {
        // A split leaves the path without valid indexes (depth 0), so the new entry is found again
        // by a search.
        if (!insertSplit(leafLevel, pos, key, recno)) return false;
        // The new entry is the first with its key: a search lands on it.
        if (!seek(key)) return false;
        // As in the other branch, a new last entry of its leaf is carried up through setHigh,
        // which skips keys that did not change.
        if (m_cur.pos == CursorPos::OnEntry && m_cur.path[m_cur.depth - 1].idx == nodeAt(m_cur.depth - 1).count() - 1 &&
            !setHigh(m_cur.depth - 1, this->key()))
            return false;
    }
    *inserted = true;
    // setHoldsKeys sets the flag only for a tag with a FOR condition. The header write also saves
    // a root page that a split changed.
    m_tag.setHoldsKeys(true);
    return writeTagHeader();
}

// Splits the full leaf and then, while a parent overflows from the extra entry, each ancestor in
// turn, building each level's entries in combined first. The right half goes to a newly appended
// block and the left half stays on the old page. At the root, a new root with one entry and a
// trailing pointer is appended and named in the tag header.
bool TagTree::insertSplit(int leafLevel, int pos, const std::uint8_t* key, std::uint32_t recno) {
    const std::size_t item = std::size_t(m_tag.itemLength);
    const std::size_t keyLength = std::size_t(m_tag.keyLength);
    // A full node and one more entry: at most 1012 bytes plus one item of at most 1012.
    std::array<std::uint8_t, 2 * kNodeRoom> combined{};

    // The leaf's entries with the new one in its place.
    Node leaf = nodeAt(leafLevel);
    int total = leaf.count() + 1;
    std::memcpy(combined.data(), leaf.item(0), std::size_t(pos) * item);
    Put32(&combined[pos * item], recno);
    std::memcpy(&combined[pos * item + 4], key, keyLength);
    std::memcpy(&combined[(pos + 1) * item], leaf.item(pos), std::size_t(leaf.count() - pos) * item);
    std::uint32_t trailing = 0;
    int newPos = pos;
    bool isLeaf = true;

    for (int level = leafLevel;; --level) {
        Node node = nodeAt(level);
        auto fill = [&](Node& target, const std::uint8_t* from, int count, std::uint32_t trail) {
            std::memset(target.data(), 0, kBlockSize);
            std::memcpy(target.item(0), from, std::size_t(count) * item);
            target.setCount(count);
            target.setTrailing(trail);
        };
        if (total <= m_tag.maxKeys) {
            fill(node, combined.data(), total, trailing);
            if (!write(level)) return false;
            break;
        }
        // Full: the upper half (rounded down) moves to a new block.
        const int before = total - 1;
        // before is the full node's count. The old entries split with the odd one on the left, and
        // the new entry joins the side it falls on. With maxKeys 4 and 5 entries, before is 4 and
        // stay is 2, so a new entry at 1 gives 3 left and 2 right, and one at 3 gives 2 left and 3
        // right.
        const int stay = before - before / 2;
        const int leftCount = newPos < stay ? stay + 1 : stay;
        const int rightCount = total - leftCount;
        std::array<std::uint8_t, kMaxKeyLength> leftHigh{}, rightHigh{};
        NodeBlock rightBlock{};
        Node right(rightBlock.data(), m_tag.itemLength);
        // An interior right half keeps the old trailing child, which lies beyond its last entry; a
        // leaf has none.
        fill(right, &combined[leftCount * item], rightCount, isLeaf ? 0 : trailing);
        std::memcpy(leftHigh.data(), &combined[(leftCount - 1) * item + 4], keyLength);
        std::memcpy(rightHigh.data(), &combined[(total - 1) * item + 4], keyLength);
        if (isLeaf) {
            fill(node, combined.data(), leftCount, 0);
        } else {
            // The last entry left behind becomes the trailing pointer of the old node.
            fill(node, combined.data(), leftCount - 1, Get32(&combined[(leftCount - 1) * item]));
        }
        std::uint32_t rightPage = 0;
        // rightPage is what the parent's old reference to this node is switched to below.
        if (!appendBlock(rightBlock.data(), &rightPage)) return false;
        if (!write(level)) return false;
        const std::uint32_t leftPage = m_cur.path[level].page;

        if (level == 0) {
            NodeBlock rootBlock{};
            Node root(rootBlock.data(), m_tag.itemLength);
            root.setNumber(0, leftPage);
            std::memcpy(root.key(0), leftHigh.data(), keyLength);
            root.setCount(1);
            root.setTrailing(rightPage);
            std::uint32_t rootPage = 0;
            if (!appendBlock(rootBlock.data(), &rootPage)) return false;
            m_tag.setRootPage(rootPage);
            break;
        }
        // The parent gets an entry for the old block before the reference that now names the
        // new one; for a new leaf that reference also takes the leaf's highest key.
        if (!ensure(level - 1)) return false;
        Node parent = nodeAt(level - 1);
        const int j = m_cur.path[level - 1].idx;
        const int parentCount = parent.count();
        // combined is reused for the parent's items, with the new entry (old page, its new highest
        // key) placed at j.
        std::memset(combined.data(), 0, combined.size());
        std::memcpy(combined.data(), parent.item(0), std::size_t(j) * item);
        Put32(&combined[j * item], leftPage);
        std::memcpy(&combined[j * item + 4], leftHigh.data(), keyLength);
        std::memcpy(&combined[(j + 1) * item], parent.item(j), std::size_t(parentCount - j) * item);
        trailing = parent.trailing();
        // Only a leaf's last item holds its highest key. An interior node's highest key lies in
        // its trailing child, which stayed with the right block, so the old key still holds. When
        // the node was reached through the trailing pointer, the right block becomes the trailing
        // child instead.
        if (j < parentCount) {
            Put32(&combined[(j + 1) * item], rightPage);
            if (isLeaf) std::memcpy(&combined[(j + 1) * item + 4], rightHigh.data(), keyLength);
        } else {
            trailing = rightPage;
        }
        // The parent now has one more entry, and the loop goes on with it as the node to fill or
        // split, newPos being where its new entry sits.
        total = parentCount + 1;
        newPos = j;
        isLeaf = false;
    }
    m_cur.depth = 0;  // the node copies stay valid; their indexes do not
    return true;
}

// Deletes the entry that locate finds for key and recno. When it is absent, nothing changes,
// *found is false and the header is not written. Afterwards the cursor has no position and no kept
// key, so restore puts it before the first entry.
bool TagTree::remove(const std::uint8_t* key, std::uint32_t recno, std::uint32_t limit, bool* found) {
    if (!locate(key, recno, limit, found)) return false;
    if (!*found) return true;
    const int leafLevel = m_cur.depth - 1;
    Node leaf = nodeAt(leafLevel);
    const int count = leaf.count();
    const int i = m_cur.path[leafLevel].idx;
    // A leaf keeps its node while entries remain. The root leaf stays even when empty, since that
    // is the empty tag.
    if (count > 1 || leafLevel == 0) {
        // Moves the later items and the trailing 4 bytes down over the removed item.
        std::memmove(leaf.item(i), leaf.item(i + 1), std::size_t(count - i - 1) * m_tag.itemLength + 4);
        leaf.setCount(count - 1);
        if (!write(leafLevel)) return false;
        // The root leaf is now empty, so the flag is cleared directly, for any tag with or without
        // a FOR condition.
        if (count == 1) {
            m_tag.header[tag::kHoldsKeys] = 0;
            m_tag.headerDirty = true;
        } else if (i == count - 1 && !setHigh(leafLevel, leaf.key(count - 2))) {
            return false;
        }
    } else {
        // The sole entry of a lower leaf: the leaf is cleared and written, and its parent drops
        // the reference to it.
        leaf.setCount(0);
        leaf.setTrailing(0);
        if (!write(leafLevel)) return false;
        if (!removeChild(leafLevel - 1)) return false;
    }
    m_cur.pos = CursorPos::None;
    m_cur.keyKnown = false;
    m_cur.depth = 0;
    return writeTagHeader();
}

// Removes the reference to the child at path[level].idx. Dropping an ordinary entry keeps the
// node's highest key, which comes from its trailing child. Dropping the trailing child moves the
// last entry's child into its place, and that entry's key becomes the new highest key, carried up
// at the end.
bool TagTree::removeChild(int level) {
    if (!ensure(level)) return false;
    Node node = nodeAt(level);
    const int count = node.count();
    const int j = m_cur.path[level].idx;
    std::array<std::uint8_t, kMaxKeyLength> high{};
    bool highChanged = false;
    if (j < count) {
        std::memmove(node.item(j), node.item(j + 1), std::size_t(count - j - 1) * m_tag.itemLength + 4);
        node.setCount(count - 1);
    } else {
        // With no entries, the node's only child is the trailing one, and removing it would leave
        // the node with no child at all.
        if (count == 0) return corrupt(m_cur.path[level].page, "Index node without entries");
        // The trailing child went: the last entry's child takes its place.
        const std::uint32_t last = node.number(count - 1);
        std::memcpy(high.data(), node.key(count - 1), std::size_t(m_tag.keyLength));
        node.setCount(count - 1);
        node.setTrailing(last);
        highChanged = true;
    }
    // Take a node with one entry (P1, k) and trailing P2 that loses P2. P1 becomes the trailing
    // child with count 0, and the parent's reference, or the root page, points at P1 directly; the
    // bypassed node is not written.
    if (node.count() == 0) {
        // One child left: the node is bypassed.
        const std::uint32_t only = node.trailing();
        if (level == 0) {
            m_tag.setRootPage(only);
        } else {
            if (!ensure(level - 1)) return false;
            Node parent = nodeAt(level - 1);
            const int pj = m_cur.path[level - 1].idx;
            if (pj < parent.count())
                parent.setNumber(pj, only);
            else
                parent.setTrailing(only);
            if (!write(level - 1)) return false;
        }
    } else if (!write(level)) {
        return false;
    }
    // setHigh starts above level, so after a bypass it updates the ancestor entry that now reaches
    // the child directly.
    return !highChanged || setHigh(level, high.data());
}

}  // namespace zelko::engine::mdx
