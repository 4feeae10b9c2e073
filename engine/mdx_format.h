// The multiple-index (.MDX) file layout: the 2048-byte header block with its tag table and
// tag-name tree, the tag header, the 1024-byte nodes, the three key encodings (C text, N packed
// decimal, D day number) and the orders in which keys compare. Pure byte work, no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zelko::engine::mdx {

// --- Sizes ------------------------------------------------------------------------------------

constexpr std::uint32_t kPageSize = 512;        // positions in the file are pages of 512 bytes
constexpr std::uint32_t kBlockSize = 1024;      // tag headers and nodes: two pages
constexpr std::uint32_t kHeaderSize = 2048;     // pages 0-3
constexpr std::uint32_t kFirstBlockPage = 4;
constexpr std::uint32_t kTagTableOffset = 512;
constexpr int kTagTableEntries = 48;            // entry 0 is the table's own
constexpr int kMaxTags = 47;
constexpr int kTagEntrySize = 32;
constexpr std::size_t kTagHeaderBytes = 983;    // the part of a tag header block read and written
constexpr int kMaxKeyLength = 100;
constexpr std::size_t kMaxExprText = 220;
constexpr int kMaxTagName = 10;
constexpr std::uint32_t kNodeItemsOffset = 8;
constexpr std::uint32_t kNodeRoom = 1012;       // bytes for entries and the trailing pointer
constexpr std::uint64_t kSmallestFile = 3072;   // header plus one tag header and one node

using HeaderBlock = std::array<std::uint8_t, kHeaderSize>;
using TagHeader = std::array<std::uint8_t, kTagHeaderBytes>;
using NodeBlock = std::array<std::uint8_t, kBlockSize>;

// --- Little-endian fields ---------------------------------------------------------------------

inline std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// --- Header block ------------------------------------------------------------------------------

namespace header {
constexpr std::size_t kVersion = 0;
constexpr std::size_t kCreated = 1;      // year % 100, month, day
constexpr std::size_t kTableName = 4;    // 16 bytes, zero-terminated
constexpr std::size_t kBlockPages = 20;
constexpr std::size_t kBlockBytes = 22;
constexpr std::size_t kProduction = 24;
constexpr std::size_t kEntryCount = 25;
constexpr std::size_t kEntryLength = 26;
constexpr std::size_t kTagsInUse = 28;
constexpr std::size_t kPageMarker = 32;
constexpr std::size_t kUpdated = 44;
}  // namespace header

// A new header: version 2, the dates, the table's base name (at most 15 characters), the block
// sizes, production flag, 48 entries of 32 bytes, no tags.
void InitHeader(HeaderBlock& h, std::string_view tableBaseName, int year, int month, int day);

// Whether the fixed fields describe a layout this engine reads (1024-byte blocks, 48 entries of
// 32 bytes, at most 47 tags in use).
bool HeaderLayoutValid(const HeaderBlock& h);

inline int TagsInUse(const HeaderBlock& h) { return h[header::kTagsInUse]; }

// Tag table entry n (0-47).
inline std::uint8_t* TagEntry(HeaderBlock& h, int n) { return h.data() + kTagTableOffset + n * kTagEntrySize; }
inline const std::uint8_t* TagEntry(const HeaderBlock& h, int n) {
    return h.data() + kTagTableOffset + n * kTagEntrySize;
}
std::uint32_t TagEntryPage(const HeaderBlock& h, int n);
std::string TagEntryName(const HeaderBlock& h, int n);

// Rebuilds the name tree of entries 1..TagsInUse: an unbalanced search tree rooted at entry 1,
// names compared over their 11 bytes unsigned, lower to the left, equal or higher to the right.
void RebuildNameTree(HeaderBlock& h);

// --- Tag header --------------------------------------------------------------------------------

