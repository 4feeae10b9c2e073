// In-memory state of an open index file and its open tags: the header block, each tag's
// header copy, compiled key and FOR expressions, key parameters and its cursor (the path of
// node copies from the root to the current leaf entry).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TzParser.h"
#include "mdx_format.h"
#include "mdx_io.h"

namespace zelko::engine::mdx {

// The open file of a work area's index.
struct TIndexFile {
    MdxFile file;
    HeaderBlock header{};
    bool headerDirty = false;
    std::string name;  // the index file name as opened
    int areaNo = 0;

    // A block was appended at page: the header's page marker follows the file's end.
    void noteAppended(std::uint32_t page) {
        Put32(&header[header::kPageMarker], page + 1);
        headerDirty = true;
    }
};

struct PathLevel {
    std::uint32_t page = 0;
    int idx = 0;         // entry taken (interior: count = the trailing pointer) or stood on (leaf)
    bool valid = false;  // node holds what is on disk at page
    NodeBlock node{};
};

enum class CursorPos : std::uint8_t {
    None,     // no position: the path must be rebuilt from the kept key and record
    OnEntry,  // on the leaf entry the path ends at
    Before,   // just before that entry (its old entry vanished; next gives this one)
    AtEnd,    // past the last entry
    AtStart,  // before the first entry
};

struct TagCursor {
    std::vector<PathLevel> path;  // root first; only the first depth levels count
    int depth = 0;
    CursorPos pos = CursorPos::None;
    bool eof = false;  // the tag's own end and beginning flags, as navigation sees them
    bool bof = false;
    // Entry the cursor stood on, for finding the place again after the path was dropped.
    std::array<std::uint8_t, kMaxKeyLength> key{};
    std::uint32_t recno = 0;
    bool keyKnown = false;
};

struct TOpenTag {
    int entryNo = 0;  // position in the tag table, 1-47
    std::string name;
    std::uint32_t headerPage = 0;
    TagHeader header{};
    bool headerDirty = false;

    TExprPtr keyExpr;
    TExprPtr forExpr;
    char type = 'C';
    bool descending = false;
    bool unique = false;
    int keyLength = 0;
    int itemLength = 0;
    int maxKeys = 0;
    int decimals = 0;
    KeyCompare compare = CompareChar;

    TagCursor cursor;

    // The record's keys around a replace: the old one as on disk, whether the old record was
    // in the tag (FOR condition), and the new one.
    std::array<std::uint8_t, kMaxKeyLength> oldKey{};
    std::uint32_t oldRecno = 0;
    bool oldIn = false;
    bool oldValid = false;
    std::array<std::uint8_t, kMaxKeyLength> newKey{};

    std::uint32_t rootPage() const { return Get32(&header[tag::kRootPage]); }
    void setRootPage(std::uint32_t page) {
        Put32(&header[tag::kRootPage], page);
        headerDirty = true;
    }
    bool hasFor() const { return header[tag::kHasFor] != 0; }
    bool holdsKeys() const { return header[tag::kHoldsKeys] != 0; }
    void setHoldsKeys(bool on) {
        if (!hasFor() && on) return;
        if (holdsKeys() != on) {
            header[tag::kHoldsKeys] = on ? 1 : 0;
            headerDirty = true;
        }
    }
    // Tag order: the type's order, reversed for a descending tag.
    int cmp(const std::uint8_t* a, const std::uint8_t* b) const {
        int r = compare(a, b, keyLength);
        return descending ? -r : r;
    }
};

// "<index file> [tag: <name>]", the tag's name in messages.
std::string TagDescription(const TIndexFile& index, const TOpenTag& tag);

}  // namespace zelko::engine::mdx
