/*
 * Builds one tag's B-tree from a table's records. BuildTagTree checks free disk space, then reads
 * the table file directly in chunks of whole records. It points the work area at each raw record
 * so the FOR condition and key expression evaluate it, and gathers keys into in-memory runs. Full
 * runs are sorted and appended to a temporary file. One run feeds the Packer directly; several are
 * merged back through one RunReader each. Packer fills leaves and upper levels bottom-up and
 * appends the nodes in batches at the end of the index file; the last block written is the root.
 */
#include "mdx_build.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codepage.h"
#include "errors.h"
#include "file_helpers.h"
#include "mdx_keys.h"
#include "os_misc.h"
#include "workarea.h"

namespace zelko::engine::mdx {

namespace {

// A chunk holds 32 KB divided by the record length, but at least one record. 100-byte records give
// 327 per chunk.
constexpr std::size_t kChunkBytes = 32 * 1024;   // table read in chunks of whole records
constexpr std::size_t kWriteBlocks = 63;         // nodes written 63 at a time
// Split evenly among the runs being merged; see perRun in mergeRuns.
constexpr std::size_t kMergeBudget = 16u << 20;  // bytes of read buffers for all runs together

// Set by SetBuildProgress; a build calls it g_progressCalls times in all.
std::function<void()> g_progress;
int g_progressCalls = 0;
std::optional<std::int64_t> g_diskFree;
// Reset at the start of each BuildTagTree, and counted only when a run file is actually opened.
int g_lastTemporaryFiles = 0;

// One entry of a run being sorted: the key's sortable prefix, its record and where its key is.
struct SortRef {
    // The prefix is compared first. The full key is compared only when prefixes tie and the prefix
    // does not decide the order. The record number settles equal keys, so they stay in record
    // order.
    std::uint64_t prefix;
    std::uint32_t recno;
    std::uint32_t slot;
};

// Lets translation run only on records that hold a byte with the top bit set.
bool hasHighBytes(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] & 0x80) return true;
    return false;
}

std::string directoryOf(const std::string& path) {
    std::string dir, name;
    SplitPath(path, &dir, &name);
    return dir;
}

// Calls the hook `calls` times over a build: every `interval` ticks, the rest at the end.
class Progress {
public:
    explicit Progress(std::uint32_t records) {
        if (!g_progress || g_progressCalls <= 0) return;
        // Both the scan and the packer tick, so a build makes about twice as many ticks as
        // records. Hence the doubling: 1000 records and 10 calls give an interval of 200. Fewer
        // records than calls gives 0, which is raised to 2. Calls the ticks did not reach are made
        // up in finish.
        m_interval = records / std::uint32_t(g_progressCalls) * 2;
        if (m_interval == 0) m_interval = 2;
    }
    void tick() {
        if (m_interval == 0) return;
        // m_made caps the calls at g_progressCalls, however many ticks follow.
        if (++m_ticks % m_interval == 0 && m_made < g_progressCalls) {
            ++m_made;
            g_progress();
        }
    }
    void finish() {
        if (m_interval == 0) return;
        while (m_made < g_progressCalls) {
            ++m_made;
            g_progress();
        }
    }

private:
    std::uint32_t m_interval = 0;
    std::uint32_t m_ticks = 0;
    int m_made = 0;
};

// Points the work area at records read in chunks: the evaluator then takes fields from the
// raw record, and the area's own record is given back afterwards.
class RecordScan {
public:
    // The area's raw record, record number and value record are saved. valueRecord is cleared so
    // evaluation reads the raw buffer. The destructor restores all three on every return path,
    // including early error returns.
    explicit RecordScan(TWorkArea& area)
        : m_area(area), m_raw(area.raw), m_recNo(area.recNo), m_value(area.valueRecord) {
        area.valueRecord = nullptr;
    }
    ~RecordScan() {
        m_area.raw = m_raw;
        m_area.recNo = m_recNo;
        m_area.valueRecord = m_value;
    }
    RecordScan(const RecordScan&) = delete;
    RecordScan& operator=(const RecordScan&) = delete;

private:
    TWorkArea& m_area;
    std::vector<std::uint8_t> m_raw;
    std::uint32_t m_recNo;
    std::uint8_t* m_value;
};

