/*
 * Implements the dataset framework's shared half: field objects that convert between typed forms
 * and the FieldValue the subclass stores, and the DataSet state machine over a window of record
 * buffers. Every row read goes into the spare buffer past the window and is then rotated into
 * place, so rows are never copied. Moving, editing, bookmarks and resync all refill the window
 * through getRecord and bring the data source back to the active row through setCurrentRecord.
 * Changes reach listeners only through dataEvent, which also tracks the modified flag and holds
 * notifications while controls are disabled.
 */
#include "dataset.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace zelko::datasets {

namespace {

// One handler shared by all datasets; empty means handleException rethrows.
std::function<void(std::exception_ptr)> g_exceptionHandler;

// Letter case is ignored byte by byte through toupper, and names of different lengths never match.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Strips only spaces, not tabs: "  12 " gives "12"; an all-space text gives "".
std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

// Builds a message such as "'4x' is not a valid integer value for field 'Qty'" and raises
// EDatabaseError.
[[noreturn]] void conversionError(const DataField& f, std::string_view text, const char* what) {
    throw EDatabaseError("'" + std::string(text) + "' is not a valid " + what + " for field '" + f.fieldName() + "'");
}

// %.15g drops trailing zeros and switches to exponent form for large values: 0.5 gives "0.5", 1e20
// gives "1e+20".
std::string formatFloat(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The civil date of a day number since 1970-01-01 and back (proleptic Gregorian).
constexpr int kDelphiEpochOffset = 25569;  // days from 1899-12-30 to 1970-01-01

}  // namespace

// Days since 1970-01-01 plus the offset: 1970-01-01 gives 25569 and 1899-12-30 gives 0.
double DayCount(int year, int month, int day) {
    using namespace std::chrono;
    sys_days d = std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)};
    return double(d.time_since_epoch().count() + kDelphiEpochOffset);
}

void DayCountToDate(double days, int& year, int& month, int& day) {
    using namespace std::chrono;
    // The fraction of the day count is dropped, so 25569.75 still gives 1970-01-01.
    sys_days d{std::chrono::days{std::int64_t(std::floor(days)) - kDelphiEpochOffset}};
    year_month_day ymd{d};
    year = int(ymd.year());
    month = int(unsigned(ymd.month()));
    day = int(unsigned(ymd.day()));
}

// --- DataField ---------------------------------------------------------------------------------

FieldValue DataField::value() const {
    FieldValue v;
    // A false return means no value whatever getFieldData left in v.
    if (!m_dataSet.getFieldData(*this, v)) return std::monostate{};
    return v;
}

bool DataField::isNull() const { return std::holds_alternative<std::monostate>(value()); }

void DataField::setValue(const FieldValue& value) { m_dataSet.setFieldData(*this, value); }

std::string DataField::asString() const {
    FieldValue v = value();
    // An empty field gives "" because monostate matches none of the cases below.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto* d = std::get_if<double>(&v)) {
        // A date field prints its day count as month/day/year: 25569 gives "01/01/1970".
        if (dataType() == FieldType::Date) {
            int y, m, dd;
            DayCountToDate(*d, y, m, dd);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, dd, y);
            return buf;
        }
        return formatFloat(*d);
    }
    return {};
}

