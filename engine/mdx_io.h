// Block I/O of an open index file: the header block, tag headers and nodes at their pages,
// new blocks appended at the end, and a small cache of nodes so that searches near each other
// do not read the same node twice. The cache only ever holds what is on disk: every write goes
// through it, and Invalidate drops it when another program may have changed the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mdx_cache.h"
#include "mdx_format.h"
#include "os_file.h"

namespace zelko::engine::mdx {

// Code returned for a block that lies (partly) beyond the end of the file, or a page that
// cannot hold a node.
constexpr int kBadPage = -1;
// Code returned, in cache-only mode, for a node the cache does not hold (nothing is reported).
constexpr int kNotCached = -2;

class MdxFile {
public:
    // Opens an existing file; 0 or the engine's I/O code.
    int open(const std::string& path, OpenMode mode);
    // Creates the file (truncating it), shared; 0 or a code.
    int create(const std::string& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    const std::string& path() const { return m_path; }
    OsFile& os() { return m_file; }

    // Byte count of the file as last seen (refreshed by open, Invalidate and appends).
    std::uint64_t size() const { return m_size; }

    int readHeader(HeaderBlock& h);
    int writeHeader(const HeaderBlock& h);
    int readTagHeader(std::uint32_t page, TagHeader& t);
    int writeTagHeader(std::uint32_t page, const TagHeader& t);

    // Node blocks: kBadPage for page 0-3 or a block not wholly inside the file.
    int readNode(std::uint32_t page, std::uint8_t* out);
    // The node in the cache, read there first when needed. *data stays valid until the next
    // call of this file that reads or writes a node.
    int peekNode(std::uint32_t page, const std::uint8_t** data);
    int writeNode(std::uint32_t page, const std::uint8_t* data);
    // Appends a node at the end of the file and gives its page.
    int appendBlock(const std::uint8_t* data, std::uint32_t* page);
    // Appends several consecutive blocks in one write, past the cache (a build's nodes);
    // *firstPage receives the first one's page.
    int appendBlocks(const std::uint8_t* data, std::size_t blocks, std::uint32_t* firstPage);
    // Page the next appended block gets.
    std::uint32_t endPage() const { return std::uint32_t((m_size + kPageSize - 1) / kPageSize); }

    // Forgets cached nodes and re-reads the file size.
    void invalidate();

    // While on, nodes come only from the cache (a read that holds no lock on the index): a miss
    // gives kNotCached and is noted. Turning it on clears the note.
    void setCacheOnly(bool on) {
        m_cacheOnly = on;
        if (on) m_missed = false;
    }
    bool missedCache() const { return m_missed; }

private:
    int refreshSize();
    // The cache, sized for the file to double when first used.
    NodeCache& cache();
    // Fills the cache with the blocks around a missed one, itself included.
    void readAround(std::uint32_t page);

    OsFile m_file;
    std::string m_path;
    std::uint64_t m_size = 0;
    NodeCache m_cache;
    std::vector<std::uint8_t> m_readAhead;
    bool m_cacheOnly = false;
    bool m_missed = false;
};

}  // namespace zelko::engine::mdx