// The temporary file of sorted runs; closed and erased in every case.
class RunFile {
public:
    // Runs whether or not the build succeeded, so the temporary file never outlives the build.
    ~RunFile() {
        m_file.close();
        if (!m_path.empty()) EraseFile(m_path);
    }
    bool open() {
        if (m_file.isOpen()) return true;
        // An empty name gives false with no error reported here.
        m_path = UniqueFilename();
        if (m_path.empty()) return false;
        if (int code = m_file.open(m_path, OpenMode::Compatibility()); code != 0) {
            ReportError(code, "Error writing " + m_path + " [MakeIndex]");
            return false;
        }
        ++g_lastTemporaryFiles;
        return true;
    }
    bool write(const std::uint8_t* data, std::size_t n) {
        // Writes always append at the end, so runs sit back to back in the order written.
        if (int code = m_file.writeAt(m_size, data, n); code != 0) {
            ReportError(code, "Error writing " + m_path + " [MakeIndex]");
            return false;
        }
        m_size += n;
        return true;
    }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        std::size_t got = 0;
        int code = m_file.readAt(offset, out, n, &got);
        // A short read counts as error 100.
        if (code == 0 && got != n) code = 100;
        if (code != 0) {
            ReportError(code, "Error reading " + m_path + " [MakeIndex]");
            return false;
        }
        return true;
    }
    std::uint64_t size() const { return m_size; }

private:
    OsFile m_file;
    std::string m_path;
    std::uint64_t m_size = 0;
};

// Packs sorted entries bottom-up into full nodes and appends them to the file in order.
class Packer {
public:
    // Page numbers are handed out when blocks enter the buffer, starting at the index file's
    // current end. Parent nodes can therefore name pages before they are on disk.
    Packer(TIndexFile& index, TOpenTag& tag, Progress& progress)
        : m_index(index), m_tag(tag), m_progress(progress), m_leaf(m_leafBlock.data(), tag.itemLength),
          m_nextPage(index.file.endPage()), m_firstPage(m_nextPage) {
        m_buffer.reserve(kWriteBlocks * kBlockSize);
    }

    bool add(const std::uint8_t* key, std::uint32_t recno) {
        m_progress.tick();
        // In a unique tag a key equal to the previous one is dropped. Input arrives sorted, with
        // equal keys in record order, so the lowest record number is kept.
        if (m_tag.unique && m_havePrevious && m_tag.cmp(key, m_previous.data()) == 0) return true;
        std::memcpy(m_previous.data(), key, std::size_t(m_tag.keyLength));
        m_havePrevious = true;
        // A full leaf is written before the new entry goes in. Its page and last (highest) key are
        // passed up, and the new entry starts a cleared leaf.
        if (m_leaf.count() == m_tag.maxKeys) {
            const std::uint32_t page = writeBlock(m_leafBlock);
            std::array<std::uint8_t, kMaxKeyLength> last{};
            std::memcpy(last.data(), m_leaf.key(m_leaf.count() - 1), std::size_t(m_tag.keyLength));
            clear(m_leafBlock);
            if (!placeAbove(0, page, last.data())) return false;
        }
        const int n = m_leaf.count();
        m_leaf.setNumber(n, recno);
        std::memcpy(m_leaf.key(n), key, std::size_t(m_tag.keyLength));
        m_leaf.setCount(n + 1);
        m_leaf.setTrailing(0);
        return flushIfFull();
    }

    // Writes the last leaf and every level that holds entries; the last block is the root.
    bool finish(std::uint32_t* root) {
        // The final leaf is written even when empty, so a tag with no keys gets an empty leaf as
        // its root. Each non-empty level then takes the page written just below as its trailing
        // child. The block written last, the highest level, becomes the root.
        std::uint32_t last = writeBlock(m_leafBlock);
        for (NodeBlock& level : m_levels) {
            Node node(level.data(), m_tag.itemLength);
            if (node.count() == 0) continue;
            node.setTrailing(last);
            last = writeBlock(level);
        }
        *root = last;
        return flush();
    }

private:
    static void clear(NodeBlock& block) { std::memset(block.data(), 0, block.size()); }

    // Places a written node's page with its highest key in the level above it.
    bool placeAbove(std::size_t level, std::uint32_t page, const std::uint8_t* key) {
        // A level is created zeroed when first needed. When the level is full, the incoming page
        // becomes its trailing child. The node is written, and its page goes up with the incoming
        // key, which is the highest key under that node.
        if (level == m_levels.size()) m_levels.emplace_back().fill(0);
        Node node(m_levels[level].data(), m_tag.itemLength);
        if (node.count() == m_tag.maxKeys) {
            node.setTrailing(page);
            const std::uint32_t written = writeBlock(m_levels[level]);
            clear(m_levels[level]);
            return placeAbove(level + 1, written, key);
        }
        const int n = node.count();
        node.setNumber(n, page);
        std::memcpy(node.key(n), key, std::size_t(m_tag.keyLength));
        node.setCount(n + 1);
        return flushIfFull();
    }

