/*
 * Opens a DBF table with optional exclusive or read-only modes and sets up its production index,
 * creating the table or rebuilding the index when asked. Writes run through lockedWrite, which
 * takes the table, memo and index locks in order and frees them in reverse. Memo text set during
 * an edit, through SetMField, SetBlobField or a TTzBlobStream, waits in m_pendingMemos under the
 * 1-based field number. It reaches the memo file only in writePendingMemos, just before the
 * record, and settlePendingMemos then frees either the superseded blocks or the new ones. Cancel,
 * close and delete drop pending memos; Find, SetOrderTo, Reindex and indexed Locate resynchronise
 * the rows afterwards.
 */
#include "UTzFDS.h"

#include <algorithm>
#include <cstring>

#include "engine/Memo.h"
#include "engine/TzNdx.h"
#include "engine/display.h"
#include "engine/codepage.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/file_helpers.h"
#include "engine/memo_lines.h"
#include "engine/navigation.h"
#include "engine/settings.h"
#include "engine/workarea.h"

namespace zelko::datasets {

namespace {

// Restores engine settings that an open changes for its duration, also when it fails.
class OpenSettings {
public:
    // Saves both engine settings before changing them. Without readOnly the open-mode override is
    // left as it was; with it, exclusive selects read-only compat access and otherwise read-only
    // shared.
    OpenSettings(bool autoFix, bool readOnly, bool exclusive)
        : m_autoFix(engine::Settings.AutoFixRecCount), m_override(engine::Settings.OpenModeOverride) {
        engine::Settings.AutoFixRecCount = autoFix;
        if (readOnly)
            engine::Settings.OpenModeOverride =
                exclusive ? engine::OpenMode{engine::OpenMode::Access::ReadOnly, engine::OpenMode::Share::Compat}
                          : engine::OpenMode::ReadOnlyShared();
    }
    // Restoring here means that even when engine::Use throws, the global settings return to what
    // other tables expect.
    ~OpenSettings() {
        engine::Settings.AutoFixRecCount = m_autoFix;
        engine::Settings.OpenModeOverride = m_override;
    }

private:
    bool m_autoFix;
    std::optional<engine::OpenMode> m_override;
};

// Reads the 4-byte memo block number from a row buffer or value record; memcpy avoids an unaligned
// read at an odd buffer offset.
std::int32_t blockAt(const std::uint8_t* p) {
    std::int32_t block;
    std::memcpy(&block, p, 4);
    return block;
}

}  // namespace

// --- Properties --------------------------------------------------------------------------------

void TTzFileDataSet::setDbfFileName(std::string_view name) {
    // The name only takes effect through a reopen, so an active table is closed, renamed and
    // opened again, while an inactive one just stays closed.
    const bool wasActive = active();
    close();
    TTzCDataSet::setDbfFileName(NormalizeDbfFileName(name));
    if (wasActive) open();
}

void TTzFileDataSet::setExclusive(bool on) {
    // An unchanged value returns early, so an open table is not closed and reopened for nothing.
    if (on == m_exclusive) return;
    const bool wasActive = active();
    close();
    m_exclusive = on;
    if (wasActive) open();
}

std::string TTzFileDataSet::IndexFileName() const { return CompanionFileName(DbfFileName(), ".MDX"); }

// --- Opening -----------------------------------------------------------------------------------

bool TTzFileDataSet::openTable(const std::string& fileName) {
    // A failed create only shows a message; the open is still attempted, and Use then reports the
    // missing file through EngineStatus.
    if (CreateIfNotFound && !engine::FileFound(fileName)) {
        if (!createTable(fileName)) engine::ShowComponentMessage("Could not create '" + fileName + "'");
    }
    std::string command = fileName;
    if (m_exclusive) command += " EXCLUSIVE";
    command += " ALIAS " + std::string(name());
    {
        // The braces end the settings' lifetime right after Use, so index setup and later opens
        // see the normal settings again.
        OpenSettings settings(AutoFixRecCount, ReadOnly, m_exclusive);
        engine::Use(command);
    }
    // Index setup runs only on a table that really opened.
    if (engine::EngineStatus != 0) return false;
    return setUpProductionIndex();
}

bool TTzFileDataSet::createTable(const std::string& fileName) {
    return CreateTableFromSchema(fileName, DbfFields, name(), false);
}

// --- Locks and writes --------------------------------------------------------------------------

bool TTzFileDataSet::ALock() { return selectArea("ALock") && engine::ALock(); }
bool TTzFileDataSet::FLock() { return selectArea("FLock") && engine::FLock(); }
bool TTzFileDataSet::RLock() { return selectArea("RLock") && engine::RLock(); }
void TTzFileDataSet::UnLock() {
    if (selectArea("UnLock")) engine::Unlock();
}

namespace {

// The locks of one write, released in reverse order however the write ends.
class WriteLocks {
public:
    ~WriteLocks() { release(); }
    // Takes the table lock, then the memo lock only when memos are pending, then the index write
    // lock only with an open index. Any failure returns false with the flags marking just what was
    // taken, so release undoes exactly that.
    bool take(bool (*lock)(), bool memo, bool index, std::uint64_t waitMs) {
        if (!lock()) return false;
        m_table = true;
        if (memo) {
            if (!engine::LockMemoFile(waitMs)) return false;
            m_memo = true;
        }
        if (index) {
            if (!engine::TryBeginIndexWrite(waitMs)) return false;
            m_index = true;
        }
        return true;
    }
    // Releases in reverse order and clears the flags, so the explicit release before the failure
    // handler and the later destructor never unlock twice.
    void release() {
        if (m_index) engine::EndIndexWrite();
        if (m_memo) engine::UnlockMemoFile();
        if (m_table) engine::Unlock();
        m_index = m_memo = m_table = false;
    }

private:
    bool m_table = false;
    bool m_memo = false;
    bool m_index = false;
};

// Parses a memo block stored as digits in the file's field text. Spaces are skipped anywhere, so "
// 12" and "1 2" both give 12. Any other character, or a value above 0x7FFFFFFF, gives 0, which is
// treated as no memo.
std::int32_t storedBlock(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
        else if (c != ' ')
            return 0;
        if (value > 0x7FFFFFFF) return 0;
    }
    return std::int32_t(value);
}

}  // namespace

