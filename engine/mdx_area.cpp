/*
 * Keeps, for each work area 1..kWorkAreaCount, its open index state and any index file being
 * built, in arrays indexed directly by area number. The read and write brackets wrap the semaphore
 * only for shared indexes. When the semaphore reports another program's change, every tag header
 * is re-read and cached nodes and cursors are dropped. SyncTag positions a tag on the current
 * record. It builds the record's key, seeks it and, for non-unique tags, steps across equal keys
 * until the record number matches. CloseIndexArea writes dirty headers, closes the file and logs
 * out of the semaphore before rethrowing the first exception it caught.
 */
#include "mdx_area.h"

#include <array>
#include <cctype>
#include <exception>

#include "errors.h"
#include "mdx_keys.h"
#include "mdx_tree.h"
#include "os_misc.h"
#include "workarea.h"

namespace zelko::engine::mdx {

namespace {

// One slot more than the number of areas, so area n uses slot n and slot 0 stays empty.
std::array<std::unique_ptr<TIndexArea>, kWorkAreaCount + 1> g_areas;
std::array<std::unique_ptr<TIndexFile>, kWorkAreaCount + 1> g_builds;

// Counts ReloadTagHeaders calls over the whole program, for ReloadCount.
int g_reloads = 0;

bool validArea(int n) { return n >= 1 && n <= kWorkAreaCount; }

// Character keys are shown as their raw key bytes. Other key types are turned into text by
// KeyText.
std::string keyForMessage(const TWorkArea& area, const TOpenTag& tag, const std::uint8_t* key) {
    if (tag.type == 'C') return std::string(reinterpret_cast<const char*>(key), std::size_t(tag.keyLength));
    return KeyText(area, tag, key);
}

}  // namespace

TIndexArea* IndexAreaOf(int areaNo) { return validArea(areaNo) ? g_areas[areaNo].get() : nullptr; }

void SetIndexArea(int areaNo, std::unique_ptr<TIndexArea> state) {
    if (validArea(areaNo)) g_areas[areaNo] = std::move(state);
}

std::unique_ptr<TIndexArea> TakeIndexArea(int areaNo) {
    return validArea(areaNo) ? std::move(g_areas[areaNo]) : nullptr;
}

TIndexFile* BuildFileOf(int areaNo) { return validArea(areaNo) ? g_builds[areaNo].get() : nullptr; }

// Expects an area number in range, since the array is indexed directly. Any build file the area
// already held is destroyed and replaced.
TIndexFile& StartBuildFile(int areaNo) {
    g_builds[areaNo] = std::make_unique<TIndexFile>();
    g_builds[areaNo]->areaNo = areaNo;
    return *g_builds[areaNo];
}

void EndBuildFile(int areaNo) {
    if (validArea(areaNo)) g_builds[areaNo].reset();
}

std::string IndexFilePath(const TWorkArea& area, std::string_view name) {
    std::string tableDir, tableName;
    SplitPath(area.fileName, &tableDir, &tableName);
    // Bytes below 33 (spaces and control characters) are trimmed from both ends. "  idx\t" becomes
    // "idx" in the table's folder, giving "idx.MDX". "sales.ndx" becomes "sales.MDX". "sales.mdx"
    // is kept as given, because the extension is compared upper-cased. An empty name turns table
    // "data/CUST.DBF" into "data/CUST.MDX".
    std::size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) < 33) ++b;
    while (e > b && static_cast<unsigned char>(name[e - 1]) < 33) --e;
    name = name.substr(b, e - b);
    std::string dir, base;
    if (name.empty()) {
        dir = tableDir;
        base = tableName;
        if (auto dot = base.find_last_of('.'); dot != std::string::npos) base.resize(dot);
        return JoinPath(dir, base + ".MDX");
    }
    SplitPath(name, &dir, &base);
    if (dir.empty()) dir = tableDir;
    auto dot = base.find_last_of('.');
    if (dot == std::string::npos) {
        base += ".MDX";
    } else {
        std::string ext = base.substr(dot + 1);
        for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (ext != "MDX") base = base.substr(0, dot) + ".MDX";
    }
    return JoinPath(dir, base);
}

bool IndexShared(const TWorkArea& area) {
    // Shared only with sharing switched on, a non-virtual area, and a table opened deny-none.
    return Settings.SharingOn && !area.isVirtual && area.openMode.share == OpenMode::Share::DenyNone;
}