    std::uint32_t writeBlock(const NodeBlock& block) {
        m_buffer.insert(m_buffer.end(), block.begin(), block.end());
        const std::uint32_t page = m_nextPage;
        // Each block takes kBlockSize / kPageSize pages.
        m_nextPage += kBlockSize / kPageSize;
        return page;
    }

    // Writes once kWriteBlocks blocks have gathered.
    bool flushIfFull() { return m_buffer.size() < kWriteBlocks * kBlockSize || flush(); }

    bool flush() {
        if (m_buffer.empty()) return true;
        std::uint32_t first = 0;
        int code = m_index.file.appendBlocks(m_buffer.data(), m_buffer.size() / kBlockSize, &first);
        // The file must place the batch exactly at the page numbers already handed out. Otherwise
        // nodes would point to the wrong pages, and 254 is reported.
        if (code == 0 && first != m_firstPage) code = 254;
        if (code != 0) {
            ReportError(code, "Error writing index file: " + TagDescription(m_index, m_tag) + " [MakeIndex]");
            return false;
        }
        // The next batch lands after this one, counted in pages.
        m_firstPage += std::uint32_t(m_buffer.size() / kPageSize);
        m_buffer.clear();
        return true;
    }

    TIndexFile& m_index;
    TOpenTag& m_tag;
    Progress& m_progress;
    NodeBlock m_leafBlock{};
    Node m_leaf;
    std::vector<NodeBlock> m_levels;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_nextPage;
    std::uint32_t m_firstPage;  // page of the first block in the buffer
    std::array<std::uint8_t, kMaxKeyLength> m_previous{};
    bool m_havePrevious = false;
};

// Reads one sorted run back from the temporary file through its own buffer.
class RunReader {
public:
    // The buffer is rounded down to whole entries, and holds at least one.
    RunReader(RunFile& file, const TOpenTag& tag, std::uint64_t offset, std::uint64_t entries, std::size_t buffer)
        : m_file(file), m_tag(tag), m_offset(offset), m_left(entries), m_entrySize(std::size_t(tag.keyLength) + 4),
          m_buffer(std::max<std::size_t>(buffer / m_entrySize, 1) * m_entrySize) {}

    // Moves to the next entry; false at the end of the run (or after a reported read error).
    bool advance() {
        // The prefix is cached per entry so the merge comparisons do not recompute it.
        if (!step()) return false;
        m_prefix = SortPrefix(m_tag.type, key(), m_tag.keyLength, m_tag.descending);
        return true;
    }
    const std::uint8_t* key() const { return m_buffer.data() + m_at; }
    std::uint32_t recno() const { return Get32(m_buffer.data() + m_at + m_entrySize - 4); }
    std::uint64_t prefix() const { return m_prefix; }
    bool error() const { return m_error; }

private:
    // m_at and m_filled start at 0, so the first step overruns the empty buffer and loads the
    // first batch. Each refill reads at most a buffer's worth of the entries left.
    bool step() {
        m_at += m_entrySize;
        if (m_at < m_filled) return true;
        if (m_left == 0) return false;
        const std::uint64_t n = std::min<std::uint64_t>(m_left, m_buffer.size() / m_entrySize);
        if (!m_file.read(m_offset, m_buffer.data(), std::size_t(n) * m_entrySize)) {
            m_error = true;
            return false;
        }
        m_offset += n * m_entrySize;
        m_left -= n;
        m_filled = std::size_t(n) * m_entrySize;
        m_at = 0;
        return true;
    }

    RunFile& m_file;
    const TOpenTag& m_tag;
    std::uint64_t m_offset;
    std::uint64_t m_left;
    std::size_t m_entrySize;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_filled = 0;
    std::size_t m_at = 0;
    std::uint64_t m_prefix = 0;
    bool m_error = false;
};

// Keys and their sortable references for one run.
class Run {
public:
    // Key space for kRunEntries keys is allocated up front. MakeKey writes into nextKey() and
    // commit() then records it. A key written without a commit is overwritten by the next one.
    Run(TOpenTag& tag) : m_tag(tag), m_keys(kRunEntries * std::size_t(tag.keyLength)) { m_refs.reserve(kRunEntries); }

    bool full() const { return m_refs.size() == kRunEntries; }
    bool empty() const { return m_refs.empty(); }
    std::size_t size() const { return m_refs.size(); }
    std::uint8_t* nextKey() { return m_keys.data() + m_refs.size() * std::size_t(m_tag.keyLength); }
    void commit(std::uint32_t recno) {
        const std::uint32_t slot = std::uint32_t(m_refs.size());
        m_refs.push_back({SortPrefix(m_tag.type, key(slot), m_tag.keyLength, m_tag.descending), recno, slot});
    }
    const std::uint8_t* key(std::uint32_t slot) const { return m_keys.data() + std::size_t(slot) * m_tag.keyLength; }

