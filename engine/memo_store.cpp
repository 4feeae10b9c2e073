/*
 * Reads, places and frees memos in the three memo formats; header and group fields are
 * little-endian except in FoxPro, where they are big-endian. Writing a memo takes beginWrite,
 * which picks its block and links the chain, then finishWrite, which writes the text and moves the
 * next-block field. In dBase IV files freed blocks form a chain in block order headed by the
 * header's first field: a free group's first eight bytes hold its next entry and block count,
 * while a live memo's block starts with the group mark.
 */
#include "memo_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zelko::engine {

namespace {

constexpr std::uint8_t kEndMark = 0x1A;
// Starts every block that holds a dBase IV memo; readGroup calls a block in use by its first two
// bytes alone.
constexpr std::array<std::uint8_t, 4> kGroupMark{0xFF, 0xFF, 0x08, 0x00};
// Header bytes that no memo may overwrite: the dBase IV header with its freed-block count,
// the 512-byte header of the other formats.
constexpr std::uint32_t kDbase4HeaderBytes = 36;
constexpr std::uint32_t kOtherHeaderBytes = 512;
constexpr std::uint64_t kFreedCountOffset = 32;
// The first read of a memo takes this much (or a block, when larger): the whole of a typical memo.
constexpr std::size_t kFirstRead = 4096;

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
void putLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void putBe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (24 - 8 * i));
}

// Rounds up and saturates at the largest 32-bit value: ceilDiv(1000, 512) is 2.
std::uint32_t ceilDiv(std::uint64_t a, std::uint64_t b) {
    std::uint64_t q = (a + b - 1) / b;
    return q > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(q);
}

// Reads exactly n bytes or fails with 30 (read fault).
int readExact(const OsFile& file, std::uint64_t offset, void* buffer, std::size_t n) {
    std::size_t got = 0;
    if (int code = file.readAt(offset, buffer, n, &got); code != 0) return code;
    return got == n ? 0 : 30;
}

}  // namespace

MemoType MemoTypeOfVersion(std::uint8_t version, std::uint8_t defaultVersion) {
    switch (version) {
        case 0x83: return MemoType::DBase3;
        case 0x8B: return MemoType::DBase4;
        case 0xF5: return MemoType::FoxPro;
        // An unknown byte takes the default's format; when the default is unknown too, the
        // recursive call sees the version equal to the default and answers dBase IV, so the
        // recursion stops after one step.
        default: return defaultVersion == version ? MemoType::DBase4 : MemoTypeOfVersion(defaultVersion, defaultVersion);
    }
}

int MemoStore::Create(const std::string& path, MemoType type, std::uint16_t blockSize, std::string_view tableName) {
    if (blockSize == 0) blockSize = kDefaultMemoBlockSize;
    std::vector<std::uint8_t> header;
    switch (type) {
        case MemoType::DBase3:
            header.assign(513, 0);
            // Next block 1 and the end mark at byte 512 make the empty-file shape that padToBlocks
            // looks for.
            putLe32(header.data(), 1);
            header[512] = kEndMark;
            break;
        case MemoType::FoxPro:
            header.assign(512, 0);
            // The header's 512 bytes rounded up to whole blocks: 1 for 512-byte blocks, 8 for
            // 64-byte ones.
            putBe32(header.data(), 1 + 511 / blockSize);
            header[6] = std::uint8_t(blockSize >> 8);
            header[7] = std::uint8_t(blockSize);
            break;
        case MemoType::DBase4:
            header.assign(24, 0);
            // Next block 1 also heads the free chain; with 512-byte blocks it equals the end of
            // the padded file, so the first memo lands at block 1.
            putLe32(header.data(), 1);
            std::memcpy(&header[8], tableName.data(), std::min<std::size_t>(tableName.size(), 8));
            header[18] = 0x02;
            header[19] = 0x01;
            header[20] = std::uint8_t(blockSize);
            header[21] = std::uint8_t(blockSize >> 8);
            break;
    }
    OsFile file;
    int code = file.create(path);
    if (code == 0) code = file.writeAt(0, header.data(), header.size());
    return code;
}

