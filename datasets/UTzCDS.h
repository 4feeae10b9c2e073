// The record-buffer dataset: TTzDataSet presents one engine work area through the dataset
// framework (row buffers, bookmarks, field objects, states), and TTzCDataSet adds the
// xBase-style operations the application calls by name (AppendRec, ReplaceRec, GetCField,
// SetLongField, ...). Each component owns its work area and selects it before every engine
// call, so several components can be open at once.
//
// Row buffer layout: deleted byte; per field C length+1 (length-prefixed), D 8 (day count,
// 0 = empty), N/F with decimals 8 (double), without 4 (int32), L 2, M 4 (memo block); the
// calculated-field area (empty here); the engine record number (4); the bookmark flag (1,
// padded to 4); the bookmark (4).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UCommon.h"
#include "dataset.h"

namespace zelko::datasets {

// One table field as the dataset sees it.
struct TDTField {
    std::string name;  // upper case, as stored
    char type = 'C';
    std::uint32_t valueOffset = 0;  // inside the engine's value record
    int decimals = 0;
    int length = 0;
    std::uint32_t bufferOffset = 0;  // inside a row buffer
    std::uint32_t bufferSize = 0;
};

// The date field: shown and typed in the engine's date format.
class TTzDateField : public DataField {
public:
    using DataField::DataField;
    std::string asString() const override { return displayText(); }
    // The engine's date text of the value; empty for no date.
    std::string displayText() const override;
    // The blank date text empties the field; an engine date text sets it; anything else
    // raises EDatabaseError.
    void setAsString(std::string_view text) override;
};

class TTzDataSet : public DataSet {
public:
    explicit TTzDataSet(std::string name) : DataSet(std::move(name)) {}
    ~TTzDataSet() override;

    // --- Properties --------------------------------------------------------------------------
    const std::string& DbfFileName() const { return m_dbfFileName; }
    virtual void setDbfFileName(std::string_view name) { m_dbfFileName = std::string(name); }
    // Schema lines "name, type, length, decimals" used to create the table.
    std::vector<std::string> DbfFields;
    bool HideDeletedRecs = false;
    bool ShowProgress = true;
    TTableLanguage TableLanguage = tlOem;

    // The engine work area holding the table; 0 while closed.
    int workArea() const { return m_workArea; }
    const std::vector<TDTField>& fieldProps() const { return m_props; }
    // Bytes of one row buffer.
    std::size_t bufferSize() const { return m_bufferSize; }

    // --- The framework's contract (public parts) ---------------------------------------------
    int recordCount() override;
    int recNo() override;
    void setRecNo(int n) override;
    bool isSequenced() override;
    bool bookmarkValid(const Bookmark& bookmark) override;
    bool getFieldData(const DataField& field, FieldValue& value) override;
    void setFieldData(DataField& field, const FieldValue& value) override;

protected:
    // --- What subclasses provide -------------------------------------------------------------
    // Opens the table in the freshly selected work area; false on failure.
    virtual bool openTable(const std::string& fileName) = 0;
    virtual void afterOpenTable() {}
    // Closes the work area (subclasses add their steps around it).
    virtual void closeTable();
    virtual bool isVirtual() const { return false; }
    virtual bool readOnly() const { return false; }
    // The write steps of post and delete; the table component takes locks around them.
    virtual void appendWithLock() = 0;
    virtual void deleteWithLock() = 0;
    virtual void replaceWithLock() = 0;
    // Called after every change of the data (the virtual table notes that it changed).
    virtual void noteChange() {}
    // Memo texts set during an edit reach the memo file only together with their record: they
    // are written just before it (insert: for a new record), and the record's old memos are
    // freed only once the record is written. False after a failure (nothing written then).
    virtual bool writePendingMemos(bool /*insert*/) { return true; }
    virtual void settlePendingMemos(bool /*written*/) {}

    // Makes the work area current and applies this table's engine switches; reports 1103 and
    // asks the program to end when the component is not open.
    bool selectArea(std::string_view operation);
    // The engine's current record into a row buffer, and a row buffer (all fields, or the
    // 0-based field) into the engine's value record.
    void copyEngineToBuffer(RecordBuffer& buffer);
    void copyBufferToEngine(const RecordBuffer& buffer, int field = -1);
    // The engine stands on the phantom record (no current record).
    bool engineAtBothEnds();
    // Brings the rows back in line with the engine after an engine operation.
    void resynchronise(int status);
    // Notes the change and resynchronises after an engine operation, with that operation's status.
    void afterEngineOperation();
    // Leaves edit or insert state without writing and shows no rows.
    void clearRecordAndBuffers();
    std::uint32_t rowRecNo(const RecordBuffer& buffer) const;

