// The table component: a dBase table declared by its properties (file name, schema, index
// tags, how the production index is treated, sharing options). Opening creates a missing
// table from its schema, opens it in a work area of its own and opens, verifies or rebuilds
// its production index. Around appends, deletions and posts it takes the append or record
// lock and asks its events whether to retry a refused lock; it reads and writes memos as line
// lists, byte buffers or a stream, and searches its index (Find, FindExact, SetOrderTo,
// Reindex, Locate).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UCommon.h"
#include "UTzCDS.h"
#include "engine/Memo.h"

namespace zelko::datasets {

class TTzFileDataSet;

// One record of a range read (TTzFileDataSet::ReadRange), valid only while its visit runs.
// Fields are numbered as FieldNo gives them (1-based) and decoded when first read; a field of
// another type than asked for reads as empty text or 0.
class TRangeRow {
public:
    std::uint32_t recNo() const;
    bool deleted() const;
    // C: the stored text with its trailing blanks; D: the date in the engine's date format.
    std::string text(int field) const;
    // N and F, with or without decimals.
    double number(int field) const;
    bool logical(int field) const;
    // The memo block of an M field; 0 for no memo.
    std::int32_t memoBlock(int field) const;
};

// A memo field's content as a byte stream (text is translated for OEM tables). In write mode
// the new memo's block is stored in the row at once; destroying the stream finishes it.
class TTzBlobStream : public BlobStream {
public:
    TTzBlobStream(TTzFileDataSet& dataSet, DataField& field, BlobStreamMode mode);
    ~TTzBlobStream() override;
    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    std::int64_t seek(std::int64_t offset, int origin) override;

private:
    TTzFileDataSet& m_dataSet;
    DataField& m_field;
    BlobStreamMode m_mode;
    bool m_open = false;
    bool m_hadMemo = false;
    std::size_t m_written = 0;
    // Write mode, and reading a memo not yet written: the content, kept until the record is
    // written (see TTzFileDataSet::writePendingMemos).
    bool m_buffered = false;
    std::string m_bytes;
    std::size_t m_position = 0;
};

class TTzFileDataSet : public TTzCDataSet {
public:
    using TTzCDataSet::TTzCDataSet;

    // --- Properties --------------------------------------------------------------------------
    // Closes the component, trims the name and gives it ".DBF" when it has no extension (and
    // does not end with a full stop); an open component is reopened.
    void setDbfFileName(std::string_view name) override;
    // Two lines per tag: "name,descending,unique,key expression" and the FOR condition.
    std::vector<std::string> IndexList;
    TCreateIndex CreateIndex = ciNotFound;
    bool CreateIfNotFound = true;
    bool exclusive() const { return m_exclusive; }
    // Changing it on an open component closes and reopens it.
    void setExclusive(bool on);
    bool ReadOnly = false;
    bool AutoFixRecCount = false;

    // --- Events ------------------------------------------------------------------------------
    // Before an index file is built; setting mayMake to false skips the build.
    std::function<void(const std::string& indexFile, bool& mayMake)> OnBeforeMakeIndex;
    std::function<void(const std::string& indexFile)> OnAfterMakeIndex;
    // A lock was refused; setting retry to true tries again.
    std::function<void(TTzFileDataSet& sender, bool& retry)> OnALockFailedOnInsert;
    std::function<void(TTzFileDataSet& sender, bool& retry)> OnRLockFailedOnDelete;
    std::function<void(TTzFileDataSet& sender, bool& retry)> OnRLockFailedOnPost;
    // How long a write waits silently for the memo file's and the shared index's write locks
    // (held by other programs only for the moment of their own writes) before the event above
    // is asked, in milliseconds.
    inline static std::uint64_t SharedLockWaitMs = 2000;

    // The production index file: the table's name with the extension ".MDX".
    std::string IndexFileName() const;

    // --- Locks -------------------------------------------------------------------------------
    bool ALock();
    bool FLock();
    bool RLock();
    void UnLock();

    // --- Index -------------------------------------------------------------------------------
    // Searches the controlling tag for the key (a shorter key matches by prefix); true when
    // found. Not found leaves the dataset on its last row with the end flag set.
    bool Find(std::string_view key);
    // Finds only a key equal to the text padded to the key length.
    bool FindExact(std::string_view key);
    // Tag n of the index file controls the order; 0 is record order.
    void SetOrderTo(int tag);
    // Rebuilds every tag of the index file.
    void Reindex();
    // With a controlling tag the value is looked up in it (FindExact, or Find with
    // loPartialKey) whatever the fields; otherwise the sequential search.
    bool Locate(std::string_view fields, std::string_view value, TLocateOptions options = 0) override;