int MemoStore::open(const std::string& path, OpenMode mode, MemoType type) {
    m_type = type;
    m_blockSize = kDefaultMemoBlockSize;
    if (int code = m_file.open(path, mode); code != 0) return code;
    std::uint8_t h[24] = {};
    std::size_t got = 0;
    if (int code = m_file.readAt(0, h, sizeof h, &got); code != 0) {
        m_file.close();
        return code;
    }
    std::uint32_t size = 0;
    // A header too short for its size field, or a stored size of 0, keeps 512; dBase III never
    // reads one.
    if (type == MemoType::DBase4 && got >= 22) size = std::uint32_t(h[20] | (h[21] << 8));
    if (type == MemoType::FoxPro && got >= 8) size = std::uint32_t((h[6] << 8) | h[7]);
    if (size != 0) m_blockSize = size;
    return 0;
}

std::uint32_t MemoStore::firstDataBlock() const {
    return ceilDiv(m_type == MemoType::DBase4 ? kDbase4HeaderBytes : kOtherHeaderBytes, m_blockSize);
}

std::uint32_t MemoStore::blocksFor(std::uint64_t bytes) const {
    // As the format's own writers count: one block more when the memo and its header fill
    // their last block exactly.
    std::uint64_t blocks = (bytes + 8) / m_blockSize + 1;
    // With 512-byte blocks, 503 bytes give 511 / 512 + 1 = 1 block and 504 bytes give 2.
    return blocks > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(blocks);
}

int MemoStore::read(std::int32_t block, std::string* text) const {
    text->clear();
    if (block == 0) return 0;
    if (block < 0) return kInvalidMemoAddress;
    std::uint64_t size = 0;
    if (int code = fileSize(&size); code != 0) return code;
    const std::uint64_t start = std::uint64_t(block) * m_blockSize;
    // Block 0 means no memo; a start in the file's last byte or beyond is refused, which leaves
    // available at 2 or more.
    if (size == 0 || start >= size - 1) return kInvalidMemoAddress;
    const std::uint64_t available = size - start;

    std::string buffer(std::size_t(std::min<std::uint64_t>(available, std::max<std::size_t>(kFirstRead, m_blockSize))), '\0');
    std::size_t got = 0;
    if (int code = m_file.readAt(start, buffer.data(), buffer.size(), &got); code != 0) return code;
    buffer.resize(got);
    const auto* b = reinterpret_cast<const std::uint8_t*>(buffer.data());

    std::optional<std::uint64_t> length;
    std::size_t dataStart = 0;
    if (m_type == MemoType::FoxPro) {
        // A FoxPro memo is read as type and length, the length big-endian at offset 4; fewer than
        // 8 bytes hold no memo.
        if (got < 8) return kInvalidMemoAddress;
        length = be32(b + 4);
        dataStart = 8;
    } else if (got >= 8 && std::memcmp(b, kGroupMark.data(), 4) == 0) {
        // dBase IV group header; dBase III files may hold them too, written by older engines.
        std::uint32_t stored = le32(b + 4);
        length = stored >= 8 ? stored - 8 : 0;
        dataStart = 8;
    }

    if (length) {
        // The length is cut at the end of the file; since got is at least 8 here, available -
        // dataStart cannot wrap.
        const std::uint64_t n = std::min<std::uint64_t>(*length, available - dataStart);
        if (dataStart + n <= buffer.size()) {
            text->assign(buffer, dataStart, std::size_t(n));
            return 0;
        }
        text->assign(buffer, dataStart, std::string::npos);
        const std::size_t have = text->size();
        text->resize(std::size_t(n));
        return readExact(m_file, start + dataStart + have, text->data() + have, std::size_t(n) - have);
    }

    // A text memo: it ends at its first end mark, or at the end of the file.
    std::uint64_t scanned = 0;
    std::size_t chunk = buffer.size();
    while (true) {
        // Only the newest chunk is searched for the mark; chunks double each round, capped at what
        // remains of the file, and an empty read also ends the scan.
        auto mark = buffer.find(char(kEndMark));
        if (mark != std::string::npos) {
            text->append(buffer, 0, mark);
            return 0;
        }
        text->append(buffer);
        scanned += buffer.size();
        if (scanned >= available || buffer.empty()) return 0;
        chunk = std::size_t(std::min<std::uint64_t>(available - scanned, std::uint64_t(chunk) * 2));
        buffer.assign(chunk, '\0');
        if (int code = m_file.readAt(start + scanned, buffer.data(), chunk, &got); code != 0) return code;
        buffer.resize(got);
    }
}