void DataField::setAsString(std::string_view text) {
    std::string t = trimmed(text);
    switch (dataType()) {
        case FieldType::String:
        // Text fields store the text as given, untrimmed; the other types parse the trimmed copy.
        case FieldType::Memo: setValue(std::string(text)); return;
        case FieldType::Integer: {
            // Empty or all-space text clears a numeric or date field instead of raising.
            if (t.empty()) return clear();
            std::int32_t v = 0;
            // from_chars rejects a leading '+', so it is skipped: "+42" gives 42; the whole text
            // must be consumed, so "42x" raises.
            auto r = std::from_chars(t.data() + (t[0] == '+'), t.data() + t.size(), v);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) conversionError(*this, text, "integer value");
            return setAsInteger(v);
        }
        case FieldType::Float: {
            if (t.empty()) return clear();
            double v = 0;
            auto r = std::from_chars(t.data() + (t[0] == '+'), t.data() + t.size(), v);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) conversionError(*this, text, "floating point value");
            return setAsFloat(v);
        }
        case FieldType::Boolean: {
            std::string u;
            for (char c : t) u += char(std::toupper(static_cast<unsigned char>(c)));
            // Any letter case is accepted; an empty text matches neither list and raises.
            if (u == "T" || u == "TRUE" || u == "Y" || u == "YES") return setAsBoolean(true);
            if (u == "F" || u == "FALSE" || u == "N" || u == "NO") return setAsBoolean(false);
            conversionError(*this, text, "boolean value");
        }
        case FieldType::Date: {
            if (t.empty()) return clear();
            int m = 0, d = 0, y = 0;
            char s1 = 0, s2 = 0;
            // Month, day and year with any single separator character, such as "12/31/1999" or
            // "12-31-1999"; the range check only catches gross errors.
            if (std::sscanf(t.c_str(), "%d%c%d%c%d", &m, &s1, &d, &s2, &y) != 5 || m < 1 || m > 12 || d < 1 || d > 31)
                conversionError(*this, text, "date");
            using namespace std::chrono;
            // ok() rejects days the month lacks, such as "2/30/2021".
            if (!(std::chrono::year{y} / std::chrono::month{unsigned(m)} / std::chrono::day{unsigned(d)}).ok())
                conversionError(*this, text, "date");
            return setAsDateTime(DayCount(y, m, d));
        }
    }
}

std::int32_t DataField::asInteger() const {
    FieldValue v = value();
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    // nearbyint uses the current rounding mode, by default to nearest even: 2.5 gives 2 and 3.5
    // gives 4.
    if (auto* d = std::get_if<double>(&v)) return std::int32_t(std::nearbyint(*d));
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string t = trimmed(*s);
        std::int32_t out = 0;
        // Empty text reads as 0 rather than raising.
        if (t.empty()) return 0;
        auto r = std::from_chars(t.data() + (t[0] == '+'), t.data() + t.size(), out);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) conversionError(*this, *s, "integer value");
        return out;
    }
    return 0;
}

void DataField::setAsInteger(std::int32_t v) {
    // Converts the number to the form the field's type stores: a date gets it as a day count.
    switch (dataType()) {
        case FieldType::String: setValue(std::to_string(v)); break;
        case FieldType::Float:
        case FieldType::Date: setValue(double(v)); break;
        case FieldType::Boolean: setValue(v != 0); break;
        default: setValue(v); break;
    }
}

double DataField::asFloat() const {
    FieldValue v = value();
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string t = trimmed(*s);
        double out = 0;
        if (t.empty()) return 0;
        auto r = std::from_chars(t.data() + (t[0] == '+'), t.data() + t.size(), out);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) conversionError(*this, *s, "floating point value");
        return out;
    }
    return 0;
}

void DataField::setAsFloat(double v) {
    switch (dataType()) {
        case FieldType::String: setValue(formatFloat(v)); break;
        // Rounded like asInteger: 2.5 stored into an integer field gives 2.
        case FieldType::Integer: setValue(std::int32_t(std::nearbyint(v))); break;
        case FieldType::Boolean: setValue(v != 0); break;
        default: setValue(v); break;
    }
}

bool DataField::asBoolean() const {
    FieldValue v = value();
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i != 0;
    if (std::holds_alternative<std::string>(v)) {
        // Text counts as true when it starts with T or Y in either case, so "yes" and "True" are
        // true.
        std::string t = asString();
        return !t.empty() && (std::toupper(static_cast<unsigned char>(t[0])) == 'T' ||
                              std::toupper(static_cast<unsigned char>(t[0])) == 'Y');
    }
    return false;
}

void DataField::setAsBoolean(bool v) {
    if (dataType() == FieldType::String)
        setValue(std::string(v ? "True" : "False"));
    else if (dataType() == FieldType::Integer)
        setValue(std::int32_t(v ? 1 : 0));
    else
        setValue(v);
}