// Does nothing on a read-only dataset. Each attempt reselects the area and takes fresh locks. On
// success the pending memos are written, then the operation runs, then the memos are settled by
// whether the operation left status 0. When a lock fails, the handler may set retry to loop again;
// without a handler a message is shown and the write is dropped.
void TTzFileDataSet::lockedWrite(bool (*lock)(), void (*operation)(),
                                 const std::function<void(TTzFileDataSet&, bool&)>& onFailure, const char* what,
                                 std::string_view areaOperation, bool insert) {
    if (!getCanModify()) return;
    bool retry = false;
    do {
        retry = false;
        if (!selectArea(areaOperation)) return;
        WriteLocks locks;
        if (locks.take(lock, !m_pendingMemos.empty(), engine::IndexIsOpen(), SharedLockWaitMs)) {
            // A clean status means the check after the operation reflects only this write.
            engine::EngineStatus = 0;
            // On failure writePendingMemos has already undone its blocks; returning lets the
            // WriteLocks destructor unlock.
            if (!writePendingMemos(insert)) return;
            try {
                operation();
            } catch (...) {
                settlePendingMemos(false);
                throw;
            }
            settlePendingMemos(engine::EngineStatus == 0);
            return;
        }
        // Locks are dropped before the handler runs, so a handler that waits or asks the user
        // holds no partial locks.
        locks.release();
        if (onFailure)
            onFailure(*this, retry);
        else
            engine::ShowComponentMessage(std::string("Lock failed [") + what + "]");
    } while (retry);
}

void TTzFileDataSet::appendWithLock() {
    // Insert is true, so no old blocks are read from disk for a record that does not exist yet.
    lockedWrite(&engine::ALock, &engine::Append, OnALockFailedOnInsert, "Insert", "Post", true);
}

void TTzFileDataSet::deleteWithLock() {
    // Deleting abandons an edit: its memos are never written.
    m_pendingMemos.clear();
    lockedWrite(&engine::RLock, &engine::DeleteRec, OnRLockFailedOnDelete, "Delete", "Delete", false);
}

void TTzFileDataSet::replaceWithLock() {
    lockedWrite(&engine::RLock, &engine::Replace, OnRLockFailedOnPost, "Post", "Post", false);
}

// --- Memos written with their record -------------------------------------------------------------

void TTzFileDataSet::setPendingMemo(int field, std::string bytes, engine::BlobCharset charset) {
    // A later set within the same edit replaces the earlier text, so only the last value of each
    // field is written.
    m_pendingMemos[field] = PendingMemo{std::move(bytes), charset};
}