int MemoStore::padToBlocks(std::uint32_t* endBlock) {
    std::uint64_t size = 0;
    if (int code = fileSize(&size); code != 0) return code;
    const std::uint32_t first = firstDataBlock();
    if (m_type == MemoType::DBase3 && size == std::uint64_t(first) * m_blockSize + 1) {
        // An empty dBase III file: its end mark is overwritten by the first memo.
        *endBlock = first;
        return 0;
    }
    // 1000 bytes in 512-byte blocks are padded to 1024, giving block 2, and never below the first
    // data block; a block number above 0x7FFFFFFF would not fit a slot's signed block.
    std::uint64_t blocks = std::max<std::uint64_t>((size + m_blockSize - 1) / m_blockSize, first);
    if (blocks > 0x7FFFFFFFu) return kMemoWriteError;
    const std::uint64_t padded = blocks * m_blockSize;
    if (padded > size) {
        std::vector<std::uint8_t> zeros(std::size_t(padded - size), 0);
        if (int code = m_file.writeAt(size, zeros.data(), zeros.size()); code != 0) return code;
    }
    *endBlock = std::uint32_t(blocks);
    return 0;
}

int MemoStore::readHeaderNext(std::uint32_t* next) const {
    std::uint8_t h[4];
    if (int code = readExact(m_file, 0, h, 4); code != 0) return code;
    *next = m_type == MemoType::FoxPro ? be32(h) : le32(h);
    return 0;
}

int MemoStore::writeHeaderNext(std::uint32_t next) {
    std::uint8_t h[4];
    m_type == MemoType::FoxPro ? putBe32(h, next) : putLe32(h, next);
    return m_file.writeAt(0, h, 4);
}

int MemoStore::readGroup(std::uint32_t block, std::uint32_t* next, std::uint32_t* count, bool* inUse) const {
    std::uint8_t g[8];
    // For a free group the two words are its next entry and block count; for a live memo they are
    // the group mark and the stored length.
    if (int code = readExact(m_file, std::uint64_t(block) * m_blockSize, g, 8); code != 0) return code;
    *inUse = g[0] == 0xFF && g[1] == 0xFF;
    *next = le32(g);
    *count = le32(g + 4);
    return 0;
}

int MemoStore::setNext(std::uint32_t entry, std::uint32_t next) {
    if (entry == 0) return writeHeaderNext(next);
    std::uint8_t g[4];
    putLe32(g, next);
    return m_file.writeAt(std::uint64_t(entry) * m_blockSize, g, 4);
}

int MemoStore::memoBlocks(std::uint32_t block, std::uint32_t fileBlocks, std::uint32_t* blocks) const {
    *blocks = 0;
    if (block < firstDataBlock() || block >= fileBlocks) return 0;
    std::uint8_t g[8];
    std::size_t got = 0;
    if (int code = m_file.readAt(std::uint64_t(block) * m_blockSize, g, 8, &got); code != 0) return code;
    if (got < 8 || std::memcmp(g, kGroupMark.data(), 4) != 0) return 0;
    *blocks = std::clamp<std::uint32_t>(ceilDiv(le32(g + 4), m_blockSize), 1, fileBlocks - block);
    return 0;
}

