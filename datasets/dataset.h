// The dataset framework every table component builds on, and the seam through which windows
// see data: a dataset in one of the states inactive, browse, edit or insert, a window of
// record buffers around the active row, bookmarks, field objects with typed get and set,
// first/last/next/prior, post/cancel/delete and change notifications to listeners.
//
// The framework owns the buffers and the state machine; a subclass supplies the records
// (getRecord), the buffer size and layout, the field data and the writes. Plain C++, no
// windowing toolkit: a grid or table model listens to the notifications and reads fields.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelko::datasets {

// A dataset refused an operation (not open, not editing, no such field, a bad value).
class EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A silent failure: the operation stops and nobody is told (an open that fails quietly).
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

enum class DataSetState { Inactive, Browse, Edit, Insert, SetKey, CalcFields };

enum class FieldType { String, Date, Float, Integer, Boolean, Memo };

enum class GetMode { Current, Next, Prior };
enum class GetResult { Ok, Bof, Eof, Error };

// What changed: one field's value, the active record's values, the whole set of rows, the
// position (scroll), the state.
enum class DataEvent { FieldChange, RecordChange, DataSetChange, DataSetScroll, UpdateState };

// Bookmark flag of a row buffer: a row read from the data, a new row being inserted, or the
// beginning / end marker of an empty set.
enum class BookmarkFlag : std::uint8_t { Current = 0, Bof = 1, Eof = 2, Inserted = 3 };

// A bookmark is the record number the data source gives a row; empty for none.
using Bookmark = std::optional<std::uint32_t>;
using RecordBuffer = std::vector<std::uint8_t>;

// A field's value as passed between field objects and their dataset: text for strings, a day
// count for dates (days since 1899-12-30, 0 = no date), double, 32-bit integer, bool; monostate
// for "no value".
using FieldValue = std::variant<std::monostate, std::string, std::int32_t, double, bool>;

enum class BlobStreamMode { Read, Write };

// A memo's content read or written as a byte stream; destroying a write stream finishes it.
class BlobStream {
public:
    virtual ~BlobStream() = default;
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual std::size_t write(const void* buffer, std::size_t count) = 0;
    // origin 0: from the start, 1: from the current position, 2: from the end.
    virtual std::int64_t seek(std::int64_t offset, int origin) = 0;
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;       // characters of a string field
    int precision = 0;  // significant digits of a float field (0 = default)
    int fieldNo = 0;    // 1-based position in the record
};

class DataSet;

// A field object: one column of the dataset's active row, read and written in any of the
// typed forms. Reading an empty dataset gives "no value"; writing needs edit or insert state.
class DataField {
public:
    DataField(DataSet& dataSet, FieldDef def) : m_dataSet(dataSet), m_def(std::move(def)) {}
    virtual ~DataField() = default;
    DataField(const DataField&) = delete;
    DataField& operator=(const DataField&) = delete;

    const std::string& fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    int size() const { return m_def.size; }
    int fieldNo() const { return m_def.fieldNo; }
    int precision() const { return m_def.precision; }
    void setPrecision(int digits) { m_def.precision = digits; }
    const std::string& editMask() const { return m_editMask; }
    void setEditMask(std::string mask) { m_editMask = std::move(mask); }
    DataSet& dataSet() const { return m_dataSet; }

    bool isNull() const;
    FieldValue value() const;
    void setValue(const FieldValue& value);
    void clear() { setValue(std::monostate{}); }

    virtual std::string asString() const;
    virtual void setAsString(std::string_view text);
    std::int32_t asInteger() const;
    void setAsInteger(std::int32_t value);
    double asFloat() const;
    void setAsFloat(double value);
    bool asBoolean() const;
    void setAsBoolean(bool value);
    // Day count (days since 1899-12-30); 0 when the field is empty.
    double asDateTime() const;
    void setAsDateTime(double days);
    // The text a grid shows.
    virtual std::string displayText() const { return asString(); }

private:
    DataSet& m_dataSet;
    FieldDef m_def;
    std::string m_editMask;
};

// Calendar date <-> day count (days since 1899-12-30).
double DayCount(int year, int month, int day);
void DayCountToDate(double days, int& year, int& month, int& day);

class DataSet {
public:
    explicit DataSet(std::string name) : m_name(std::move(name)) {}
    virtual ~DataSet() = default;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // The component's name, used in messages ("dbDiary").
    const std::string& name() const { return m_name; }

    // --- Open and close ----------------------------------------------------------------------
    // Opens the data, builds the field objects and reads the first rows. A failure leaves the
    // dataset inactive and raises.
    void open();
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DataSetState state() const { return m_state; }