double DataField::asDateTime() const {
    FieldValue v = value();
    if (auto* d = std::get_if<double>(&v)) return *d;
    // Text and empty values give 0, the no-date day count.
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return 0;
}

void DataField::setAsDateTime(double days) { setValue(days); }

// --- DataSet: open and close -------------------------------------------------------------------

void DataSet::setExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    g_exceptionHandler = std::move(handler);
}

void DataSet::handleException() {
    // Must run inside a catch block: without a handler the bare throw rethrows the exception being
    // handled.
    if (g_exceptionHandler)
        g_exceptionHandler(std::current_exception());
    else
        throw;
}

void DataSet::open() {
    if (active()) return;
    internalOpen();
    try {
        // Fields are built only after internalOpen, since fieldDefs describes the opened data.
        m_fields.clear();
        for (const FieldDef& def : fieldDefs()) m_fields.push_back(createField(def));
        afterFieldsCreated();
        allocateBuffers();
        m_modified = false;
        setState(DataSetState::Browse);
        // first fills the window from the first row and announces DataSetChange.
        first();
    } catch (...) {
        // The state is reset directly, not through setState, so listeners hear no change from a
        // failed open.
        m_state = DataSetState::Inactive;
        m_fields.clear();
        internalClose();
        throw;
    }
}

void DataSet::close() {
    if (!active()) return;
    // A pending edit is dropped, never posted, when closing.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) cancel();
    clearBuffers();
    m_state = DataSetState::Inactive;
    m_modified = false;
    internalClose();
    m_fields.clear();
    m_buffers.clear();
    dataEvent(DataEvent::UpdateState, 0);
}

std::unique_ptr<DataField> DataSet::createField(const FieldDef& def) {
    return std::make_unique<DataField>(*this, def);
}

std::unique_ptr<BlobStream> DataSet::createBlobStream(DataField& field, BlobStreamMode) {
    throw EDatabaseError("Field '" + field.fieldName() + "' has no stream");
}

void DataSet::checkActive() const {
    if (!active()) throw EDatabaseError("Cannot perform this operation on a closed dataset (" + m_name + ")");
}

void DataSet::allocateBuffers() {
    // One buffer more than bufferCount: the spare slot that every read fills first.
    m_buffers.assign(std::size_t(m_bufferCount) + 1, RecordBuffer(recordSize(), 0));
    clearBuffers();
}

void DataSet::setBufferCount(int count) {
    // Counts below 1 are raised to 1.
    if (count < 1) count = 1;
    if (count == m_bufferCount) return;
    m_bufferCount = count;
    if (active()) {
        // Any pending edit is posted or cancelled before the window is rebuilt, and resync then
        // refills it around the source's current record.
        checkBrowseMode();
        allocateBuffers();
        resync();
    }
}

void DataSet::setActiveRecord(int i) {
    // Indexes outside the filled window are ignored.
    if (i >= 0 && i < m_rowCount) m_active = i;
}

// --- Buffer window ---------------------------------------------------------------------------

void DataSet::clearBuffers() {
    // m_current -1 forces the next setCurrentRecord to reposition the source.
    m_rowCount = 0;
    m_active = 0;
    m_current = -1;
    m_bof = m_eof = true;
}

void DataSet::activateBuffers() {
    // Makes buffer 0 the only row, active and the one the source stands on.
    m_rowCount = 1;
    m_active = 0;
    m_current = 0;
    m_bof = m_eof = false;
}

// Moves buffer `from` to position `to`, shifting the ones between (buffers are rotated, never copied).
void DataSet::moveBuffer(int from, int to) {
    // With buffers [A,B,C,S], moveBuffer(0,3) gives [B,C,S,A] and moveBuffer(3,0) gives [S,A,B,C].
    auto b = m_buffers.begin();
    if (from < to)
        std::rotate(b + from, b + from + 1, b + to + 1);
    else if (from > to)
        std::rotate(b + to, b + from, b + from + 1);
}

void DataSet::setCurrentRecord(int index) {
    // Skips the reposition when the source already stands on that row.
    if (m_current == index) return;
    internalSetToRecord(m_buffers[std::size_t(index)]);
    m_current = index;
}