int MemoStore::freeGroup(std::uint32_t block, std::uint32_t count, std::uint32_t fileBlocks) {
    const std::uint32_t first = firstDataBlock();
    if (count == 0 || block < first || block >= fileBlocks) return 0;
    std::uint32_t head = 0;
    if (int code = readHeaderNext(&head); code != 0) return code;
    // The chain is kept in block order: find the entry after which the group belongs.
    std::uint32_t prev = 0, cur = head;
    bool curIsGroup = false;
    // The walk stops at a link outside the data area, an unreadable block, a live memo or the step
    // limit; prev is the last free group visited, 0 meaning the header.
    for (int steps = 0; steps < kMaxChainWalk && cur >= first && cur < fileBlocks; ++steps) {
        std::uint32_t next = 0, groupCount = 0;
        bool inUse = false;
        if (readGroup(cur, &next, &groupCount, &inUse) != 0 || inUse) break;
        // A block that heads a visited group or lies inside one (cur < block < cur + groupCount)
        // stays as it is, so freeing twice changes nothing.
        if (cur == block || (cur < block && groupCount > block - cur)) return 0;  // already free
        curIsGroup = true;
        if (cur > block) break;
        prev = cur;
        cur = next;
        curIsGroup = false;
    }
    // The chain reaches the block but the walk could not read it as a free group, so it is left
    // untouched.
    if (cur == block) return 0;
    // The group's next: the free group beyond it, or the block to append at; a damaged link
    // is replaced by the end of the file, beyond every memo.
    std::uint32_t next = cur;
    // A link the walk did not verify is read again and, unless it is a free group, replaced by
    // fileBlocks; a link at or past the end of the file stays as the append point.
    if (cur < fileBlocks && !curIsGroup) {
        std::uint32_t n = 0, c = 0;
        bool inUse = true;
        bool valid = cur >= first && readGroup(cur, &n, &c, &inUse) == 0 && !inUse;
        if (!valid) next = fileBlocks;
    }
    if (next < first) next = fileBlocks;
    std::uint8_t g[8];
    putLe32(g, next);
    putLe32(g + 4, count);
    if (int code = m_file.writeAt(std::uint64_t(block) * m_blockSize, g, 8); code != 0) return code;
    // The group gets its next and count, which also overwrites its group mark, before its
    // predecessor links to it.
    if (int code = setNext(prev, block); code != 0) return code;

    std::uint64_t size = 0;
    // A failing size query or a file under 36 bytes leaves the freed-block count alone.
    if (fileSize(&size) == 0 && size >= kFreedCountOffset + 4) {
        std::uint8_t c[4];
        if (int code = readExact(m_file, kFreedCountOffset, c, 4); code != 0) return code;
        putLe32(c, le32(c) + count);
        return m_file.writeAt(kFreedCountOffset, c, 4);
    }
    return 0;
}

int MemoStore::beginWrite(std::int32_t oldBlock, std::optional<std::uint64_t> size, MemoSlot* slot) {
    *slot = MemoSlot{};
    std::uint32_t fileBlocks = 0;
    if (int code = padToBlocks(&fileBlocks); code != 0) return code;
    if (m_type != MemoType::DBase4) {
        slot->block = std::int32_t(fileBlocks);
        return 0;
    }
    // An unknown size reuses neither the old blocks nor a free group: the old memo is freed and
    // the new one goes at the end of the file.
    const std::uint32_t needed = size ? blocksFor(*size) : 0;
    if (oldBlock > 0) {
        std::uint32_t occupied = 0;
        if (int code = memoBlocks(std::uint32_t(oldBlock), fileBlocks, &occupied); code != 0) return code;
        if (occupied > 0) {
            if (size && occupied >= needed) {
                slot->block = oldBlock;
                // With 4 blocks occupied and 2 needed, the memo stays at oldBlock and the 2 blocks
                // from oldBlock + 2 are freed.
                return occupied > needed ? freeGroup(std::uint32_t(oldBlock) + needed, occupied - needed, fileBlocks) : 0;
            }
            // An old memo too small for the new size is freed whole, and the search then starts
            // afresh from the header.
            if (int code = freeGroup(std::uint32_t(oldBlock), occupied, fileBlocks); code != 0) return code;
        }
    }

    // First fit in the chain of free groups.
    const std::uint32_t first = firstDataBlock();
    std::uint32_t head = 0;
    if (int code = readHeaderNext(&head); code != 0) return code;
    std::uint32_t prev = 0, cur = head;
    bool capped = false;
    for (int steps = 0;; ++steps) {
        if (steps >= kMaxChainWalk) {
            capped = true;
            break;
        }
        if (cur < first || cur >= fileBlocks) break;
        std::uint32_t next = 0, count = 0;
        bool inUse = false;
        if (readGroup(cur, &next, &count, &inUse) != 0 || inUse) break;
        // A group claiming no blocks, or more than the file holds past it, ends the search as the
        // chain's end would.
        if (count == 0 || count > fileBlocks - cur) break;  // a damaged entry ends the chain
        if (size && count >= needed) {
            // The chosen group is unlinked by pointing its predecessor at its successor; blocks
            // beyond the needed ones are freed again, and freeGroup walks the chain anew to place
            // them in order.
            if (int code = setNext(prev, next); code != 0) return code;
            slot->block = std::int32_t(cur);
            return count > needed ? freeGroup(cur + needed, count - needed, fileBlocks) : 0;
        }
        prev = cur;
        if (next >= fileBlocks) break;
        cur = next;
    }

    // At the end of the file: the last entry visited points past the new memo.
    slot->block = std::int32_t(fileBlocks);
    if (!size) {
        // With an unknown size finishWrite sets that pointer through tail, which is the header
        // after the step limit.
        slot->tail = capped ? 0 : prev;
        return 0;
    }
    const std::uint32_t end = fileBlocks + needed;
    if (int code = setNext(prev, end); code != 0) return code;
    // After the step limit the header's field is set as well as the last entry's.
    return capped && prev != 0 ? writeHeaderNext(end) : 0;
}

