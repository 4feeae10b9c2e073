/*
 * Moves the current work area's record position and edits its records, following the controlling
 * index whenever the index layer is installed and active and the area is not virtual. Every move
 * goes through readRecord, which loads the raw record and defers its conversion to values, and
 * deleted records are stepped over when Settings.HideDeleted is set. Running off either end lands
 * on a phantom position, recordCount + 1, with both end flags set and the buffers cleared.
 * Index-driven moves and key maintenance are bracketed by a Semaphore, read for moves and lock for
 * writes, and after a move the index notes the keys at the new position. Pack and Zap take the
 * table file exclusively through ExclusiveUse and hand it back shared.
 */
#include "navigation.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dbf_file.h"
#include "errors.h"
#include "layers.h"
#include "workarea.h"

namespace zelko::engine {

namespace {

// Gives the installed index layer only when it reports an active index and the area is not
// virtual; null means navigation uses physical record order.
IndexLayer* activeIndex(const TWorkArea& a) {
    IndexLayer* layer = InstalledIndexLayer();
    return (layer && !a.isVirtual && layer->IndexActive()) ? layer : nullptr;
}

// Brackets an index-driven move or key maintenance; closed on every exit path.
class Semaphore {
public:
    // A null layer makes both constructor and destructor do nothing, so callers construct it
    // whether or not an index is active; copying is deleted so each open is closed exactly once.
    Semaphore(IndexLayer* layer, bool write) : m_layer(layer), m_write(write) {
        if (m_layer) m_write ? m_layer->IndexLockSemaphore(true) : m_layer->IndexReadSemaphore(true);
    }
    ~Semaphore() {
        if (m_layer) m_write ? m_layer->IndexLockSemaphore(false) : m_layer->IndexReadSemaphore(false);
    }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

private:
    IndexLayer* m_layer;
    bool m_write;
};

// With HideDeleted off every record is visible. Virtual areas keep the deletion mark in the first
// value byte (nonzero means deleted), real tables in the first raw byte.
bool visible(const TWorkArea& a) {
    if (!Settings.HideDeleted) return true;
    return a.isVirtual ? a.valueRecord[0] == 0 : a.raw[0] != kRecordDeleted;
}

// Conversion to the value record is deferred by RawToValueLater; a false result makes every caller
// abandon the move at once.
bool readRecord(TWorkArea& a, std::uint32_t n) {
    if (!GetDbfRecord(a, n)) return false;
    RawToValueLater(a);
    return true;
}

// With recordCount 10 this gives recNo 11; both flags are set, so dEOF and dBOF both answer true
// here.
void goPhantom(TWorkArea& a) {
    a.recNo = a.recordCount + 1;
    a.atEnd = a.atBeginning = true;
    ClearBuffers(a);
}

// With an index the end and begin state belongs to the index layer, not to the area's own flags.
bool endFlag(TWorkArea& a, IndexLayer* idx) { return idx ? idx->IndexAtEnd() : a.atEnd; }
bool beginFlag(TWorkArea& a, IndexLayer* idx) { return idx ? idx->IndexAtBegin() : a.atBeginning; }

std::string quoted(const TWorkArea& a) { return "\"" + a.fileName + "\""; }

bool inLockList(const TWorkArea& a, std::uint32_t n) {
    return std::find(a.recordLocks.begin(), a.recordLocks.end(), n) != a.recordLocks.end();
}

// Writing is allowed in exclusive use, under the file lock, or when record n is in the area's list
// of record locks.
bool mayWriteRecord(const TWorkArea& a, std::uint32_t n) {
    return a.exclusive || a.lockState == LockState::File || inLockList(a, n);
}

}  // namespace

// Starts at record 1, or at the index's first entry, and steps forward past hidden records; an
// index answering recordCount + 1 for its first entry has no entries, and the area goes phantom.
void GoTop() {
    TWorkArea* a = RequireArea("GoTop()");
    if (!a) return;
    // Refreshing here too lets a reader that opened the table empty see another program's appends.
    RefreshRecordCount(*a);
    // An empty table leaves the position and buffers as they are.
    if (a->recordCount == 0) return;
    IndexLayer* idx = activeIndex(*a);
    Semaphore sem(idx, false);
    std::uint32_t r = 1;
    if (idx) {
        r = idx->IndexFirst();
        if (r == a->recordCount + 1) {
            goPhantom(*a);
            return;
        }
    }
    if (!readRecord(*a, r)) return;
    // The walk also ends as soon as EngineStatus is nonzero, leaving the last record read.
    while (!visible(*a) && !a->atEnd && EngineStatus == 0) {
        if (idx) {
            r = idx->IndexNext();
            // Forcing r past the count makes the check below take the phantom path when the index
            // runs out.
            if (idx->IndexAtEnd()) r = a->recordCount + 1;
        } else {
            ++r;
        }
        // With recordCount 3 and records 1 to 3 all hidden, r climbs to 4 here and the area goes
        // phantom.
        if (r > a->recordCount) {
            goPhantom(*a);
            if (idx) idx->IndexSeekCurrent();
            break;
        }
        if (!readRecord(*a, r)) return;
    }
    if (idx) idx->IndexNoteKeys();
}

// Mirror of GoTop: starts at the last record or the index's last entry and steps backward past
// hidden records.
void GoBottom() {
    TWorkArea* a = RequireArea("GoBottom()");
    if (!a) return;
    RefreshRecordCount(*a);
    if (a->recordCount == 0) return;
    IndexLayer* idx = activeIndex(*a);
    Semaphore sem(idx, false);
    std::uint32_t r = a->recordCount;
    if (idx) {
        r = idx->IndexLast();
        if (r == a->recordCount + 1) {
            goPhantom(*a);
            return;
        }
    }
    if (!readRecord(*a, r)) return;
    while (!visible(*a) && EngineStatus == 0) {
        bool begin = false;
        if (idx) {
            r = idx->IndexPrior();
            begin = idx->IndexAtBegin();
        } else {
            // Tested before decrementing the unsigned r, so at r = 1 the walk ends; the 0 left in
            // r also meets r < 1.
            begin = r <= 1;
            --r;
        }
        // When every record up from the bottom is hidden the area goes phantom and the index is
        // set at both its begin and its end.
        if (r < 1 || begin) {
            goPhantom(*a);
            if (idx) {
                idx->IndexSeekCurrent();
                idx->IndexSetBegin();
                idx->IndexSetEnd();
            }
            break;
        }
        if (!readRecord(*a, r)) return;
    }
    if (idx) idx->IndexNoteKeys();
}

// Moves n visible records forward (n > 0) or back (n < 0); hidden records are stepped over without
// counting. n = 0 only rereads the current record, or clears the buffers at end or on an empty
// table.
void Skip(std::int64_t n) {
    TWorkArea* a = RequireArea("Skip()");
    if (!a) return;
    IndexLayer* idx = activeIndex(*a);
    if (n == 0) {
        if (a->recordCount == 0 || endFlag(*a, idx))
            ClearBuffers(*a);
        else
            readRecord(*a, a->recNo);
        return;
    }
    // Skipping forward at end is error 212, while skipping backward at the beginning returns
    // quietly below.
    if (n > 0 && endFlag(*a, idx)) {
        ReportError(212, "Database " + quoted(*a) + " is past EOF. [SKIP]");
        return;
    }
    if (a->recordCount == 0) {
        a->atEnd = a->atBeginning = true;
        ReportError(212, "Database " + quoted(*a) + " is empty. [SKIP]");
        return;
    }
    if (n < 0 && beginFlag(*a, idx)) return;

    // The flags are cleared before moving and set again only by the phantom or GoTop paths below.
    a->atEnd = a->atBeginning = false;
    bool endHit = false;
    {
        // Scoped to the loops, so this read semaphore is closed before GoTop below opens its own.
        Semaphore sem(idx, false);
        std::int64_t c = 0;
        if (n > 0) {
            while (c < n) {
                std::uint32_t cur = a->recNo;
                std::uint32_t next;
                if (idx) {
                    next = idx->IndexNext();
                    // The index hands back the current record when it has no next entry, which
                    // marks the end.
                    if (next == cur) endHit = true;
                } else {
                    // The count is re-read only when the next record lies beyond what is known:
                    // records never disappear while the table is open shared, so this sees
                    // another program's appends exactly when they matter.
                    next = cur + 1;
                    if (next > a->recordCount) RefreshRecordCount(*a);
                    if (next > a->recordCount) endHit = true;
                }
                if (endHit) break;
                if (!readRecord(*a, next)) return;
                // Only visible records count: Skip(2) from record 1 with record 2 deleted and
                // hidden reads 2, 3 and 4 and stops on 4.
                if (visible(*a)) ++c;
            }
        } else {
            while (c > n) {
                std::uint32_t cur = a->recNo;
                std::uint32_t prev;
                if (idx) {
                    prev = idx->IndexPrior();
                    if (prev == cur) endHit = true;
                } else {
                    // With cur at 1 the end is flagged before prev would wrap to 0.
                    if (cur <= 1) endHit = true;
                    prev = cur - 1;
                }
                if (endHit) break;
                if (!readRecord(*a, prev)) return;
                if (visible(*a)) --c;
            }
        }
    }
    // Forward overrun goes phantom; backward overrun goes to the first visible record through
    // GoTop and then flags the beginning.
    if (endHit) {
        if (n > 0) {
            goPhantom(*a);
            if (idx) idx->IndexSeekCurrent();
        } else {
            GoTop();
            a->atBeginning = true;
            if (idx) idx->IndexSetBegin();
            // GoTop ends on the phantom when every record is hidden; the buffers are then cleared.
            if (a->recNo > a->recordCount) ClearBuffers(*a);
        }
    }
    if (idx) idx->IndexNoteKeys();
}

// Positions on record n by physical number without skipping hidden records, then re-synchronises
// the index to it.
void Go(std::int64_t n) {
    TWorkArea* a = RequireArea("Go()");
    if (!a) return;
    // A number past the known count refreshes it first, so records appended by another program can
    // be reached.
    if (n > std::int64_t(a->recordCount)) RefreshRecordCount(*a);
    auto message = [&] {
        return "Invalid record number = " + std::to_string(n) + " Database " + quoted(*a) + " [GO]";
    };
    if (a->recordCount == 0) {
        a->atEnd = a->atBeginning = true;
        ClearBuffers(*a);
        ReportError(212, message());
        return;
    }
    if (n >= 1 && n <= std::int64_t(a->recordCount)) {
        a->atEnd = a->atBeginning = false;
        IndexLayer* idx = activeIndex(*a);
        Semaphore sem(idx, false);
        if (!readRecord(*a, std::uint32_t(n))) return;
        if (idx) {
            idx->IndexSeekCurrent();
            idx->IndexNoteKeys();
        }
        return;
    }
    // Any n outside 1..recordCount, zero and negatives included, sets the phantom number and atEnd
    // but leaves atBeginning and the buffers unchanged.
    a->recNo = a->recordCount + 1;
    a->atEnd = true;
    ReportError(212, message());
}

std::uint32_t RecCount() {
    TWorkArea* a = RequireArea("RecCount()");
    if (!a) return 0;
    // The count is re-read on every call.
    RefreshRecordCount(*a);
    return a->recordCount;
}

std::uint32_t RecNo() {
    TWorkArea* a = RequireArea("RecNo()");
    return a ? a->recNo : 0;
}

std::uint32_t RecSize() {
    TWorkArea* a = RequireArea("RecSize()");
    return a ? a->recordLength : 0;
}

bool dEOF() {
    TWorkArea* a = RequireArea("dEOF()");
    if (!a) return true;
    // Records never disappear while a table is open shared (pack and zap need it alone), so
    // a fresh count can only change the answer when the position is beyond the known one.
    if (a->recNo > a->recordCount) {
        RefreshRecordCount(*a);
        if (a->recNo > a->recordCount) a->atEnd = true;
    }
    IndexLayer* idx = activeIndex(*a);
    // With an index, its end state answers even after the refresh above.
    return idx ? idx->IndexAtEnd() : a->atEnd;
}

bool dBOF() {
    TWorkArea* a = RequireArea("dBOF()");
    if (!a) return true;
    IndexLayer* idx = activeIndex(*a);
    return idx ? idx->IndexAtBegin() : a->atBeginning;
}

// In shared use with SharingOn the file lock or append lock is required; exclusive use or sharing
// off skips the check.
void Append() {
    TWorkArea* a = RequireArea("Append()");
    if (!a) return;
    if (!a->exclusive && Settings.SharingOn && a->lockState != LockState::File &&
        a->lockState != LockState::Append) {
        ReportError(5, "File must be locked to append: " + a->fileName + " [APPEND]");
        return;
    }
    // Refreshing first places the new record right after any that another program appended, at
    // recordCount + 1.
    RefreshRecordCount(*a);
    ValueToRaw(*a);
    IndexLayer* idx = activeIndex(*a);
    {
        // The lock semaphore covers both the record write and the index key addition.
        Semaphore sem(idx, true);
        if (!PutDbfRecord(*a, a->recordCount + 1)) return;
        RawToValue(*a);
        if (idx) idx->IndexAddKeys();
    }
    a->atEnd = a->atBeginning = false;
}

// Checks position, then write permission, then writes the value record over the current record,
// moving index keys from the old values to the new.
void Replace() {
    TWorkArea* a = RequireArea("Replace()");
    if (!a) return;
    if (a->recNo < 1) {
        ReportError(212, "Database " + quoted(*a) + " is empty. [REPLACE]");
        return;
    }
    if (a->recNo > a->recordCount) {
        ReportError(212, "Database " + quoted(*a) + " is at EOF. [REPLACE]");
        return;
    }
    if (!mayWriteRecord(*a, a->recNo)) {
        ReportError(1200, "Record #" + std::to_string(a->recNo) + " in " + a->fileName + " [REPLACE]");
        return;
    }
    IndexLayer* idx = activeIndex(*a);
    Semaphore sem(idx, true);
    if (idx) {
        // The index needs the old keys: read the stored record back, note them, restore.
        ReadyValueRecord(*a);
        // The edited values wait in swap while the stored record is read back; clearing
        // valuePending afterwards keeps the conversion deferred by readRecord from overwriting the
        // restored values.
        std::memcpy(a->swap.data(), a->valueRecord, a->valueRecordSize);
        if (!readRecord(*a, a->recNo)) return;
        idx->IndexSaveOldKeys();
        std::memcpy(a->valueRecord, a->swap.data(), a->valueRecordSize);
        a->valuePending = false;
    }
    ValueToRaw(*a);
    if (!PutDbfRecord(*a, a->recNo)) return;
    RawToValue(*a);
    if (idx) idx->IndexUpdateKeys();
}

namespace {

// Shared by DeleteRec and RecallRec, with op naming the caller in messages. Only a recall
// refreshes the count first. Virtual areas forward the operation; real tables set the mark in both
// buffers and write only the flag.
void setDeletion(bool deleted) {
    const char* op = deleted ? "DeleteRec" : "RecallRec";
    TWorkArea* a = RequireArea(std::string(op) + "()");
    if (!a) return;
    if (!mayWriteRecord(*a, a->recNo)) {
        ReportError(1200, deleted ? a->fileName + " Record not locked [DeleteRec]" : "Record not locked [RecallRec]");
        return;
    }
    if (!deleted) RefreshRecordCount(*a);
    if (a->recNo < 1 || a->recNo > a->recordCount) {
        ReportError(1103, a->fileName + " at EOF [" + op + "]");
        return;
    }
    if (a->isVirtual) {
        InstalledVirtualFileLayer()->Forward(*a, deleted ? VirtualOp::Delete : VirtualOp::Recall, a->recNo);
        return;
    }
    a->valueRecord[0] = deleted ? 1 : 0;
    a->raw[0] = deleted ? kRecordDeleted : kRecordActive;
    PutDeletionFlag(*a, a->recNo, op);
}

// Holds the table file exclusively for a pack or zap, and gives it back shared afterwards.
class ExclusiveUse {
public:
    // An area already exclusive is used as it is and never reopened shared afterwards. Otherwise
    // the file is reopened exclusive, and on success the area's lock bookkeeping is emptied.
    explicit ExclusiveUse(TWorkArea& a) : m_area(a) {
        if (a.exclusive) {
            m_ok = true;
            return;
        }
        m_ok = a.file.open(a.fileName, OpenMode::Exclusive()) == 0;
        if (m_ok) {
            // The shared description closed with the reopen, and with it this area's locks.
            a.lockState = LockState::None;
            a.recordLocks.clear();
            a.countFreshUnderLock = false;
            a.exclusive = true;
            m_reopen = true;
        } else {
            // On failure the file is opened again in the area's own mode.
            a.file.open(a.fileName, a.openMode);
        }
    }
    bool ok() const { return m_ok; }
    // Back to shared use; false after reporting when the shared open fails.
    bool release(const char* op) {
        // Only an area this object made exclusive goes back to shared; clearing m_reopen first
        // keeps the destructor from reopening a second time.
        if (!m_reopen) return true;
        m_reopen = false;
        m_area.exclusive = false;
        if (int code = m_area.file.open(m_area.fileName, m_area.openMode); code != 0) {
            ReportError(code, "Cannot re-open database sharable. " + m_area.fileName + " [" + op + "]");
            return false;
        }
        return true;
    }
    // Covers the early returns of Pack and Zap: the file goes back to the area's mode without any
    // report.
    ~ExclusiveUse() {
        if (m_reopen) {
            m_area.exclusive = false;
            m_area.file.open(m_area.fileName, m_area.openMode);
        }
    }

private:
    TWorkArea& m_area;
    bool m_ok = false;
    bool m_reopen = false;
};

}  // namespace

void DeleteRec() { setDeletion(true); }
void RecallRec() { setDeletion(false); }

// False for an empty table or any failed step. The order is: flush, exclusive use, pack the table,
// reload or clear the buffers, pack the memo, rebuild the indexes, reopen shared. Virtual areas
// forward and report true.
bool Pack() {
    TWorkArea* a = RequireArea("Pack()");
    if (!a) return false;
    RefreshRecordCount(*a);
    if (a->recordCount == 0) return false;
    if (a->isVirtual) {
        InstalledVirtualFileLayer()->Forward(*a, VirtualOp::Pack, 0);
        return true;
    }
    FlushDbf(*a, false);
    ExclusiveUse use(*a);
    if (!use.ok()) return false;
    if (!PackDbfFile(*a)) return false;
    // The current raw record is converted again when one is left at a real position; otherwise the
    // buffers are cleared.
    if (!a->raw.empty() && a->recNo >= 1) RawToValue(*a); else ClearBuffers(*a);
    if (a->memo && InstalledMemoLayer() && !InstalledMemoLayer()->PackMemo(*a)) return false;
    // Taken straight from InstalledIndexLayer, so the rebuild runs even when no index is active.
    if (IndexLayer* layer = InstalledIndexLayer()) layer->IndexRebuildAll();
    return use.release("Pack");
}

// The same sequence as Pack, emptying the table instead; unlike Pack it also runs on an empty
// table.
bool Zap() {
    TWorkArea* a = RequireArea("Zap()");
    if (!a) return false;
    if (a->isVirtual) {
        InstalledVirtualFileLayer()->Forward(*a, VirtualOp::Zap, 0);
        return true;
    }
    FlushDbf(*a, false);
    ExclusiveUse use(*a);
    if (!use.ok()) return false;
    if (!ZapDbfFile(*a)) return false;
    ClearBuffers(*a);
    if (a->memo && InstalledMemoLayer() && !InstalledMemoLayer()->ZapMemo(*a)) return false;
    if (IndexLayer* layer = InstalledIndexLayer()) layer->IndexRebuildAll();
    return use.release("Zap");
}

// Reads straight from the file, bypassing the buffers: field 0 gives the one-byte deletion flag,
// field k the bytes of the k-th field. Out-of-range arguments give "" without an error report.
std::string Peek(int field, std::uint32_t record) {
    TWorkArea* a = RequireArea("Peek()");
    if (!a) return {};
    if (a->isVirtual) {
        ReportError(1100, "Operation cannot be used on virtual files. [Peek]");
        return {};
    }
    if (field < 0 || field > a->fieldCount() || record < 1 || record > a->recordCount) return {};
    // With headerLength 100, recordLength 20, record 3 and field offset 5, the read starts at 100
    // + 2 * 20 + 5 = 145.
    std::uint64_t offset = a->headerLength + std::uint64_t(record - 1) * a->recordLength;
    std::size_t length = 1;
    if (field > 0) {
        offset += a->fields[field - 1].offset;
        length = a->fields[field - 1].length;
    }
    std::string out(length, ' ');
    std::size_t got = 0;
    if (int code = a->file.readAt(offset, out.data(), length, &got); code != 0) {
        ReportError(code, "File:  " + a->fileName + " [Peek]");
        return {};
    }
    // A short read shrinks the result to the bytes actually read.
    out.resize(got);
    return out;
}

// Writes straight into the file at the same offsets Peek reads; text longer than the field is cut
// to the field length, and shorter text writes only its own bytes, leaving the rest of the field
// as it was.
void Poke(std::string_view text, int field, std::uint32_t record) {
    TWorkArea* a = RequireArea("Poke()");
    if (!a) return;
    const std::string where =
        "[Poke(" + std::string(text) + "," + std::to_string(field) + "," + std::to_string(record) + ")]";
    if (a->isVirtual) {
        ReportError(1100, "Operation cannot be used on virtual files. " + where);
        return;
    }
    // The lock check applies only with SharingOn.
    if (Settings.SharingOn && !mayWriteRecord(*a, record)) {
        ReportError(1200, where);
        return;
    }
    if (field < 0 || field > a->fieldCount() || record < 1 || record > a->recordCount) {
        ReportError(220, where);
        return;
    }
    std::uint64_t offset = a->headerLength + std::uint64_t(record - 1) * a->recordLength;
    std::size_t length = 1;
    if (field > 0) {
        offset += a->fields[field - 1].offset;
        length = std::min<std::size_t>(text.size(), a->fields[field - 1].length);
    }
    if (int code = a->file.writeAt(offset, text.data(), std::min(length, text.size())); code != 0) {
        ReportError(code == 0 ? 101 : code, "File:  " + a->fileName + " " + where);
        return;
    }
    // An appended state is kept as it is; otherwise the table is marked modified, and the area's
    // read window is dropped.
    if (a->writeState != WriteState::Appended) a->writeState = WriteState::Modified;
    a->dropReadWindow();
}

}  // namespace zelko::engine