    void sort() {
        const bool decides = PrefixDecides(m_tag.type, m_tag.keyLength);
        std::sort(m_refs.begin(), m_refs.end(), [&](const SortRef& a, const SortRef& b) {
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            if (!decides) {
                int r = m_tag.cmp(key(a.slot), key(b.slot));
                if (r != 0) return r < 0;
            }
            return a.recno < b.recno;
        });
    }
    const std::vector<SortRef>& refs() const { return m_refs; }
    void clear() { m_refs.clear(); }

    // Appends the sorted run to the file as key + record number entries.
    bool writeTo(RunFile& file) {
        // Each entry is the key's bytes followed by the 4-byte record number.
        const std::size_t keyLength = std::size_t(m_tag.keyLength);
        std::vector<std::uint8_t> out(m_refs.size() * (keyLength + 4));
        std::uint8_t* p = out.data();
        for (const SortRef& r : m_refs) {
            std::memcpy(p, key(r.slot), keyLength);
            Put32(p + keyLength, r.recno);
            p += keyLength + 4;
        }
        return file.write(out.data(), out.size());
    }

private:
    TOpenTag& m_tag;
    std::vector<std::uint8_t> m_keys;
    std::vector<SortRef> m_refs;
};

// Merges the runs of the file: the heads in order, each replacement placed by binary search.
bool mergeRuns(RunFile& file, const std::vector<std::uint64_t>& runSizes, TOpenTag& tag, Packer& packer) {
    const std::size_t entrySize = std::size_t(tag.keyLength) + 4;
    // The budget is divided among the runs and clamped to 4 KB..1 MB per run. 40 runs get 419430
    // bytes each, while 2 runs would get 8 MB and are capped at 1 MB.
    const std::size_t perRun = std::clamp<std::size_t>(kMergeBudget / std::max<std::size_t>(runSizes.size(), 1),
                                                       4096, 1u << 20);
    std::vector<RunReader> readers;
    readers.reserve(runSizes.size());
    std::uint64_t offset = 0;
    // Runs lie end to end in the file, so each starts after the previous run's entries × entrySize
    // bytes.
    for (std::uint64_t entries : runSizes) {
        readers.emplace_back(file, tag, offset, entries, perRun);
        offset += entries * entrySize;
    }
    const bool decides = PrefixDecides(tag.type, tag.keyLength);
    auto less = [&](const RunReader& a, const RunReader& b) {
        if (a.prefix() != b.prefix()) return a.prefix() < b.prefix();
        if (!decides) {
            int r = tag.cmp(a.key(), b.key());
            if (r != 0) return r < 0;
        }
        return a.recno() < b.recno();
    };
    // The heads stay sorted by less, so the lowest key is always in front. upper_bound inserts
    // after equal heads, and a consumed reader goes back in by binary search once it advances.
    std::vector<RunReader*> heads;
    for (RunReader& r : readers) {
        if (r.advance()) {
            heads.insert(std::upper_bound(heads.begin(), heads.end(), &r,
                                          [&](RunReader* x, RunReader* y) { return less(*x, *y); }),
                         &r);
        } else if (r.error()) {
            return false;
        }
    }
    while (!heads.empty()) {
        RunReader* lowest = heads.front();
        if (!packer.add(lowest->key(), lowest->recno())) return false;
        heads.erase(heads.begin());
        if (lowest->advance()) {
            heads.insert(std::upper_bound(heads.begin(), heads.end(), lowest,
                                          [&](RunReader* x, RunReader* y) { return less(*x, *y); }),
                         lowest);
        } else if (lowest->error()) {
            return false;
        }
    }
    return true;
}

// Bytes the build may need: keys and record numbers, plus a node per level of an estimated depth.
std::uint64_t neededBytes(std::uint32_t records, const TOpenTag& tag) {
    // divisions counts how often records can be divided by maxKeys before reaching 0, and depth
    // adds 2. With 10000 records, maxKeys 50 and keyLength 10, the steps are 200 then 4, so depth
    // is 4. The bytes are 140000 for entries plus 205824 + 5120 + 1024 + 1024 for the levels,
    // 352992 in all, or 344 KB.
    int divisions = 0;
    for (std::uint64_t c = records / std::uint32_t(tag.maxKeys); c > 0; c /= std::uint32_t(tag.maxKeys)) ++divisions;
    const int depth = 2 + divisions;
    std::uint64_t bytes = std::uint64_t(tag.keyLength + 4) * records;
    std::uint64_t perLevel = records;
    for (int level = 1; level <= depth; ++level) {
        perLevel /= std::uint32_t(tag.maxKeys);
        bytes += 1024 * perLevel + 1024;
    }
    return bytes;
}

}  // namespace