int MemoStore::finishWrite(const MemoSlot& slot, std::string_view text) {
    // Keeps the dBase IV length, the text plus 8, within 32 bits.
    if (text.size() > 0xFFFFFFF0u) return kMemoWriteError;
    std::string out;
    out.reserve(text.size() + 8);
    std::uint8_t h[8];
    switch (m_type) {
        case MemoType::DBase4:
            std::memcpy(h, kGroupMark.data(), 4);
            putLe32(h + 4, std::uint32_t(text.size() + 8));
            out.append(reinterpret_cast<const char*>(h), 8).append(text);
            break;
        case MemoType::FoxPro:
            putBe32(h, 1);
            putBe32(h + 4, std::uint32_t(text.size()));
            out.append(reinterpret_cast<const char*>(h), 8).append(text);
            break;
        case MemoType::DBase3:
            // No length is stored: the memo ends at its first end mark, where read stops.
            out.append(text).append(2, char(kEndMark));
            break;
    }
    const std::uint64_t at = std::uint64_t(slot.block) * m_blockSize;
    if (int code = m_file.writeAt(at, out.data(), out.size()); code != 0) return code;
    if (m_type == MemoType::DBase4) {
        // A known size needs nothing more, since beginWrite already linked the chain; with an
        // unknown one the tail entry now points past the memo, counted by blocksFor as beginWrite
        // counts.
        return slot.tail ? setNext(*slot.tail, std::uint32_t(slot.block) + blocksFor(text.size())) : 0;
    }
    // Other programs append at the header's next block: move it past the new memo.
    std::uint32_t next = 0;
    if (int code = readHeaderNext(&next); code != 0) return code;
    // The header only moves forward: a 600-byte dBase III text at block 1 in 512-byte blocks
    // writes 602 bytes and ends at block 3.
    const std::uint32_t end = std::uint32_t(slot.block) + ceilDiv(out.size(), m_blockSize);
    return end > next ? writeHeaderNext(end) : 0;
}

int MemoStore::release(std::int32_t block) {
    if (m_type != MemoType::DBase4 || block <= 0) return 0;
    std::uint64_t size = 0;
    if (int code = fileSize(&size); code != 0) return code;
    // The file is not padded here, so its size in blocks is rounded up.
    const std::uint32_t fileBlocks = ceilDiv(size, m_blockSize);
    std::uint32_t blocks = 0;
    if (int code = memoBlocks(std::uint32_t(block), fileBlocks, &blocks); code != 0) return code;
    return blocks > 0 ? freeGroup(std::uint32_t(block), blocks, fileBlocks) : 0;
}

int MemoStore::sealHeader() {
    std::uint64_t size = 0;
    if (int code = fileSize(&size); code != 0) return code;
    // Never below the first data block: a 1030-byte file in 512-byte blocks gives 3.
    return writeHeaderNext(std::max(ceilDiv(size, m_blockSize), firstDataBlock()));
}

}  // namespace zelko::engine