    // --- Moving ------------------------------------------------------------------------------
    // Each posts a pending edit first (or cancels it when nothing was changed).
    void first();
    void last();
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    // Moves up to n rows forward (negative: back); returns the rows moved.
    int moveBy(int n);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_rowCount == 0; }
    // Re-reads the rows around the data source's current record.
    void resync();

    // --- Editing -----------------------------------------------------------------------------
    // Edit state on the active row; an empty dataset appends a new row instead.
    void edit();
    // A new row before the active one / at the end, in insert state.
    void insert();
    void append();
    // Writes the edited or inserted row and returns to browse state.
    void post();
    // Drops the edit or the inserted row and returns to browse state.
    void cancel();
    // Deletes the active row (cancels an insert).
    void remove();
    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    bool canModify() { return getCanModify(); }

    // --- Bookmarks and numbers ---------------------------------------------------------------
    Bookmark getBookmark();
    void gotoBookmark(const Bookmark& bookmark);
    virtual bool bookmarkValid(const Bookmark& bookmark) { return bookmark.has_value(); }
    // 0 when both name the same row.
    virtual int compareBookmarks(const Bookmark& a, const Bookmark& b);
    virtual int recordCount() { return 0; }
    virtual int recNo() { return -1; }
    virtual void setRecNo(int) {}
    virtual bool isSequenced() { return true; }

    // --- Fields ------------------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    // Field i, 0-based.
    DataField& fields(int i) const { return *m_fields.at(std::size_t(i)); }
    // The field of that name (letter case ignored), or nullptr.
    DataField* findField(std::string_view name) const;
    // As findField, but raises EDatabaseError when there is none.
    DataField& fieldByName(std::string_view name) const;
    // The value of the named field in the active row.
    FieldValue fieldValue(std::string_view name) const { return fieldByName(name).value(); }

    // --- Buffers -----------------------------------------------------------------------------
    // How many rows a view shows at once; the dataset keeps that many rows buffered.
    void setBufferCount(int count);
    int bufferCount() const { return m_bufferCount; }
    // Rows in the buffer window and the active row's index in it.
    int bufferedRows() const { return m_rowCount; }
    int activeRecord() const { return m_active; }
    // Makes row i of the window the active one for reading fields (views drawing rows).
    void setActiveRecord(int i);

    // --- Notifications -----------------------------------------------------------------------
    using Listener = std::function<void(DataEvent, std::intptr_t)>;
    int addListener(Listener listener);
    void removeListener(int id);
    // While disabled, listeners hear nothing; enabling again sends one DataSetChange when
    // anything happened meanwhile.
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Called with exceptions raised while rows are read ahead; the default rethrows.
    static void setExceptionHandler(std::function<void(std::exception_ptr)> handler);

    // --- Field data (the field objects' side) ------------------------------------------------
    // Reads the field from the active row; false when it has no value.
    virtual bool getFieldData(const DataField& field, FieldValue& value) = 0;
    // Writes the field into the active row.
    virtual void setFieldData(DataField& field, const FieldValue& value) = 0;
    virtual std::unique_ptr<BlobStream> createBlobStream(DataField& field, BlobStreamMode mode);

protected:
    // --- The contract of a data source -------------------------------------------------------
    virtual void internalOpen() = 0;
    virtual void internalClose() = 0;
    // The field list, called by open after internalOpen.
    virtual std::vector<FieldDef> fieldDefs() = 0;
    // Makes the field object of a definition (subclasses pick special classes).
    virtual std::unique_ptr<DataField> createField(const FieldDef& def);
    // Called after the fields exist, before the first rows are read.
    virtual void afterFieldsCreated() {}
    virtual std::size_t recordSize() = 0;
    virtual GetResult getRecord(RecordBuffer& buffer, GetMode mode, bool doCheck) = 0;
    virtual void internalFirst() = 0;
    virtual void internalLast() = 0;
    virtual void internalInitRecord(RecordBuffer& buffer) = 0;
    // Positions the data source on the row held in the buffer.
    // After rows were read (first, last, moves, resync) the data source is brought back to the
    // active row through this.
    virtual void internalSetToRecord(RecordBuffer& buffer) = 0;
    virtual void internalGotoBookmark(const Bookmark& bookmark) = 0;
    virtual Bookmark getBookmarkData(const RecordBuffer& buffer) = 0;
    virtual void setBookmarkData(RecordBuffer& buffer, const Bookmark& bookmark) = 0;
    virtual BookmarkFlag getBookmarkFlag(const RecordBuffer& buffer) = 0;
    virtual void setBookmarkFlag(RecordBuffer& buffer, BookmarkFlag flag) = 0;
    virtual void internalEdit() {}
    virtual void internalPost() = 0;
    virtual void internalDelete() = 0;
    virtual void internalCancel() {}
    virtual bool getCanModify() { return true; }
    virtual void doAfterCancel() {}
    // Every notification passes here before listeners hear it.
    virtual void dataEvent(DataEvent event, std::intptr_t info);

    // --- Helpers for subclasses --------------------------------------------------------------
    // The active row's buffer; nullptr when there is no row to read (browse on an empty set).
    RecordBuffer* activeRecBuf();
    RecordBuffer& activeBuffer() { return m_buffers[std::size_t(m_active)]; }
    void clearBuffers();
    void setState(DataSetState state);
    void checkActive() const;
    // Posts or cancels a pending edit.
    void checkBrowseMode();
    // Positions the data source on the active row if it is elsewhere.
    void updateCursorPos();
    // Forgets which row the data source stands on.
    void cursorPosChanged() { m_current = -1; }
    void setBofEof(bool bof, bool eof) {
        m_bof = bof;
        m_eof = eof;
    }
    void handleException();
    // Leaves edit or insert state without writing and re-reads the rows from wherever the data
    // source stands now (after the source itself wrote the data).
    void abandonEdit();

private:
    void setCurrentRecord(int index);
    bool getNextRecord();
    bool getPriorRecord();
    int getNextRecords();
    int getPriorRecords();
    void activateBuffers();
    void moveBuffer(int from, int to);
    void initRecord(RecordBuffer& buffer);
    void beginInsertAppend();
    void endInsertAppend();
    void allocateBuffers();

    std::string m_name;
    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<DataField>> m_fields;
    std::vector<RecordBuffer> m_buffers;  // bufferCount rows and one spare
    int m_bufferCount = 1;
    int m_rowCount = 0;
    int m_active = 0;
    int m_current = -1;  // row the data source stands on, -1 unknown
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
};

}  // namespace zelko::datasets