void SetBuildProgress(std::function<void()> step, int calls) {
    g_progress = std::move(step);
    g_progressCalls = calls;
}

void SetDiskFreeForTesting(std::optional<std::int64_t> kilobytes) { g_diskFree = kilobytes; }

int LastBuildTemporaryFiles() { return g_lastTemporaryFiles; }

bool BuildTagTree(TWorkArea& area, TIndexFile& index, TOpenTag& tag, std::uint32_t* rootPage, bool* holdsKeys) {
    // Reset per build, so LastBuildTemporaryFiles describes only the latest one.
    g_lastTemporaryFiles = 0;
    *holdsKeys = false;
    const std::uint32_t records = area.recordCount;

    // The test override, when set, replaces the free space of the index file's folder. Both sides
    // are in kilobytes.
    const std::int64_t freeKB = g_diskFree ? *g_diskFree : DiskFreeKB(directoryOf(index.file.path()));
    const std::int64_t neededKB = std::int64_t(neededBytes(records, tag) / 1024);
    if (freeKB < neededKB) {
        ReportError(227, "Available disk space: " + std::to_string(freeKB) + " KBytes;needed: " +
                             std::to_string(neededKB) + " KBytes [MakeIndex]");
        return false;
    }

    Progress progress(records);
    Run run(tag);
    RunFile runFile;
    std::vector<std::uint64_t> runSizes;
    {
        RecordScan scan(area);
        const std::size_t recordLength = area.recordLength;
        const std::size_t perChunk = std::max<std::size_t>(1, kChunkBytes / recordLength);
        std::vector<std::uint8_t> chunk(perChunk * recordLength);
        for (std::uint32_t first = 1; first <= records;) {
            const std::size_t n = std::min<std::size_t>(perChunk, records - first + 1);
            std::size_t got = 0;
            // Records are read straight from the table file at headerLength + (first − 1) ×
            // recordLength; the last chunk may be shorter.
            const std::uint64_t offset = area.headerLength + std::uint64_t(first - 1) * recordLength;
            int code = area.file.readAt(offset, chunk.data(), n * recordLength, &got);
            if (code == 0 && got != n * recordLength) code = 100;
            if (code != 0) {
                ReportError(code, "Error reading " + area.fileName + " [MakeIndex]");
                return false;
            }
            for (std::size_t k = 0; k < n; ++k, ++first) {
                // The OEM translation covers every byte but the record's first.
                std::memcpy(area.raw.data(), chunk.data() + k * recordLength, recordLength);
                if (area.oemTranslation && hasHighBytes(area.raw.data() + 1, recordLength - 1))
                    OemToAnsiBuffer(area.raw.data() + 1, recordLength - 1);
                // The current record number is set so expressions and the FOR condition see this
                // record. RecordScan restores the real one afterwards.
                area.recNo = first;
                progress.tick();
                // Records failing the FOR condition give no key. *holdsKeys becomes true once any
                // record passes.
                if (!PassesFor(tag)) continue;
                *holdsKeys = true;
                // A run is written out only when another key needs room, so the last run always
                // stays in memory.
                if (run.full()) {
                    run.sort();
                    if (!runFile.open() || !run.writeTo(runFile)) return false;
                    runSizes.push_back(run.size());
                    run.clear();
                }
                if (!MakeKey(area, index, tag, run.nextKey(), " [AddIndexTag()]")) return false;
                run.commit(first);
            }
        }
    }

    Packer packer(index, tag, progress);
    run.sort();
    // A single run never touches the temporary file and feeds the packer from memory. Otherwise
    // the leftover run is appended and all runs are merged.
    if (runSizes.empty()) {
        for (const SortRef& r : run.refs())
            if (!packer.add(run.key(r.slot), r.recno)) return false;
    } else {
        if (!run.empty()) {
            if (!run.writeTo(runFile)) return false;
            runSizes.push_back(run.size());
        }
        if (!mergeRuns(runFile, runSizes, tag, packer)) return false;
    }
    if (!packer.finish(rootPage)) return false;
    // The remaining progress calls are made only after a successful build.
    progress.finish();
    return true;
}

}  // namespace zelko::engine::mdx