namespace tag {
constexpr std::size_t kRootPage = 0;
constexpr std::size_t kFormat = 8;        // 0x10, + 0x08 descending, + 0x40 unique
constexpr std::size_t kKeyType = 9;
constexpr std::size_t kKeyLength = 12;
constexpr std::size_t kMaxKeys = 14;
constexpr std::size_t kNotChar = 16;
constexpr std::size_t kItemLength = 18;
constexpr std::size_t kUnique = 23;
constexpr std::size_t kKeyExpr = 24;      // 221 bytes
constexpr std::size_t kHasFor = 245;
constexpr std::size_t kHoldsKeys = 246;
constexpr std::size_t kForExpr = 762;     // 221 bytes
constexpr std::uint8_t kFormatBase = 0x10;
constexpr std::uint8_t kFormatDescending = 0x08;
constexpr std::uint8_t kFormatUnique = 0x40;
}  // namespace tag

// Item length: 4 + the key length rounded up to a multiple of 4 for C and D keys, 20 for N.
int ItemLength(char keyType, int keyLength);
// Keys per node: 1012 divided by the item length.
inline int MaxKeysPerNode(int itemLength) { return int(kNodeRoom) / itemLength; }

struct TagLayout {
    char keyType = 'C';
    int keyLength = 0;
    bool descending = false;
    bool unique = false;
    std::string keyExpr;
    std::string forExpr;  // empty: no condition
};

void InitTagHeader(TagHeader& t, const TagLayout& layout, std::uint32_t rootPage, bool holdsKeys);
// The zero-terminated text at an offset of at most 221 bytes.
std::string TagText(const TagHeader& t, std::size_t offset);

// --- Nodes -------------------------------------------------------------------------------------

// A view of a node block with its tag's item length.
class Node {
public:
    Node(std::uint8_t* data, int itemLength) : m_data(data), m_item(itemLength) {}
    int count() const { return Get16(m_data); }
    void setCount(int n) {
        Put16(m_data, std::uint16_t(n));
        m_data[2] = m_data[3] = 0;
    }
    std::uint8_t* item(int i) const { return m_data + kNodeItemsOffset + std::size_t(i) * m_item; }
    std::uint32_t number(int i) const { return Get32(item(i)); }
    void setNumber(int i, std::uint32_t v) { Put32(item(i), v); }
    std::uint8_t* key(int i) const { return item(i) + 4; }
    // The trailing pointer sits right after the last entry.
    std::uint32_t trailing() const { return Get32(item(count())); }
    void setTrailing(std::uint32_t page) { Put32(item(count()), page); }
    bool leaf() const { return trailing() == 0; }
    std::uint8_t* data() const { return m_data; }
    int itemLength() const { return m_item; }

private:
    std::uint8_t* m_data;
    int m_item;
};

// --- Keys --------------------------------------------------------------------------------------

constexpr int kNumericKeyLength = 12;
constexpr int kDateKeyLength = 8;
constexpr double kBlankDateKey = 1e100;

// The packed decimal of a value rounded to the decimals.
void EncodeNumeric(double value, int decimals, std::uint8_t out[kNumericKeyLength]);
// The packed decimal of a number text (leading blanks, sign, digits, one decimal point).
void EncodeNumericText(std::string_view text, int decimals, std::uint8_t out[kNumericKeyLength]);
double DecodeNumeric(const std::uint8_t key[kNumericKeyLength]);

void EncodeDate(double dayNumber, std::uint8_t out[kDateKeyLength]);
double DecodeDate(const std::uint8_t key[kDateKeyLength]);

// Ascending orders: C bytes unsigned over the length, N by sign, exponent and digits, D as
// doubles. Results are <0, 0, >0.
int CompareChar(const std::uint8_t* a, const std::uint8_t* b, int length);
int CompareNumeric(const std::uint8_t* a, const std::uint8_t* b);
int CompareDate(const std::uint8_t* a, const std::uint8_t* b);

using KeyCompare = int (*)(const std::uint8_t*, const std::uint8_t*, int);
// The ascending comparison for a key type.
KeyCompare CompareFor(char keyType);

// Eight bytes whose unsigned big-endian order follows the key order of the type as far as it
// goes (fully for D keys and C keys of at most 8 bytes); descending tags complement it.
std::uint64_t SortPrefix(char keyType, const std::uint8_t* key, int length, bool descending);
// Whether SortPrefix decides the order alone for this type and length.
inline bool PrefixDecides(char keyType, int length) { return keyType == 'D' || (keyType == 'C' && length <= 8); }

}  // namespace zelko::engine::mdx