void DataSet::updateCursorPos() {
    if (m_rowCount > 0) setCurrentRecord(m_active);
}

bool DataSet::getNextRecord() {
    // The source is first placed on the last buffered row so that Next reads the row after it,
    // into the spare slot.
    if (m_rowCount > 0) setCurrentRecord(m_rowCount - 1);
    bool ok = getRecord(m_buffers[std::size_t(m_rowCount)], GetMode::Next, true) == GetResult::Ok;
    if (!ok) {
        cursorPosChanged();
        return false;
    }
    if (m_rowCount == 0)
        activateBuffers();
    else if (m_rowCount < m_bufferCount)
        ++m_rowCount;
    else
        moveBuffer(0, m_rowCount);
    m_current = m_rowCount - 1;
    return true;
}

bool DataSet::getPriorRecord() {
    // The source is placed on the first buffered row so that Prior reads the row before it.
    if (m_rowCount > 0) setCurrentRecord(0);
    bool ok = getRecord(m_buffers[std::size_t(m_rowCount)], GetMode::Prior, true) == GetResult::Ok;
    if (!ok) {
        cursorPosChanged();
        return false;
    }
    if (m_rowCount == 0) {
        activateBuffers();
    } else {
        // The new row moves to the front; in a full window the last row falls into the spare slot.
        moveBuffer(m_rowCount, 0);
        if (m_rowCount < m_bufferCount) {
            ++m_rowCount;
            // The active index follows its row, which moved down one place.
            ++m_active;
        }
    }
    m_current = 0;
    return true;
}

int DataSet::getNextRecords() {
    int n = 0;
    try {
        while (m_rowCount < m_bufferCount && getNextRecord()) ++n;
    } catch (...) {
        handleException();
    }
    return n;
}

int DataSet::getPriorRecords() {
    int n = 0;
    try {
        while (m_rowCount < m_bufferCount && getPriorRecord()) ++n;
    } catch (...) {
        handleException();
    }
    return n;
}

// --- Moving ----------------------------------------------------------------------------------

void DataSet::first() {
    checkActive();
    checkBrowseMode();
    clearBuffers();
    // Runs even when reading raises, so BOF is set and listeners are told in every case.
    struct Finally {
        DataSet& ds;
        ~Finally() {
            ds.m_bof = true;
            ds.dataEvent(DataEvent::DataSetChange, 0);
        }
    } done{*this};
    internalFirst();
    // The first read establishes a row; the rest of the window is then filled forward.
    if (getNextRecord()) getNextRecords();
    updateCursorPos();
}

void DataSet::last() {
    checkActive();
    checkBrowseMode();
    clearBuffers();
    struct Finally {
        DataSet& ds;
        ~Finally() {
            ds.m_eof = true;
            ds.dataEvent(DataEvent::DataSetChange, 0);
        }
    } done{*this};
    internalLast();
    // Reads backward from the end so the last row sits at the bottom of the window.
    if (getPriorRecord()) getPriorRecords();
    updateCursorPos();
}

int DataSet::moveBy(int n) {
    checkActive();
    checkBrowseMode();
    int moved = 0;
    // Moving forward at EOF or backward at BOF does nothing and returns 0.
    if ((n > 0 && !m_eof) || (n < 0 && !m_bof)) {
        m_bof = m_eof = false;
        const int oldActive = m_active;
        while (n > 0) {
            // Steps inside the window need no reading.
            if (m_active < m_rowCount - 1) {
                ++m_active;
            } else {
                // A window with room grows, so the new row lands after the active one; a full
                // window scrolls, so it lands at the same index: three rows, active 2, gives
                // active 2 on the new row.
                int target = m_rowCount < m_bufferCount ? m_active + 1 : m_active;
                if (!getNextRecord()) {
                    m_eof = true;
                    break;
                }
                m_active = target;
            }
            --n;
            ++moved;
        }
        while (n < 0) {
            if (m_active > 0) {
                --m_active;
            } else if (!getPriorRecord()) {
                m_bof = true;
                break;
            }
            ++n;
            --moved;
        }
        updateCursorPos();
        // The scroll event carries how far the active index moved within the window.
        if (moved != 0 || oldActive != m_active) dataEvent(DataEvent::DataSetScroll, m_active - oldActive);
    }
    return moved;
}