    // --- Framework overrides -----------------------------------------------------------------
    void internalOpen() override;
    void internalClose() override;
    std::vector<FieldDef> fieldDefs() override;
    std::unique_ptr<DataField> createField(const FieldDef& def) override;
    void afterFieldsCreated() override;
    std::size_t recordSize() override { return m_bufferSize; }
    GetResult getRecord(RecordBuffer& buffer, GetMode mode, bool doCheck) override;
    void internalFirst() override;
    void internalLast() override;
    void internalInitRecord(RecordBuffer& buffer) override;
    void internalSetToRecord(RecordBuffer& buffer) override;
    void internalGotoBookmark(const Bookmark& bookmark) override;
    Bookmark getBookmarkData(const RecordBuffer& buffer) override;
    void setBookmarkData(RecordBuffer& buffer, const Bookmark& bookmark) override;
    BookmarkFlag getBookmarkFlag(const RecordBuffer& buffer) override;
    void setBookmarkFlag(RecordBuffer& buffer, BookmarkFlag flag) override;
    void internalEdit() override;
    void internalPost() override;
    void internalDelete() override;
    bool getCanModify() override { return !readOnly(); }
    void doAfterCancel() override;
    void dataEvent(DataEvent event, std::intptr_t info) override;

    bool m_resyncRunning = false;

private:
    bool openCursor();
    void layoutBuffer();

    std::string m_dbfFileName;
    int m_workArea = 0;
    std::vector<TDTField> m_props;
    std::uint8_t* m_valueRecord = nullptr;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_calcOffset = 0;
    std::uint32_t m_recNoOffset = 0;
    std::uint32_t m_bookmarkOffset = 0;
    std::size_t m_bufferSize = 0;
    bool m_cursorOpen = false;
    std::uint32_t m_lastRecNo = 0;
    bool m_resyncPending = false;
    bool m_internalPositioning = false;
};

// Options of Locate.
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

class TTzCDataSet : public TTzDataSet {
public:
    using TTzDataSet::TTzDataSet;

    // --- Writing records (each resynchronises the rows afterwards) ---------------------------
    // Appends the value record as a new record.
    void AppendRec();
    // Appends every record of another table, from its first record.
    void AppendFrom(std::string_view sourceFile);
    void DeleteRec();
    bool Pack();
    // Writes the value record over the current record.
    void ReplaceRec();
    bool Zap();
    // Edit state with a blank record in the value record and the active row.
    void ClearRecord();

    // --- Fields ------------------------------------------------------------------------------
    // Field n's name (1-based), at most 10 characters.
    std::string Field(int n);
    int FieldCount();
    int FieldDec(int n);
    int FieldLen(int n);
    char FieldType(int n);
    // 1-based number of the field (name cut to 10 characters); 0 when there is none.
    int FieldNo(std::string_view name);

    // --- Moving ------------------------------------------------------------------------------
    void Go(std::int64_t recordNumber);
    std::uint32_t RecCount();
    void GoTop() { first(); }
    int Skip(int count = 1) { return moveBy(count); }
    bool dEOF() const { return eof(); }

    // --- Typed field access on the value record ----------------------------------------------
    // Each checks the field's type and reports code 220 on an unknown name or a type mismatch
    // (the record then stays unchanged and a neutral result is returned).
    std::string GetField(std::string_view name);
    std::string GetCField(std::string_view name);
    std::string GetDField(std::string_view name);
    std::int32_t GetLongField(std::string_view name);
    double GetRealField(std::string_view name);
    bool GetLField(std::string_view name);
    // Set operations put the dataset in edit state; nothing reaches the file until ReplaceRec,
    // AppendRec or post.
    void SetCField(std::string_view name, std::string_view text);
    void SetDField(std::string_view name, std::string_view dateText);
    void SetLongField(std::string_view name, std::int32_t value);
    void SetRealField(std::string_view name, double value);
    void SetLField(std::string_view name, bool value);

    // Sequential search of one field from the first record (exact unless loPartialKey).
    virtual bool Locate(std::string_view fields, std::string_view value, TLocateOptions options = 0);

protected:
    // Looks the name up and checks the field's kind: X any, C, D, L, M, N (numeric without
    // decimals), R (numeric with decimals). Returns the 1-based field number, 0 after a report.
    int checkedField(std::string_view name, char kind, std::string_view operation);
    // Edit state with the row copied into the value record (the start of every set operation).
    void beginSet();
    // The value record copied back into the active row, a record change and modified.
    void endSet();
    std::uint8_t* valueOf(int fieldNo);
};

}  // namespace zelko::datasets
