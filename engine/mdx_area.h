// Per work area index state (the open index, its tags, the controlling tag, the found flag,
// the semaphore) and the steps that opening, navigation, searching and maintenance share:
// the read and write brackets, re-reading tag headers after another program's change, and
// positioning a tag on the current record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mdx_semaphore.h"
#include "mdx_tag.h"

namespace zelko::engine {
struct TWorkArea;
}

namespace zelko::engine::mdx {

struct TIndexArea {
    TIndexFile index;
    std::vector<std::unique_ptr<TOpenTag>> tags;  // in tag-table order
    int controlling = 0;                          // tag-table position; 0 = record order
    bool found = false;
    bool shared = false;  // other programs may use the index: the semaphore protocol applies
    IndexSemaphore semaphore;
    // Entries stepped since the controlling tag was last positioned; a walk longer than the
    // table is a damaged tree (nodes referenced twice).
    std::int64_t walk = 0;

    TOpenTag* control() const { return controlling > 0 ? tags[controlling - 1].get() : nullptr; }
};

// The index state of work area n (1-35), or nullptr when it has no open index.
TIndexArea* IndexAreaOf(int areaNo);
void SetIndexArea(int areaNo, std::unique_ptr<TIndexArea> state);
std::unique_ptr<TIndexArea> TakeIndexArea(int areaNo);

// The file of a build started by CreateMdxHeader in work area n.
TIndexFile* BuildFileOf(int areaNo);
TIndexFile& StartBuildFile(int areaNo);
void EndBuildFile(int areaNo);

// The index file for a name given to SetIndexTo or MakeIndex: the extension ".MDX" and, without
// a folder, the table's folder; an empty name gives the table's own name.
std::string IndexFilePath(const TWorkArea& area, std::string_view name);

// Whether an index opened on this table is shared with other programs.
bool IndexShared(const TWorkArea& area);

// The read and write brackets of the semaphore protocol (nothing for an unshared index). The
// opening half re-reads the tag headers when another program changed the index.
bool BeginRead(TIndexArea& ia, TWorkArea& area);
void EndRead(TIndexArea& ia);
bool BeginWrite(TIndexArea& ia, TWorkArea& area);
// BeginWrite that waits at most waitMs for readers and then gives up quietly: false with
// *refused set and nothing held.
bool TryBeginWrite(TIndexArea& ia, TWorkArea& area, std::uint64_t waitMs, bool* refused);
void EndWrite(TIndexArea& ia);

class ReadBracket {
public:
    ReadBracket(TIndexArea& ia, TWorkArea& area) : m_ia(ia) { m_open = BeginRead(ia, area); }
    ~ReadBracket() {
        if (m_open) EndRead(m_ia);
    }
    bool ok() const { return m_open; }
    ReadBracket(const ReadBracket&) = delete;
    ReadBracket& operator=(const ReadBracket&) = delete;

private:
    TIndexArea& m_ia;
    bool m_open;
};

// Runs a read of the index that can start over (it sets everything it changes): first from the
// nodes this area cached, without taking the read state, then, when a node was not cached or
// another program wrote meanwhile, again under the read bracket. The first try costs one small
// read of the semaphore file instead of the bracket's locked reads and writes. False when the
// bracket could not be taken (reported).
template <class Work>
bool ReadIndex(TIndexArea& ia, TWorkArea& area, Work&& work) {
    if (ia.shared && ia.semaphore.quickReadsAllowed()) {
        MdxFile& file = ia.index.file;
        file.setCacheOnly(true);
        try {
            work();
        } catch (...) {
            file.setCacheOnly(false);
            throw;
        }
        file.setCacheOnly(false);
        if (!file.missedCache() && ia.semaphore.idleSinceSeen()) return true;
    }
    ReadBracket read(ia, area);
    if (!read.ok()) return false;
    work();
    return true;
}

// Re-reads every tag header from the file and drops the cached nodes and paths.
bool ReloadTagHeaders(TIndexArea& ia, TWorkArea& area);
// Test support: how often that happened in this program.
int ReloadCount();

// Most entries a tag can hold: the table's records (refreshed).
std::uint32_t EntryLimit(TWorkArea& area);

// The record number of the entry the tag's cursor stands on; a number outside the table
// (after refreshing its count) reports 222 and gives 0.
std::uint32_t EntryRecord(TIndexArea& ia, TWorkArea& area, TOpenTag& tag);

// Positions the tag on the current record (SyncIndex): at its end when the record is not in
// the tag (outside the table, or failing the FOR condition); 212 when its key is missing.
bool SyncTag(TIndexArea& ia, TWorkArea& area, TOpenTag& tag);

// Writes the header block when a node was appended since it was last written (at close).
bool WriteHeaderIfDirty(TIndexArea& ia);

// Closes the index of work area n: dirty tag headers and header written, semaphore logout.
bool CloseIndexArea(int areaNo, TWorkArea& area);

}  // namespace zelko::engine::mdx
