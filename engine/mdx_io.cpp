/*
 * Reads and writes the index file's header, tag headers and 1024-byte nodes at page offsets,
 * tracking the file's size and keeping node copies in a NodeCache. The cache is sized lazily from
 * the file size and dropped on close. Node reads are served from the cache or fill it, with a
 * 64-page read-ahead when the whole file fits. Node writes and single appends go to disk first and
 * then replace the cached copy. In cache-only mode a miss is reported as kNotCached instead of
 * being read.
 */
#include "mdx_io.h"

#include <algorithm>
#include <cstring>

namespace zelko::engine::mdx {

namespace {

// At least 64 slots (64 KB of nodes), even for a small file.
constexpr std::uint64_t kMinSlots = 64;
constexpr std::uint64_t kMaxSlots = 32768;  // 32 MB of nodes per open index at most

// Pages read together when a block is missed and the cache can hold the whole file.
constexpr std::uint32_t kReadAheadPages = 64;

}  // namespace

int MdxFile::open(const std::string& path, OpenMode mode) {
    // Closing first drops the old cache and read-ahead buffer, so the cache is sized again for
    // this file.
    close();
    if (int code = m_file.open(path, mode); code != 0) return code;
    m_path = path;
    return refreshSize();
}

int MdxFile::create(const std::string& path) {
    close();
    if (int code = m_file.create(path); code != 0) return code;
    m_path = path;
    m_size = 0;
    return 0;
}

void MdxFile::close() {
    m_readAhead.clear();
    m_file.close();
    m_path.clear();
    m_size = 0;
    m_cache.reset(0);
}

int MdxFile::refreshSize() {
    std::uint64_t bytes = 0;
    if (int code = m_file.size(&bytes); code != 0) return code;
    m_size = bytes;
    return 0;
}

void MdxFile::invalidate() {
    // The cache keeps its capacity; an error from the size refresh is not reported.
    m_cache.clear();
    refreshSize();
}

NodeCache& MdxFile::cache() {
    // Sized on first use to twice the file's blocks: a 1 MB file has 1024 blocks and gets 2048
    // slots. The capacity then stays until close, even if the file grows.
    if (m_cache.capacity() == 0)
        m_cache.reset(std::uint32_t(std::clamp<std::uint64_t>(m_size / kBlockSize * 2, kMinSlots, kMaxSlots)));
    return m_cache;
}

int MdxFile::readHeader(HeaderBlock& h) {
    std::size_t got = 0;
    if (int code = m_file.readAt(0, h.data(), h.size(), &got); code != 0) return code;
    return got == h.size() ? 0 : kBadPage;
}

int MdxFile::writeHeader(const HeaderBlock& h) {
    int code = m_file.writeAt(0, h.data(), h.size());
    if (code == 0) m_size = std::max<std::uint64_t>(m_size, h.size());
    return code;
}

int MdxFile::readTagHeader(std::uint32_t page, TagHeader& t) {
    // Pages 0-3 hold the header block.
    if (page < kFirstBlockPage) return kBadPage;
    std::size_t got = 0;
    if (int code = m_file.readAt(std::uint64_t(page) * kPageSize, t.data(), t.size(), &got); code != 0) return code;
    return got == t.size() ? 0 : kBadPage;
}

int MdxFile::writeTagHeader(std::uint32_t page, const TagHeader& t) {
    // Only 983 bytes are written here, so any cached copy is dropped rather than updated.
    cache().forget(page);  // read ahead with the nodes around it
    return m_file.writeAt(std::uint64_t(page) * kPageSize, t.data(), t.size());
}

int MdxFile::peekNode(std::uint32_t page, const std::uint8_t** data) {
    NodeCache& nodes = cache();
    if (std::uint8_t* hit = nodes.find(page)) {
        *data = hit;
        return 0;
    }
    // In cache-only mode a miss only sets m_missed; nothing is read.
    if (m_cacheOnly) {
        m_missed = true;
        return kNotCached;
    }
    // The whole block must lie within the known size.
    if (page < kFirstBlockPage || std::uint64_t(page) * kPageSize + kBlockSize > m_size) return kBadPage;
    // Read-ahead happens only when the cache can hold every block of the file; for example, a 40
    // KB file has 40 blocks against a cache of at least 64 slots.
    if (m_size / kBlockSize <= nodes.capacity()) {
        readAround(page);
        if (std::uint8_t* hit = nodes.find(page)) {
            *data = hit;
            return 0;
        }
    }
    std::uint8_t* block = nodes.claim(page);
    std::size_t got = 0;
    int code = m_file.readAt(std::uint64_t(page) * kPageSize, block, kBlockSize, &got);
    if (code == 0 && got != kBlockSize) code = kBadPage;
    // A failed or short read forgets the claimed slot, so its partly filled bytes are never
    // returned.
    if (code != 0) {
        nodes.forget(page);
        return code;
    }
    *data = block;
    return 0;
}

void MdxFile::readAround(std::uint32_t page) {
    // Blocks follow each other from page 4 on; the ones near a missed block are read with it.
    const std::uint32_t first = kFirstBlockPage + (page - kFirstBlockPage) / kReadAheadPages * kReadAheadPages;
    const std::uint64_t offset = std::uint64_t(first) * kPageSize;
    if (offset >= m_size) return;
    std::size_t got = 0;
    if (m_readAhead.empty()) m_readAhead.resize(std::size_t(kReadAheadPages) * kPageSize);
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(m_readAhead.size(), m_size - offset));
    // On a read error nothing is cached, and peekNode falls back to reading the single block.
    if (m_file.readAt(offset, m_readAhead.data(), wanted, &got) != 0) return;
    NodeCache& nodes = cache();
    // Copies the whole blocks at even page offsets from the window's start; blocks already cached
    // keep their copy and are marked used by find.
    for (std::uint32_t at = 0; (at + 2) * kPageSize <= got; at += 2) {
        const std::uint32_t p = first + at;
        if (p == page || nodes.find(p)) continue;
        std::memcpy(nodes.claim(p), m_readAhead.data() + std::size_t(at) * kPageSize, kBlockSize);
    }
    // The missed block last, so that no other claim can take its slot again.
    if (page >= first && (page - first + 2) * kPageSize <= got)
        std::memcpy(nodes.claim(page), m_readAhead.data() + std::size_t(page - first) * kPageSize, kBlockSize);
}