    // --- Range reads -------------------------------------------------------------------------
    // Hands visit, in the controlling tag's order, every record whose key begins with `key`
    // (compared as Find compares it: a person and a date give a day, a person and a month a
    // month; an empty key gives every record); visit returns false to stop. Deleted records are
    // passed over while HideDeletedRecs is on. Returns the records visited.
    //
    // This is the way to read a run of neighbouring keys on a shared table: the whole walk reads
    // the index under one bracket of the sharing protocol (a Find followed by Skips takes it for
    // every move), a change another program commits is seen by the next ReadRange and never
    // halfway through one, and fields are decoded only when the visit reads them. Writers in
    // other programs wait while the walk runs, so visits should only read.
    //
    // The component does not move: its rows, its position, a pending edit and the engine's value
    // record are as before. Inside visit the engine's current record is the row's, so memos can
    // be read with the engine's memo calls and other tables used; this table must not be moved,
    // written or reindexed there. Engine failures are reported as by Find.
    std::uint32_t ReadRange(std::string_view key, const std::function<bool(const TRangeRow&)>& visit);

    // --- Memos -------------------------------------------------------------------------------
    // The memo as lines (empty for no memo), translated to ANSI for OEM tables.
    void GetMField(std::string_view name, std::vector<std::string>& lines);
    // Stores the lines as the memo, separated by CR LF; edit state, nothing reaches the file
    // before the record is written.
    void SetMField(std::string_view name, const std::vector<std::string>& lines);
    // Up to size bytes of the memo's content; returns the bytes read.
    std::size_t GetBlobField(std::string_view name, void* buffer, std::size_t size);
    void SetBlobField(std::string_view name, const void* buffer, std::size_t size);
    std::unique_ptr<BlobStream> createBlobStream(DataField& field, BlobStreamMode mode) override;

protected:
    bool openTable(const std::string& fileName) override;
    bool readOnly() const override { return ReadOnly; }
    void appendWithLock() override;
    void deleteWithLock() override;
    void replaceWithLock() override;

    // Creates the table file from DbfFields; false when nothing was created.
    bool createTable(const std::string& fileName);
    // Opens, verifies or builds the production index after the table opened.
    bool setUpProductionIndex();
    // Builds the index file from IndexList and opens it.
    bool makeIndexFile(const std::string& indexFile);
    // Runs the engine operation under the lock, asking the event (or showing the message)
    // while the lock is refused. The lock includes what the write needs besides the record: the
    // memo file's write lock when memos are pending, the index's write side when it is shared.
    void lockedWrite(bool (*lock)(), void (*operation)(),
                     const std::function<void(TTzFileDataSet&, bool&)>& onFailure, const char* what,
                     std::string_view areaOperation, bool insert);
    bool find(std::string_view key, bool exact, std::string_view operation);

    bool writePendingMemos(bool insert) override;
    void settlePendingMemos(bool written) override;
    void internalCancel() override;
    void closeTable() override;

private:
    friend class TTzBlobStream;

    // A memo's new content, as the program gave it (ANSI), and how the memo layer converts it.
    struct PendingMemo {
        std::string bytes;
        engine::BlobCharset charset = engine::BlobCharset::None;
    };
    // A pending memo written for the record being written: what to free afterwards.
    struct StoredMemo {
        int field = 0;
        std::int32_t oldBlock = 0;    // the record's memo in the file, freed once it is written
        std::int32_t newBlock = 0;    // freed again when the record is not written
        std::int32_t valueBlock = 0;  // the value record's block before, put back then
    };
    void setPendingMemo(int field, std::string bytes, engine::BlobCharset charset);
    const PendingMemo* pendingMemo(int field) const;
    // The block the record's field holds in the file now (under the record lock: the true one).
    std::int32_t blockOnDisk(int field);

    bool m_exclusive = false;
    std::map<int, PendingMemo> m_pendingMemos;  // by field number
    std::vector<StoredMemo> m_storedMemos;
};

// The table component the application declares.
class TTzDbf final : public TTzFileDataSet {
public:
    using TTzFileDataSet::TTzFileDataSet;
    ~TTzDbf() override;
};

}  // namespace zelko::datasets
