#include "mdx_io.h"

#include <algorithm>
#include <cstring>

namespace zelko::engine::mdx {

namespace {

constexpr std::uint32_t kMinSlots = 16;
constexpr std::uint32_t kMaxSlots = 4096;  // 4 MB of nodes per open index at most

std::uint32_t slotsFor(std::uint64_t fileSize) {
    std::uint64_t blocks = fileSize / kBlockSize;
    std::uint32_t slots = kMinSlots;
    while (slots < kMaxSlots && slots < blocks) slots <<= 1;
    return slots;
}

std::uint32_t hashPage(std::uint32_t page) { return (page >> 1) * 0x9E3779B1u; }

}  // namespace

int MdxFile::open(const std::string& path, OpenMode mode) {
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
    m_file.close();
    m_path.clear();
    m_size = 0;
    m_tags.clear();
    m_blocks.clear();
    m_mask = 0;
}

int MdxFile::refreshSize() {
    std::uint64_t bytes = 0;
    if (int code = m_file.size(&bytes); code != 0) return code;
    m_size = bytes;
    return 0;
}

void MdxFile::invalidate() {
    std::fill(m_tags.begin(), m_tags.end(), 0u);
    refreshSize();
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
    if (page < kFirstBlockPage) return kBadPage;
    std::size_t got = 0;
    if (int code = m_file.readAt(std::uint64_t(page) * kPageSize, t.data(), t.size(), &got); code != 0) return code;
    return got == t.size() ? 0 : kBadPage;
}

int MdxFile::writeTagHeader(std::uint32_t page, const TagHeader& t) {
    return m_file.writeAt(std::uint64_t(page) * kPageSize, t.data(), t.size());
}

const std::uint8_t* MdxFile::cached(std::uint32_t page) const {
    if (m_mask == 0) return nullptr;
    std::uint32_t slot = hashPage(page) & m_mask;
    return m_tags[slot] == page + 1 ? m_blocks.data() + std::size_t(slot) * kBlockSize : nullptr;
}

void MdxFile::remember(std::uint32_t page, const std::uint8_t* data) {
    std::uint32_t wanted = slotsFor(m_size);
    if (wanted > m_mask + 1 || m_mask == 0) {
        m_tags.assign(wanted, 0);
        m_blocks.assign(std::size_t(wanted) * kBlockSize, 0);
        m_mask = wanted - 1;
    }
    std::uint32_t slot = hashPage(page) & m_mask;
    m_tags[slot] = page + 1;
    std::memcpy(m_blocks.data() + std::size_t(slot) * kBlockSize, data, kBlockSize);
}

int MdxFile::readNode(std::uint32_t page, std::uint8_t* out) {
    if (const std::uint8_t* hit = cached(page)) {
        std::memcpy(out, hit, kBlockSize);
        return 0;
    }
    if (page < kFirstBlockPage || std::uint64_t(page) * kPageSize + kBlockSize > m_size) return kBadPage;
    std::size_t got = 0;
    if (int code = m_file.readAt(std::uint64_t(page) * kPageSize, out, kBlockSize, &got); code != 0) return code;
    if (got != kBlockSize) return kBadPage;
    remember(page, out);
    return 0;
}

int MdxFile::writeNode(std::uint32_t page, const std::uint8_t* data) {
    if (page < kFirstBlockPage) return kBadPage;
    if (int code = m_file.writeAt(std::uint64_t(page) * kPageSize, data, kBlockSize); code != 0) {
        // What is on disk is unknown now; the next read must go to the file.
        if (m_mask) m_tags[hashPage(page) & m_mask] = 0;
        return code;
    }
    m_size = std::max<std::uint64_t>(m_size, std::uint64_t(page) * kPageSize + kBlockSize);
    remember(page, data);
    return 0;
}

int MdxFile::appendBlock(const std::uint8_t* data, std::uint32_t* page) {
    return appendBlocks(data, 1, page);
}

int MdxFile::appendBlocks(const std::uint8_t* data, std::size_t blocks, std::uint32_t* firstPage) {
    const std::uint32_t first = endPage();
    if (int code = m_file.writeAt(std::uint64_t(first) * kPageSize, data, blocks * kBlockSize); code != 0) {
        refreshSize();
        return code;
    }
    m_size = std::uint64_t(first) * kPageSize + blocks * kBlockSize;
    *firstPage = first;
    return 0;
}

}  // namespace zelko::engine::mdx