int MdxFile::readNode(std::uint32_t page, std::uint8_t* out) {
    const std::uint8_t* data = nullptr;
    if (int code = peekNode(page, &data); code != 0) return code;
    // The copy outlives later claims, which can reuse the slot behind a peeked pointer.
    std::memcpy(out, data, kBlockSize);
    return 0;
}

int MdxFile::writeNode(std::uint32_t page, const std::uint8_t* data) {
    if (page < kFirstBlockPage) return kBadPage;
    if (int code = m_file.writeAt(std::uint64_t(page) * kPageSize, data, kBlockSize); code != 0) {
        // What is on disk is unknown now; the next read must go to the file.
        cache().forget(page);
        return code;
    }
    // A write past the end grows the tracked size to the end of this block.
    m_size = std::max<std::uint64_t>(m_size, std::uint64_t(page) * kPageSize + kBlockSize);
    std::memcpy(cache().claim(page), data, kBlockSize);
    return 0;
}

int MdxFile::appendBlock(const std::uint8_t* data, std::uint32_t* page) {
    if (int code = appendBlocks(data, 1, page); code != 0) return code;
    std::memcpy(cache().claim(*page), data, kBlockSize);
    return 0;
}

int MdxFile::appendBlocks(const std::uint8_t* data, std::size_t blocks, std::uint32_t* firstPage) {
    const std::uint32_t first = endPage();
    if (int code = m_file.writeAt(std::uint64_t(first) * kPageSize, data, blocks * kBlockSize); code != 0) {
        // After a failed write the size is read back from the file, since part of the data may
        // have been written.
        refreshSize();
        return code;
    }
    // These blocks are not cached here; appendBlock caches its single block itself.
    m_size = std::uint64_t(first) * kPageSize + blocks * kBlockSize;
    *firstPage = first;
    return 0;
}

}  // namespace zelko::engine::mdx