const TTzFileDataSet::PendingMemo* TTzFileDataSet::pendingMemo(int field) const {
    // The pointer stays valid only until the map changes, which happens on settle, cancel, close
    // and delete.
    auto it = m_pendingMemos.find(field);
    return it == m_pendingMemos.end() ? nullptr : &it->second;
}

std::int32_t TTzFileDataSet::blockOnDisk(int field) {
    // Reads the field as stored in the file at the current record; off a real record, for example
    // on the phantom record, the block counts as 0.
    const std::uint32_t record = engine::RecNo();
    if (record < 1 || record > engine::RecCount()) return 0;
    return storedBlock(engine::Peek(field, record));
}

bool TTzFileDataSet::writePendingMemos(bool insert) {
    // m_storedMemos records each field's old, new and value-record blocks so settlePendingMemos
    // can finish or undo the write.
    m_storedMemos.clear();
    for (const auto& [field, memo] : m_pendingMemos) {
        // A new record owns no memo yet; an existing one owns what its record holds in the file,
        // which another program may have changed since this one read it.
        const std::int32_t oldBlock = insert ? 0 : blockOnDisk(field);
        std::int32_t newBlock = 0;
        // Empty text leaves newBlock 0, so the record is written without a memo and its old block
        // is freed afterwards.
        if (!memo.bytes.empty()) {
            // BlobCharset::None stores the bytes as given; any other charset goes through a write
            // descriptor that applies it.
            if (memo.charset == engine::BlobCharset::None) {
                newBlock = engine::SetBlobField(0, memo.bytes.data(), memo.bytes.size());
            } else {
                newBlock = engine::CreateBlobDescriptor(0, engine::BlobMode::Write, memo.bytes.size(), memo.charset);
                if (newBlock != 0) engine::WriteBlobStream(memo.bytes.data(), memo.bytes.size());
                engine::DestroyBlobDescriptor();
            }
        }
        // A failure stops at this field. Settling as unwritten frees the blocks of the earlier
        // fields and restores their value-record bytes, and the caller still sees this field's
        // status.
        if (engine::EngineStatus != 0) {
            const int status = engine::EngineStatus;
            settlePendingMemos(false);
            engine::EngineStatus = status;
            return false;
        }
        // The value record's block is kept as valueBlock and replaced by the new block, so the
        // record write that follows stores the new one.
        std::uint8_t* value = engine::FieldAddress(field);
        std::int32_t valueBlock = 0;
        std::memcpy(&valueBlock, value, 4);
        std::memcpy(value, &newBlock, 4);
        m_storedMemos.push_back({field, oldBlock, newBlock, valueBlock});
    }
    return true;
}

// Example: old block 12 and new block 40. When written, 12 is freed; when not, 40 is freed and the
// value record gets back its earlier block. A new record has oldBlock 0, so nothing old is freed.
void TTzFileDataSet::settlePendingMemos(bool written) {
    // Freeing reports through the engine; the write's own status is what the caller sees.
    const int status = engine::EngineStatus;
    {
        engine::HaltOffGuard quiet;
        for (const StoredMemo& m : m_storedMemos) {
            if (written) {
                if (m.oldBlock > 0 && m.oldBlock != m.newBlock) engine::SetBlobField(m.oldBlock, nullptr, 0);
            } else {
                if (m.newBlock > 0) engine::SetBlobField(m.newBlock, nullptr, 0);
                std::memcpy(engine::FieldAddress(m.field), &m.valueBlock, 4);
            }
        }
    }
    // The saved status is put back because the freeing calls above set their own.
    engine::EngineStatus = status;
    m_storedMemos.clear();
    m_pendingMemos.clear();
}

void TTzFileDataSet::internalCancel() {
    // Discarding the pending memos means nothing of the cancelled edit reaches the memo file.
    m_pendingMemos.clear();
    TTzCDataSet::internalCancel();
}

void TTzFileDataSet::closeTable() {
    m_pendingMemos.clear();
    TTzCDataSet::closeTable();
}

// --- Memos -------------------------------------------------------------------------------------

void TTzFileDataSet::GetMField(std::string_view name, std::vector<std::string>& lines) {
    // Clearing first means an unknown field or a missing memo yields no lines. Pending text is
    // split as given, without OEM conversion; a stored memo on an OEM table is converted to ANSI
    // line by line in place.
    lines.clear();
    int n = checkedField(name, 'M', "GetMField");
    if (!n) return;
    if (const PendingMemo* pending = pendingMemo(n)) {
        lines = engine::SplitMemoLines(pending->bytes);
        return;
    }
    std::int32_t block = blockAt(valueOf(n));
    if (block == 0) return;
    lines = engine::ReadMemoLines(block);
    if (TableLanguage == tlOem)
        for (std::string& line : lines)
            engine::OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(line.data()), line.size());
}