int ReloadCount() { return g_reloads; }

bool ReloadTagHeaders(TIndexArea& ia, TWorkArea& area) {
    ++g_reloads;
    // The cache is invalidated first, so the headers below come from disk and not from stale
    // cached pages.
    ia.index.file.invalidate();
    // Another program changed the index: a walk may meet a record again under its new key, so
    // only the steps since now count against the table's size.
    ia.walk = 0;
    // Another program may have appended records, and the record count bounds later checks such as
    // EntryRecord and SyncTag.
    RefreshRecordCount(area);
    for (auto& tag : ia.tags) {
        TagTree::Drop(tag->cursor);
        // Each tag's cursor is dropped and its header re-read. kBadPage is reported as 222, and
        // any other code as itself. The first failure stops the loop and leaves later tags unread.
        if (int code = ia.index.file.readTagHeader(tag->headerPage, tag->header); code != 0) {
            ReportError(code == kBadPage ? 222 : code,
                        "Error reading index file:  " + TagDescription(ia.index, *tag) + " [ReadAnchorNodes]");
            return false;
        }
        tag->headerDirty = false;
    }
    return true;
}

bool BeginRead(TIndexArea& ia, TWorkArea& area) {
    if (!ia.shared) return true;
    bool changed = false;
    // changed is set when another program wrote since this area last looked; only then are headers
    // reloaded. If the reload throws, the read hold is released before the exception propagates.
    if (!ia.semaphore.incRead(&changed)) return false;
    if (!changed) return true;
    try {
        return ReloadTagHeaders(ia, area);
    } catch (...) {
        EndRead(ia);
        throw;
    }
}

void EndRead(TIndexArea& ia) {
    if (!ia.shared) return;
    // A failure while leaving the read state is swallowed here.
    try {
        ia.semaphore.decRead();
    } catch (const EVovuzError&) {
        // Recorded as the last error; a closing bracket never raises.
    }
}

bool BeginWrite(TIndexArea& ia, TWorkArea& area) {
    if (!ia.shared) return true;
    bool changed = false;
    if (!ia.semaphore.lock(&changed)) return false;
    if (!changed) return true;
    // A writer works on what is on disk now: another program's changes first drop the cache.
    try {
        return ReloadTagHeaders(ia, area);
    } catch (...) {
        EndWrite(ia);
        throw;
    }
}

bool TryBeginWrite(TIndexArea& ia, TWorkArea& area, std::uint64_t waitMs, bool* refused) {
    *refused = false;
    if (!ia.shared) return true;
    bool changed = false;
    // Waits at most waitMs. When it gives up, *refused tells a quiet refusal apart from a reported
    // failure.
    if (!ia.semaphore.tryLock(&changed, waitMs, refused)) return false;
    if (!changed) return true;
    try {
        return ReloadTagHeaders(ia, area);
    } catch (...) {
        EndWrite(ia);
        throw;
    }
}

void EndWrite(TIndexArea& ia) {
    if (!ia.shared) return;
    try {
        ia.semaphore.unlock();
    } catch (const EVovuzError&) {
        // Recorded as the last error; a closing bracket never raises.
    }
}

// The refreshed record count plus one. SyncTag treats more steps than this across equal keys as a
// damaged tree.
std::uint32_t EntryLimit(TWorkArea& area) {
    RefreshRecordCount(area);
    return area.recordCount + 1;
}

std::uint32_t EntryRecord(TIndexArea& ia, TWorkArea& area, TOpenTag& tag) {
    TagTree tree(ia.index, tag);
    const std::uint32_t r = tree.recno();
    // The cached count is tried first to avoid a refresh. Only a number outside it triggers one
    // refresh, because another program may have appended. If it is still outside, the cursor is
    // dropped and 222 is reported.
    if (r >= 1 && r <= area.recordCount) return r;
    RefreshRecordCount(area);
    if (r >= 1 && r <= area.recordCount) return r;
    TagTree::Drop(tag.cursor);
    ReportError(222, "Record " + std::to_string(r) + " outside the table in index: " + TagDescription(ia.index, tag) +
                         " [GetNode]");
    return 0;
}