void DataSet::resync() {
    checkActive();
    RecordBuffer& spare = m_buffers[std::size_t(m_rowCount)];
    // Tries the source's current row, then the next, then the previous; none means the set is
    // empty.
    if (getRecord(spare, GetMode::Current, false) != GetResult::Ok &&
        getRecord(spare, GetMode::Next, false) != GetResult::Ok &&
        getRecord(spare, GetMode::Prior, false) != GetResult::Ok) {
        clearBuffers();
        dataEvent(DataEvent::DataSetChange, 0);
        return;
    }
    // The old active index becomes the number of rows to read before the found row, so it keeps
    // its place in the view.
    int keepBefore = m_active;
    moveBuffer(m_rowCount, 0);
    activateBuffers();
    struct Finally {
        DataSet& ds;
        ~Finally() { ds.dataEvent(DataEvent::DataSetChange, 0); }
    } done{*this};
    while (keepBefore > 0 && getPriorRecord()) --keepBefore;
    getNextRecords();
    // Prior rows fill any room left when the source ends too early going forward.
    getPriorRecords();
    updateCursorPos();
}

// --- Bookmarks -------------------------------------------------------------------------------

Bookmark DataSet::getBookmark() {
    RecordBuffer* buf = activeRecBuf();
    // Only rows read from the data have bookmarks; inserted rows and the BOF or EOF markers give
    // none.
    if (!buf || getBookmarkFlag(*buf) != BookmarkFlag::Current) return std::nullopt;
    return getBookmarkData(*buf);
}

void DataSet::gotoBookmark(const Bookmark& bookmark) {
    if (!bookmark) return;
    checkActive();
    checkBrowseMode();
    internalGotoBookmark(bookmark);
    resync();
    dataEvent(DataEvent::DataSetScroll, 0);
}

int DataSet::compareBookmarks(const Bookmark& a, const Bookmark& b) {
    if (&a == &b) return 0;
    // Two empty bookmarks compare unequal unless they are the same object.
    if (a && b) return *a == *b ? 0 : 1;
    return 1;
}

// --- Fields ----------------------------------------------------------------------------------

DataField* DataSet::findField(std::string_view name) const {
    for (const auto& f : m_fields)
        if (sameName(f->fieldName(), name)) return f.get();
    return nullptr;
}

DataField& DataSet::fieldByName(std::string_view name) const {
    if (DataField* f = findField(name)) return *f;
    throw EDatabaseError(m_name + ": Field '" + std::string(name) + "' not found");
}

// --- Editing ---------------------------------------------------------------------------------

RecordBuffer* DataSet::activeRecBuf() {
    if (m_state == DataSetState::Inactive) return nullptr;
    // In edit or insert state the active buffer is returned even with no rows, since it holds the
    // new row.
    if (m_state == DataSetState::Browse && m_rowCount == 0) return nullptr;
    return &m_buffers[std::size_t(m_active)];
}

void DataSet::setState(DataSetState state) {
    if (m_state == state) return;
    m_state = state;
    // Entering any new state clears the modified flag.
    m_modified = false;
    dataEvent(DataEvent::UpdateState, 0);
}

void DataSet::checkBrowseMode() {
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        // An unchanged edit is cancelled so nothing is written.
        if (m_modified)
            post();
        else
            cancel();
    } else if (m_state == DataSetState::SetKey) {
        post();
    }
}

void DataSet::edit() {
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) return;
    // An empty dataset has no row to edit, so a new one is appended.
    if (m_rowCount == 0) {
        append();
        return;
    }
    checkBrowseMode();
    if (!getCanModify()) throw EDatabaseError("Cannot modify a read-only dataset (" + m_name + ")");
    // The source must stand on the active row before internalEdit.
    updateCursorPos();
    internalEdit();
    setState(DataSetState::Edit);
    dataEvent(DataEvent::RecordChange, 0);
}