void TTzFileDataSet::SetMField(std::string_view name, const std::vector<std::string>& lines) {
    if (!selectArea("SetMField")) return;
    edit();
    int n = checkedField(name, 'M', "SetMField");
    if (!n) return;
    // On an OEM table the charset is Translate, so the ANSI text is converted only when written.
    setPendingMemo(n, engine::JoinMemoLines(lines),
                   TableLanguage == tlOem ? engine::BlobCharset::Translate : engine::BlobCharset::None);
    selectArea("SetMField");
    endSet();
}

std::size_t TTzFileDataSet::GetBlobField(std::string_view name, void* buffer, std::size_t size) {
    // Copies at most size bytes, pending text first, with no charset conversion, and returns the
    // number of bytes copied.
    int n = checkedField(name, 'M', "GetBlobField");
    if (!n) return 0;
    if (const PendingMemo* pending = pendingMemo(n)) {
        const std::size_t count = std::min(size, pending->bytes.size());
        std::memcpy(buffer, pending->bytes.data(), count);
        return count;
    }
    std::int32_t block = blockAt(valueOf(n));
    return block == 0 ? 0 : engine::GetBlobField(block, buffer, size);
}

void TTzFileDataSet::SetBlobField(std::string_view name, const void* buffer, std::size_t size) {
    if (!selectArea("SetBlobField")) return;
    edit();
    int n = checkedField(name, 'M', "SetBlobField");
    if (!n) return;
    // Raw bytes use BlobCharset::None, so they are stored without translation.
    setPendingMemo(n, std::string(static_cast<const char*>(buffer), size), engine::BlobCharset::None);
    selectArea("SetBlobField");
    endSet();
}

std::unique_ptr<BlobStream> TTzFileDataSet::createBlobStream(DataField& field, BlobStreamMode mode) {
    return std::make_unique<TTzBlobStream>(*this, field, mode);
}

TTzBlobStream::TTzBlobStream(TTzFileDataSet& dataSet, DataField& field, BlobStreamMode mode)
    : m_dataSet(dataSet), m_field(field), m_mode(mode) {
    // Writing needs edit or insert state, because the bytes become a pending memo of the edited
    // record.
    if (mode == BlobStreamMode::Write && dataSet.state() != DataSetState::Edit &&
        dataSet.state() != DataSetState::Insert)
        throw EDatabaseError("Dataset not in edit or insert mode");
    RecordBuffer* row = dataSet.activeRecBuf();
    if (!row || !dataSet.selectArea("CreateBlobStream")) return;
    // fieldNo is 1-based and the props are 0-based; at throws for a field outside the table.
    const TDTField& f = dataSet.fieldProps().at(std::size_t(field.fieldNo() - 1));
    const std::int32_t block = blockAt(row->data() + f.bufferOffset);
    const TTzFileDataSet::PendingMemo* pending = dataSet.pendingMemo(field.fieldNo());
    // m_hadMemo is true when the field currently holds content: pending bytes if any, else a
    // nonzero block in the active row. An empty write can then clear it.
    m_hadMemo = pending ? !pending->bytes.empty() : block != 0;
    if (mode == BlobStreamMode::Write) {
        // Collected here and written with the record (see writePendingMemos).
        m_buffered = m_open = true;
        return;
    }
    if (pending) {
        m_bytes = pending->bytes;
        m_buffered = m_open = true;
        return;
    }
    // With block 0 m_open stays false, so read and seek return 0.
    if (block == 0) return;
    const auto charset = dataSet.TableLanguage == tlOem ? engine::BlobCharset::Decide : engine::BlobCharset::None;
    m_open = engine::CreateBlobDescriptor(block, engine::BlobMode::Read, std::nullopt, charset) != 0;
}

TTzBlobStream::~TTzBlobStream() {
    if (!m_open) return;
    try {
        if (!m_dataSet.selectArea("DestroyBlobStream")) return;
        if (m_mode == BlobStreamMode::Write) {
            // A write stream with nothing written leaves a field that was empty untouched. The
            // FieldChange event lets the dataset register the change.
            if (m_written > 0 || m_hadMemo) {
                // Nothing written to a field that had a memo empties it.
                const auto charset =
                    m_dataSet.TableLanguage == tlOem ? engine::BlobCharset::Decide : engine::BlobCharset::None;
                m_dataSet.setPendingMemo(m_field.fieldNo(), m_written > 0 ? std::move(m_bytes) : std::string(),
                                         charset);
                m_dataSet.dataEvent(DataEvent::FieldChange, m_field.fieldNo());
            }
        } else if (!m_buffered) {
            // Only an unbuffered read holds an engine descriptor to destroy.
            engine::DestroyBlobDescriptor();
        }
    } catch (...) {
        // A destructor cannot report; the engine has recorded the failure.
    }
}