bool SyncTag(TIndexArea& ia, TWorkArea& area, TOpenTag& tag) {
    TagCursor& cursor = tag.cursor;
    // Positioning the controlling tag starts its walk count afresh.
    if (&tag == ia.control()) ia.walk = 0;
    // A number beyond the known count is the phantom record, even when another program has
    // since appended a record of that number: its buffer is blank and has no key in the tag.
    if (area.recNo < 1 || area.recNo > area.recordCount) {
        cursor.pos = CursorPos::AtEnd;
        cursor.eof = cursor.bof = true;
        return true;
    }
    // A record failing the tag's FOR condition has no entry: the cursor goes to the end with eof
    // set but bof clear.
    if (!PassesFor(tag)) {
        cursor.pos = CursorPos::AtEnd;
        cursor.eof = true;
        cursor.bof = false;
        return true;
    }
    std::array<std::uint8_t, kMaxKeyLength> key{};
    if (!MakeKey(area, ia.index, tag, key.data(), " [SyncIndex-0]")) return false;
    TagTree tree(ia.index, tag);
    if (!tree.seek(key.data())) return false;
    // The seek must land on an entry whose key equals the record's key; otherwise the index lacks
    // this record and 212 is reported.
    if (!tree.onEntry() || tag.cmp(tree.key(), key.data()) != 0) {
        ReportError(212, "Key: \"" + keyForMessage(area, tag, key.data()) + "\" not in index: " +
                             TagDescription(ia.index, tag) + ". [SyncIndex-1] Record: " + std::to_string(area.recNo));
        return false;
    }
    // A unique tag keeps one entry per key, so the entry found is taken as it stands. Otherwise
    // the loop steps forward through entries with the same key until the record number matches.
    // Each step must still carry the key, else 212. More steps than EntryLimit (3 records give a
    // limit of 4) reports 222.
    if (!tag.unique) {
        const std::uint32_t limit = EntryLimit(area);
        for (std::uint32_t steps = 0; tree.recno() != area.recNo; ++steps) {
            if (steps > limit || !tree.next()) {
                if (steps > limit) ReportError(222, "More equal keys than records in " + TagDescription(ia.index, tag));
                return false;
            }
            if (!tree.onEntry() || tag.cmp(tree.key(), key.data()) != 0) {
                ReportError(212, "Record with key: \"" + keyForMessage(area, tag, key.data()) + "\" not in index: " +
                                     TagDescription(ia.index, tag) + ". [SyncIndex-2]");
                return false;
            }
        }
    }
    cursor.eof = cursor.bof = false;
    return true;
}

bool WriteHeaderIfDirty(TIndexArea& ia) {
    if (!ia.index.headerDirty) return true;
    if (int code = ia.index.file.writeHeader(ia.index.header); code != 0) {
        ReportError(code, "Error writing index file: " + ia.index.name + " [SeekAndWrite]");
        return false;
    }
    ia.index.headerDirty = false;
    return true;
}

// The index state leaves the table before anything is written, so it is gone even if writing
// fails. When shared, each dirty tag header is written under a lock on the file's first byte. A
// tag whose lock fails is reported as 33 and skipped. Exceptions are held until the file is closed
// and the semaphore logged out, then the first is rethrown. False only when the area had no index.
bool CloseIndexArea(int areaNo, TWorkArea& area) {
    EndBuildFile(areaNo);
    std::unique_ptr<TIndexArea> ia = TakeIndexArea(areaNo);
    if (!ia) return false;
    std::exception_ptr first;
    try {
        for (auto& tag : ia->tags) {
            if (!tag->headerDirty) continue;
            OsFile& file = ia->index.file.os();
            if (ia->shared && file.lock(0, 1) != 0) {
                ReportError(33, "Could not lock index for writing anchor node " + TagDescription(ia->index, *tag));
                continue;
            }
            if (int code = ia->index.file.writeTagHeader(tag->headerPage, tag->header); code != 0)
                ReportError(code, "Error writing index file:  " + TagDescription(ia->index, *tag) + " [WriteAnchor]");
            if (ia->shared && file.unlock(0, 1) != 0)
                ReportError(33, "Could not unlock index after writing anchor node " + TagDescription(ia->index, *tag));
            // The tag is marked clean even when its write reported an error.
            tag->headerDirty = false;
        }
        WriteHeaderIfDirty(*ia);
    } catch (...) {
        first = std::current_exception();
    }
    ia->index.file.close();
    if (ia->shared) {
        try {
            ia->semaphore.logout(area);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    return true;
}

}  // namespace zelko::engine::mdx