void DataSet::initRecord(RecordBuffer& buffer) {
    internalInitRecord(buffer);
    // Marks the row as new so getBookmark gives none for it.
    setBookmarkFlag(buffer, BookmarkFlag::Inserted);
}

void DataSet::beginInsertAppend() {
    checkBrowseMode();
    if (!getCanModify()) throw EDatabaseError("Cannot modify a read-only dataset (" + m_name + ")");
}

void DataSet::endInsertAppend() {
    setState(DataSetState::Insert);
    // Cleared again because setState leaves m_modified alone when the state was already Insert.
    m_modified = false;
    dataEvent(DataEvent::DataSetChange, 0);
}

void DataSet::insert() {
    checkActive();
    beginInsertAppend();
    Bookmark old = getBookmark();
    // The spare buffer takes the active slot and the rows from it down shift one place; in a full
    // window the last row falls out.
    moveBuffer(m_rowCount, m_active);
    RecordBuffer& buffer = m_buffers[std::size_t(m_active)];
    initRecord(buffer);
    if (m_rowCount == 0)
        setBookmarkFlag(buffer, BookmarkFlag::Bof);
    else
        setBookmarkData(buffer, old);
    if (m_rowCount < m_bufferCount) ++m_rowCount;
    cursorPosChanged();
    endInsertAppend();
}

void DataSet::append() {
    checkActive();
    beginInsertAppend();
    // The window is rebuilt with the new row as its only row, flagged as the end of the set.
    clearBuffers();
    RecordBuffer& buffer = m_buffers[0];
    initRecord(buffer);
    setBookmarkFlag(buffer, BookmarkFlag::Eof);
    m_rowCount = 1;
    m_bof = false;
    // Rows before it are read to fill the window above the new row.
    getPriorRecords();
    cursorPosChanged();
    endInsertAppend();
}

void DataSet::post() {
    checkActive();
    // Does nothing in browse state.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert && m_state != DataSetState::SetKey)
        return;
    internalPost();
    setState(DataSetState::Browse);
    // Re-reads the window so the written row appears where the source now stands.
    resync();
}

void DataSet::cancel() {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    // In edit the source is put back on the edited row before internalCancel; an inserted row has
    // no place in the source.
    if (m_state == DataSetState::Edit) updateCursorPos();
    abandonEdit();
}

void DataSet::abandonEdit() {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    internalCancel();
    // Edit state changes to Browse before the rows are re-read from the source.
    setState(DataSetState::Browse);
    cursorPosChanged();
    resync();
    doAfterCancel();
}

void DataSet::remove() {
    checkActive();
    // Deleting a row still in insert is the same as cancelling it.
    if (m_state == DataSetState::Insert || m_state == DataSetState::SetKey) {
        cancel();
        return;
    }
    if (m_rowCount == 0) throw EDatabaseError("Cannot perform this operation on an empty dataset (" + m_name + ")");
    // Edit state is left through setState, clearing modified and telling listeners, before the row
    // is deleted.
    if (m_state == DataSetState::Edit) setState(DataSetState::Browse);
    updateCursorPos();
    internalDelete();
    setState(DataSetState::Browse);
    // The deleted row's place is refilled from the source's new position.
    resync();
}

// --- Notifications ---------------------------------------------------------------------------

int DataSet::addListener(Listener listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    // Ids start at 1 and increase, so a removed id is never reused.
    return m_nextListener++;
}

void DataSet::removeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void DataSet::enableControls() {
    // Extra enables at count zero are ignored; nested disables need as many enables.
    if (m_disableCount == 0) return;
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        dataEvent(DataEvent::DataSetChange, 0);
    }
}

void DataSet::dataEvent(DataEvent event, std::intptr_t info) {
    // Any field change marks the row modified, even while controls are disabled.
    if (event == DataEvent::FieldChange) m_modified = true;
    if (controlsDisabled()) {
        // A state change alone does not trigger the DataSetChange sent on re-enabling.
        if (event != DataEvent::UpdateState) m_changedWhileDisabled = true;
        return;
    }
    // A copy: a listener may add or remove listeners.
    auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(event, info);
}

}  // namespace zelko::datasets