std::size_t TTzBlobStream::read(void* buffer, std::size_t count) {
    if (!m_open) return 0;
    if (m_buffered) {
        // A position at or past the end reads 0 bytes.
        const std::size_t n = m_position < m_bytes.size() ? std::min(count, m_bytes.size() - m_position) : 0;
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    if (!m_dataSet.selectArea("ReadBlobStream")) return 0;
    return engine::ReadBlobStream(buffer, count);
}

std::size_t TTzBlobStream::write(const void* buffer, std::size_t count) {
    if (!m_open || m_mode != BlobStreamMode::Write) return 0;
    // Growing to position plus count lets writes after a backward seek overwrite in place. After a
    // seek past the end, resize zero-fills the gap.
    if (m_position + count > m_bytes.size()) m_bytes.resize(m_position + count);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    // m_written counts every byte written, overwrites included, so any nonzero count means the
    // stream carries content.
    m_written += count;
    return count;
}

std::int64_t TTzBlobStream::seek(std::int64_t offset, int origin) {
    if (!m_open) return 0;
    if (m_buffered) {
        // Origin 0 is the start, 1 the current position and 2 the end. Example: with 10 bytes,
        // seek(-4, 2) gives 6, and a result below 0 is clamped to 0.
        std::int64_t base = origin == 1 ? std::int64_t(m_position) : origin == 2 ? std::int64_t(m_bytes.size()) : 0;
        m_position = std::size_t(std::max<std::int64_t>(0, base + offset));
        return std::int64_t(m_position);
    }
    if (!m_dataSet.selectArea("SeekBlobStream")) return 0;
    return engine::SeekBlobStream(offset, origin);
}

// --- Index ---------------------------------------------------------------------------------------

bool TTzFileDataSet::setUpProductionIndex() {
    engine::TWorkArea* area = engine::CurrentArea();
    if (!area) return false;
    const std::vector<TIndexTagDef> tags = ParseIndexList(IndexList);
    TCreateIndex mode = CreateIndex;
    // With tags in IndexList the header is marked as having a production index. Without tags, a
    // table not so marked needs nothing, and one that is marked gets its index opened as it is.
    if (!tags.empty()) {
        area->header.bytes[28] = 1;  // reaches the file with the next header write
    } else {
        if (!area->header.hasProductionIndex()) return true;
        mode = ciNever;
    }
    const std::string indexFile = IndexFileName();
    if (mode == ciNever) {
        engine::SetIndexTo(indexFile);
        return engine::EngineStatus == 0;
    }
    engine::HaltOffGuard quiet;
    // A missing index file is built whatever the mode.
    if (!engine::FileFound(indexFile)) return makeIndexFile(indexFile);
    // The semaphore file stays while another program has the index open: that program's index
    // must not be rebuilt under it, so the file is only opened.
    const bool semaphoreGone = engine::EraseIndexSemaphore(DbfFileName());
    // Downgrading to ciNotFound opens the shared file and rebuilds it only if the open itself
    // fails.
    if ((mode == ciAlways || mode == ciVerifyHeader) && !semaphoreGone) mode = ciNotFound;
    engine::EngineStatus = 0;
    switch (mode) {
        case ciVerifyHeader: {
            const std::vector<std::string> stored = engine::IndexTagList(indexFile);
            engine::EngineStatus = 0;
            // The stored tag list must match IndexList in count and, ignoring case, in each entry;
            // any difference rebuilds the index.
            bool same = stored.size() == IndexList.size();
            for (std::size_t i = 0; same && i < stored.size(); ++i) {
                same = stored[i].size() == IndexList[i].size() &&
                       std::equal(stored[i].begin(), stored[i].end(), IndexList[i].begin(), [](char a, char b) {
                           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
                       });
            }
            if (!same) return makeIndexFile(indexFile);
            [[fallthrough]];
        }
        case ciNotFound: {
            engine::SetIndexTo(indexFile);
            const int status = engine::EngineStatus;
            // These three statuses lead to a rebuild; any other nonzero status fails the open.
            if (status == 2 || status == 222 || status == 223) {
                engine::EngineStatus = 0;
                return makeIndexFile(indexFile);
            }
            return status == 0;
        }
        default: return makeIndexFile(indexFile);
    }
}

bool TTzFileDataSet::makeIndexFile(const std::string& indexFile) {
    // The area is remembered because the handlers may select other work areas; a veto clears the
    // header mark and lets the table open without an index.
    const int area = engine::CurrentWorkArea();
    const std::vector<TIndexTagDef> tags = ParseIndexList(IndexList);
    bool mayMake = true;
    if (OnBeforeMakeIndex) OnBeforeMakeIndex(indexFile, mayMake);
    engine::SelectInternal(area);
    if (!mayMake) {
        if (engine::TWorkArea* a = engine::CurrentArea()) a->header.bytes[28] = 0;
        return true;
    }
    std::vector<engine::TTagDef> defs;
    for (const TIndexTagDef& t : tags) defs.push_back({t.name, t.expression, t.filter, t.descending, t.unique});
    {
        std::unique_ptr<engine::TzProgress100> progress;
        if (ShowProgress) {
            progress = std::make_unique<engine::TzProgress100>("Indexing " + indexFile + "...");
            // Each tag advances the bar by an equal share: 3 tags give 33 steps each, and more
            // than 100 tags still give 1.
            const int perTag = std::max<int>(1, 100 / std::max<int>(1, int(defs.size())));
            engine::SetIndexProgress([&progress] { progress->step(); }, perTag);
        }
        // off is declared after progress, so it is destroyed first and the callback that uses
        // progress is removed before progress is freed, also when MakeIndex throws.
        struct ProgressOff {
            ~ProgressOff() { engine::SetIndexProgress({}, 0); }
        } off;
        engine::MakeIndex(defs, indexFile);
    }
    // The build status is saved because OnAfterMakeIndex may change it; the index is opened only
    // after a successful build.
    const int status = engine::EngineStatus;
    if (OnAfterMakeIndex) OnAfterMakeIndex(indexFile);
    engine::SelectInternal(area);
    engine::EngineStatus = status;
    if (status == 0) engine::SetIndexTo(indexFile);
    return engine::EngineStatus == 0;
}

bool TTzFileDataSet::find(std::string_view key, bool exact, std::string_view operation) {
    if (!selectArea(operation)) return false;
    // The key is cut to 100 characters before the search.
    key = key.substr(0, std::min<std::size_t>(key.size(), 100));
    // Exact search is switched on only when it was off, and switched back off afterwards, on the
    // exception path too.
    const bool previous = exact ? engine::SetFindExact(true) : false;
    bool found = false;
    try {
        found = engine::Find(key);
    } catch (...) {
        if (exact && !previous) engine::SetFindExact(false);
        throw;
    }
    if (exact && !previous) engine::SetFindExact(false);
    const int status = engine::EngineStatus;
    // A search that ends at EOF with status 0 moves to the last row; otherwise the rows are
    // resynchronised with the engine's status.
    if (status == 0 && engine::dEOF())
        last();
    else
        resynchronise(status);
    return found;
}

bool TTzFileDataSet::Find(std::string_view key) { return find(key, false, "Find"); }
bool TTzFileDataSet::FindExact(std::string_view key) { return find(key, true, "FindExact"); }

void TTzFileDataSet::SetOrderTo(int tag) {
    if (!selectArea("SetOrderTo")) return;
    engine::SetOrderTo(tag);
    // Resynchronising makes the rows follow the new order and position.
    resynchronise(engine::EngineStatus);
}

void TTzFileDataSet::Reindex() {
    if (!selectArea("Reindex")) return;
    engine::Reindex();
    resynchronise(engine::EngineStatus);
}

bool TTzFileDataSet::Locate(std::string_view fields, std::string_view value, TLocateOptions options) {
    if (!selectArea("Locate")) return false;
    // With an active order the value is searched in the index, and fields and loCaseInsensitive
    // are ignored; loPartialKey picks Find, otherwise FindExact. Without one the sequential base
    // search runs.
    if (engine::IndexIsOpen() && engine::CurrentOrder() > 0)
        return (options & loPartialKey) ? Find(value) : FindExact(value);
    return TTzCDataSet::Locate(fields, value, options);
}

TTzDbf::~TTzDbf() {
    // Exceptions from close are swallowed because a destructor must not throw.
    try {
        close();
    } catch (...) {
    }
}

}  // namespace zelko::datasets
