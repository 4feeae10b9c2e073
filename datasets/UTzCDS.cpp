/*
 * Connects a generic dataset, with its row buffers, fields, states and bookmarks, to the table
 * engine's work areas. layoutBuffer fixes each row buffer's layout: a deleted-flag byte, each
 * field in a fixed-size form, then the record number, a bookmark flag and the bookmark.
 * copyEngineToBuffer and copyBufferToEngine translate between that buffer and the engine's value
 * record, converting dates between engine text and day counts. Almost every operation first calls
 * selectArea, which makes this dataset's work area current and pushes its deleted-record and
 * language settings into the engine. After engine-side changes, resynchronise rebuilds the rows,
 * or defers that through m_resyncPending while controls are disabled or the status is not zero.
 * TTzCDataSet adds a by-name field API that checks field types and writes into the engine record
 * between beginSet and endSet.
 */
#include "UTzCDS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/dates.h"
#include "engine/errors.h"
#include "engine/TzNdx.h"
#include "engine/navigation.h"
#include "engine/numbers.h"
#include "engine/workarea.h"

namespace zelko::datasets {

namespace {

// The error setFieldData throws when the dataset is not in edit, insert or set-key state.
constexpr char kNotEditing[] = "Dataset not in edit or insert mode";

// Only trailing spaces are removed, so the space padding SetCField stores reads back as the text
// that was typed.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Only the space character is trimmed here, unlike the trim in UCommon.cpp, which removes any
// control byte.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

// The size of one field's slot in the row buffer. C holds a length byte plus up to length
// characters, so C 10 takes 11 bytes. Dates are an 8-byte day count. N and F fields take 8 bytes
// with decimals and 4 without. Logical fields take 2 bytes, and any other type takes 4.
std::uint32_t bufferSizeOf(char type, int length, int decimals) {
    switch (type) {
        case 'C': return std::uint32_t(length) + 1;
        case 'D': return 8;
        case 'N':
        case 'F': return decimals > 0 ? 8 : 4;
        case 'L': return 2;
        default: return 4;
    }
}

// Day count of a date text in the engine's format; 0 for a blank or unreadable date.
double dayCountOfDateText(std::string_view text) {
    std::string ymd = engine::DateToYmd(text);
    // Anything other than eight digits after conversion gives 0, a blank date for instance. The
    // day is checked only against 1-31, not against its month.
    if (ymd.size() != 8 || ymd.find_first_not_of("0123456789") != std::string::npos) return 0;
    int y = std::atoi(ymd.substr(0, 4).c_str());
    int m = std::atoi(ymd.substr(4, 2).c_str());
    int d = std::atoi(ymd.substr(6, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    return DayCount(y, m, d);
}

// The engine's date text of a day count; empty when the date cannot be written.
std::string dateTextOfDayCount(double days) {
    // A day count of 0 is the blank date (zeroed buffers hold it). Non-finite or very large counts
    // also give empty text instead of being converted.
    if (days == 0 || !std::isfinite(days) || std::fabs(days) > 1e7) return {};
    int y, m, d;
    DayCountToDate(days, y, m, d);
    if (y < 1 || y > 9999) return {};
    engine::HaltOffGuard quiet;
    // The year is written with two digits when the century setting is off.
    std::string text = engine::DateFrom(engine::Settings.Century ? y : y % 100, m, d);
    // A date the engine rejects clears the status, so the failure does not carry over into later
    // engine calls.
    if (engine::EngineStatus != 0) {
        engine::EngineStatus = 0;
        return {};
    }
    return text;
}

// The value as the field's decimals write it, read back. A value already at those decimals
// (every value read from a file) is the quotient of two exact numbers, which is the nearest
// double to its decimal text, as reading the text back gives: no formatting needed.
double roundedTo(double value, int decimals) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Fast path. Example: 1.2300000001 at 2 decimals scales to 123.00000001, which lies within
    // 1e-7 of 123, so the result is 123 / 100 = 1.23 with no formatting.
    if (decimals >= 0 && decimals <= 22) {
        const double scaled = value * kPowers[decimals];
        const double whole = std::nearbyint(scaled);
        if (std::fabs(whole) < 4503599627370496.0 && std::fabs(scaled - whole) <= 1e-7)
            return whole / kPowers[decimals];
    }
    // Otherwise the value is formatted with printf rounding and read back. Output that does not
    // fit the buffer returns the value unchanged.
    char buf[400];
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (n <= 0 || n >= int(sizeof buf)) return value;
    return std::strtod(buf, nullptr);
}

// Any variant alternative becomes a double: booleans give 1 or 0, strings are read by the engine,
// and any other alternative gives 0.
double numberOf(const FieldValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) return engine::TextToNumber(*s);
    return 0;
}

// Used only in type-mismatch messages. Any type other than C, D, L or M is described as numeric,
// with its width and decimals.
std::string typeText(char type, int length, int decimals) {
    switch (type) {
        case 'C': return "Character";
        case 'D': return "Date";
        case 'L': return "Logical";
        case 'M': return "Memo";
        default:
            return "Numeric, width: " + std::to_string(length) + " decimals: " + std::to_string(decimals);
    }
}

}  // namespace

// --- TTzDateField ------------------------------------------------------------------------------

std::string TTzDateField::displayText() const {
    FieldValue v = value();
    // Only a stored day count gives text. getFieldData reports a zero count as no value, so a
    // blank date displays as empty.
    auto* d = std::get_if<double>(&v);
    return d ? dateTextOfDayCount(*d) : std::string();
}

void TTzDateField::setAsString(std::string_view text) {
    std::string t = trim(text);
    // Empty text, or text matching the blank date of the current format, clears the field instead
    // of being validated.
    if (t.empty() || t == trim(engine::BlankDate(engine::Settings.DateFormat))) {
        clear();
        return;
    }
    std::string copy = t;
    // The copy, as DateValid leaves it, is the text that gets converted.
    if (!engine::DateValid(copy)) throw EDatabaseError("'" + t + "' is not a valid date");
    setAsDateTime(dayCountOfDateText(copy));
}

// --- TTzDataSet: engine plumbing ---------------------------------------------------------------

TTzDataSet::~TTzDataSet() {
    // A subclass closes itself in its own destructor; this only frees a work area left open.
    if (m_workArea != 0) {
        // Errors are swallowed because a destructor must not throw. The previously current area is
        // restored so other datasets keep their position.
        try {
            engine::HaltOffGuard quiet;
            int previous = engine::CurrentWorkArea();
            engine::Select(m_workArea);
            engine::Use("");
            engine::SelectInternal(previous);
        } catch (...) {
        }
    }
}

// Almost every entry point calls this first. Without a work area it reports error 1103 and asks
// the program to end, and returns false so the caller skips its engine work. The two settings are
// engine-wide, so they are pushed again on every call.
bool TTzDataSet::selectArea(std::string_view operation) {
    if (m_workArea == 0) {
        engine::ReportError(1103, "Database is not open [" + name() + "." + std::string(operation) + "]");
        RequestTerminate();
        return false;
    }
    if (engine::CurrentWorkArea() != m_workArea) engine::Select(m_workArea);
    engine::Settings.HideDeleted = HideDeletedRecs;
    engine::Settings.AnsiTables = TableLanguage == tlAnsi;
    return true;
}

void TTzDataSet::copyEngineToBuffer(RecordBuffer& buffer) {
    // The engine decodes a record's fields when they are first read; this reads them all.
    engine::ReadyValueRecordOf(m_workArea);
    const std::uint8_t* v = m_valueRecord;
    std::uint8_t* b = buffer.data();
    // Byte 0 of both records is the deleted flag, normalised to 0 or 1.
    b[0] = v[0] ? 1 : 0;
    for (const TDTField& f : m_props) {
        const std::uint8_t* in = v + f.valueOffset;
        std::uint8_t* out = b + f.bufferOffset;
        switch (f.type) {
            case 'C': {
                // At most field-length characters are copied, which matches the slot of length + 1
                // bytes that bufferSizeOf gives.
                std::uint8_t n = std::min<std::uint8_t>(in[0], std::uint8_t(f.length));
                out[0] = n;
                std::memcpy(out + 1, in + 1, n);
                break;
            }
            case 'D': {
                // At most 10 characters of the date text are read. A blank date becomes day count
                // 0.
                double days = dayCountOfDateText(
                    std::string_view(reinterpret_cast<const char*>(in + 1), std::min<std::size_t>(in[0], 10)));
                std::memcpy(out, &days, 8);
                break;
            }
            case 'N':
            case 'F':
                if (f.decimals > 0) {
                    double d;
                    std::memcpy(&d, in, 8);
                    // Rounding to the field's decimals means the buffer holds the value that the
                    // field's decimal text would read back as.
                    d = roundedTo(d, f.decimals);
                    std::memcpy(out, &d, 8);
                } else {
                    // Without decimals, the value record's 4 bytes are copied as they are.
                    std::memcpy(out, in, 4);
                }
                break;
            case 'L':
                out[0] = in[0] ? 1 : 0;
                out[1] = 0;
                break;
            default: std::memcpy(out, in, 4); break;
        }
    }
}

void TTzDataSet::copyBufferToEngine(const RecordBuffer& buffer, int field) {
    // Fields written here must not be decoded over later.
    engine::ReadyValueRecordOf(m_workArea);
    std::uint8_t* v = m_valueRecord;
    const std::uint8_t* b = buffer.data();
    // A negative field copies the whole record, including the deleted flag. A field index copies
    // only that field and leaves the flag alone.
    if (field < 0) v[0] = b[0] ? 1 : 0;
    for (std::size_t i = 0; i < m_props.size(); ++i) {
        if (field >= 0 && std::size_t(field) != i) continue;
        const TDTField& f = m_props[i];
        const std::uint8_t* in = b + f.bufferOffset;
        std::uint8_t* out = v + f.valueOffset;
        switch (f.type) {
            case 'C': {
                std::uint8_t n = std::min<std::uint8_t>(in[0], std::uint8_t(f.length));
                out[0] = n;
                std::memcpy(out + 1, in + 1, n);
                break;
            }
            case 'D': {
                double days;
                std::memcpy(&days, in, 8);
                // A zero or unwritable day count gives empty text, which is replaced by the blank
                // date of the current format.
                std::string text = trim(dateTextOfDayCount(days)).substr(0, 10);
                if (text.empty()) text = engine::BlankDate(engine::Settings.DateFormat);
                // A date the engine does not accept is reported and stored blank, so the write
                // still goes ahead.
                if (!engine::DateValid(text)) {
                    engine::ShowComponentMessage("        Invalid date       ");
                    text = engine::BlankDate(engine::Settings.DateFormat);
                }
                text.resize(std::min<std::size_t>(text.size(), 10));
                out[0] = std::uint8_t(text.size());
                std::memcpy(out + 1, text.data(), text.size());
                break;
            }
            case 'N':
            case 'F': std::memcpy(out, in, f.decimals > 0 ? 8 : 4); break;
            case 'L': out[0] = in[0] ? 1 : 0; break;
            default: std::memcpy(out, in, 4); break;
        }
    }
}

// Both flags are set at once for an empty table or for the phantom record past the end (see
// getRecord).
bool TTzDataSet::engineAtBothEnds() { return engine::dBOF() && engine::dEOF(); }

std::uint32_t TTzDataSet::rowRecNo(const RecordBuffer& buffer) const {
    std::uint32_t n;
    std::memcpy(&n, buffer.data() + m_recNoOffset, 4);
    return n;
}

void TTzDataSet::clearRecordAndBuffers() {
    // The engine record is cleared only when this dataset's area is current, so another dataset's
    // record is never touched.
    if (m_workArea != 0 && engine::CurrentWorkArea() == m_workArea) engine::ClearRecord();
    if (state() == DataSetState::Edit || state() == DataSetState::Insert) setState(DataSetState::Browse);
    clearBuffers();
    dataEvent(DataEvent::DataSetChange, 0);
}

void TTzDataSet::resynchronise(int status) {
    // With a failed status or disabled controls, only the active row is refreshed. The full
    // resynchronisation is noted in m_resyncPending, and dataEvent runs it at the next
    // DataSetChange once controls are enabled.
    if (status != 0 || controlsDisabled()) {
        if (RecordBuffer* row = activeRecBuf()) copyEngineToBuffer(*row);
        m_resyncPending = true;
        dataEvent(DataEvent::RecordChange, 0);
        return;
    }
    // Guards against re-entry while a resynchronisation is running. Done clears the flag on every
    // way out, exceptions included.
    if (m_resyncRunning) return;
    m_resyncRunning = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_resyncRunning};
    if (engineAtBothEnds()) {
        clearRecordAndBuffers();
        return;
    }
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        abandonEdit();  // the engine has written the data already
    else
        resync();
    // The area is selected again before the both-ends state is checked once more, so the check
    // reads this dataset's area.
    selectArea("Resync");
    if (engineAtBothEnds()) clearRecordAndBuffers();
}

// --- Opening and closing -----------------------------------------------------------------------

void TTzDataSet::internalOpen() {
    EnsureEngineLayers();
    // Virtual tables need no file name. Any other table without one reports 1103 and aborts.
    if (!isVirtual() && m_dbfFileName.empty()) {
        engine::ReportError(1103, "DBF file name has not been specified for " + name());
        throw EAbort();
    }
    bool ok = false;
    try {
        ok = openCursor();
    } catch (...) {
        if (m_workArea != 0) {
            try {
                closeTable();
            } catch (...) {
            }
        }
        m_workArea = 0;
        throw;
    }
    if (engine::EngineStatus != 0 || !ok) {
        // The error text is captured before closeTable, since closing can reset the status. An
        // engine error is thrown as EVovuzError with that text; a failure without one is thrown as
        // a silent EAbort.
        std::string text = engine::EngineStatus != 0 ? engine::LastErrorText() : std::string();
        if (m_workArea != 0) {
            engine::HaltOffGuard quiet;
            closeTable();
        }
        m_workArea = 0;
        if (!text.empty()) throw engine::EVovuzError(text);
        throw EAbort();
    }
    m_cursorOpen = true;
}

bool TTzDataSet::openCursor() {
    m_props.clear();
    const int remembered = engine::CurrentWorkArea();
    engine::Select(m_workArea);
    if (engine::EngineStatus != 0) {
        // When the area cannot be selected, the previously current area is restored and the open
        // fails.
        engine::SelectInternal(remembered);
        return false;
    }
    engine::Settings.AnsiTables = TableLanguage == tlAnsi;
    engine::Settings.HideDeleted = HideDeletedRecs;
    const int area = engine::CurrentWorkArea();
    if (!openTable(m_dbfFileName)) {
        // A table-open step that failed may have left its area occupied. Closing it resets the
        // engine's status, so the failure is kept for the user and put back afterwards.
        const int status = engine::EngineStatus;
        const std::string message = engine::LastErrorMessage();
        if (engine::AreaAt(area) && area != m_workArea) {
            engine::HaltOffGuard quiet;
            engine::SelectInternal(area);
            engine::Use("");
        }
        if (status != 0) engine::NoteError(status, message);
        return false;
    }
    m_workArea = engine::CurrentWorkArea();
    const int count = engine::FieldCount();
    // Field 0's address is the start of the value record, whose byte 0 is the deleted flag. Each
    // field's valueOffset is measured from it.
    m_valueRecord = engine::FieldAddress(0);
    for (int i = 1; i <= count; ++i) {
        TDTField f;
        f.name = engine::Field(i);
        f.type = engine::FieldType(i);
        f.length = engine::FieldLen(i);
        f.decimals = engine::FieldDec(i);
        f.valueOffset = std::uint32_t(engine::FieldAddress(i) - m_valueRecord);
        m_props.push_back(std::move(f));
    }
    layoutBuffer();
    afterOpenTable();
    return true;
}

void TTzDataSet::layoutBuffer() {
    // Example: a C 10 field and an N 5,0 field. C sits at offset 1 with 11 bytes and N at 12 with
    // 4 bytes, so the data size is 16. The record number is at 16, the flag at 20 and the bookmark
    // at 24, for a 28-byte buffer.
    std::uint32_t size = 1;
    for (TDTField& f : m_props) {
        f.bufferOffset = size;
        f.bufferSize = bufferSizeOf(f.type, f.length, f.decimals);
        size += f.bufferSize;
    }
    m_dataSize = size;
    m_calcOffset = m_dataSize;          // no calculated fields: the area is empty
    m_recNoOffset = m_calcOffset;
    m_bookmarkOffset = m_recNoOffset + 8;  // the flag sits at +4
    m_bufferSize = m_recNoOffset + 12;
}

void TTzDataSet::internalClose() {
    // The pending resynchronisation is dropped so dataEvent does not start one on a closed
    // dataset.
    m_cursorOpen = false;
    m_resyncPending = false;
    closeTable();
    m_props.clear();
    m_valueRecord = nullptr;
}

void TTzDataSet::closeTable() {
    if (m_workArea == 0) return;
    if (engine::CurrentWorkArea() != m_workArea) engine::Select(m_workArea);
    // m_workArea is zeroed before Use(""), so it is already 0 if closing the area throws.
    m_workArea = 0;
    engine::Use("");
}

std::vector<FieldDef> TTzDataSet::fieldDefs() {
    std::vector<FieldDef> defs;
    int n = 0;
    for (const TDTField& f : m_props) {
        FieldDef d;
        d.name = f.name;
        d.fieldNo = ++n;
        switch (f.type) {
            case 'C':
                d.type = FieldType::String;
                d.size = f.length;
                break;
            case 'D': d.type = FieldType::Date; break;
            case 'N':
            case 'F':
                d.type = f.decimals > 0 ? FieldType::Float : FieldType::Integer;
                if (f.decimals > 0) d.precision = f.length;
                break;
            case 'L': d.type = FieldType::Boolean; break;
            // The default case covers memo fields. In a virtual table they hold plain memo
            // numbers, so they are exposed as integers.
            default: d.type = isVirtual() ? FieldType::Integer : FieldType::Memo; break;
        }
        defs.push_back(std::move(d));
    }
    return defs;
}

std::unique_ptr<DataField> TTzDataSet::createField(const FieldDef& def) {
    // Only dates need their own field class, for converting between day counts and text.
    if (def.type == FieldType::Date) return std::make_unique<TTzDateField>(*this, def);
    return DataSet::createField(def);
}

void TTzDataSet::afterFieldsCreated() {
    const std::string pattern = engine::ShortDatePattern();
    // Example: with the pattern "dd.MM.yyyy", separator '.' and century on, the mask becomes
    // "99.99.9999;1; ". The separator is replaced only in the part before the first ';'.
    const bool yearFirst = !pattern.empty() && (pattern[0] == 'y' || pattern[0] == 'Y');
    const bool century = engine::Settings.Century;
    std::string mask = yearFirst ? (century ? "9999/99/99;1; " : "99/99/99;1; ")
                                 : (century ? "99/99/9999;1; " : "99/99/99;1; ");
    std::replace(mask.begin(), mask.begin() + long(mask.find(';')), '/', engine::DateSeparator());
    for (int i = 0; i < fieldCount(); ++i) {
        DataField& f = fields(i);
        // Date fields whose mask is already set keep it.
        if (f.dataType() == FieldType::Date && f.editMask().empty()) f.setEditMask(mask);
    }
}

// --- Reading rows ------------------------------------------------------------------------------

GetResult TTzDataSet::getRecord(RecordBuffer& buffer, GetMode mode, bool doCheck) {
    selectArea("GetRecord");
    // The known count is enough unless it is 0: the count is re-read from the file only then
    // (navigation itself re-reads it when it runs past the known end).
    const engine::TWorkArea* area = engine::CurrentArea();
    const std::uint32_t count = area && area->recordCount > 0 ? area->recordCount : engine::RecCount();
    // Rows flagged deleted are skipped only while HideDeletedRecs is on. buffer[0] holds the flag
    // copied in by copyEngineToBuffer.
    auto deletedHidden = [&] { return HideDeletedRecs && buffer[0] != 0; };
    switch (mode) {
        case GetMode::Next: {
            if (count == 0) return GetResult::Eof;
            bool firstStep = true;
            do {
                // From the unpositioned state (both bof and eof) the first step goes to the top
                // instead of skipping, so the first row is not passed over.
                if (firstStep && bof() && eof())
                    engine::GoTop();
                else if (!engine::dEOF())
                    engine::Skip(1);
                firstStep = false;
                if (engine::dEOF()) return GetResult::Eof;
                copyEngineToBuffer(buffer);
            } while (deletedHidden());
            break;
        }
        case GetMode::Prior: {
            if (count == 0) return GetResult::Bof;
            do {
                // The phantom record past the end carries both flags: the row before it is the
                // last one, which Skip(-1) would not reach from there.
                if (engineAtBothEnds())
                    engine::GoBottom();
                else if (!engine::dBOF())
                    engine::Skip(-1);
                if (engine::dBOF()) return GetResult::Bof;
                copyEngineToBuffer(buffer);
            } while (deletedHidden());
            break;
        }
        case GetMode::Current: {
            // Fails on an empty table or at the phantom record. At EOF it steps back to the last
            // row; otherwise Skip(0) reads the current record again.
            if (count == 0 || engineAtBothEnds()) return GetResult::Error;
            if (engine::dEOF())
                engine::Skip(-1);
            else
                engine::Skip(0);
            if (engine::EngineStatus != 0) return GetResult::Error;
            copyEngineToBuffer(buffer);
            if (deletedHidden()) return GetResult::Error;
            break;
        }
    }
    // The record number is clamped to 1..max(count, 1). On a 5-record table, 0 becomes 1 and 7
    // becomes 5. The same number is stored as the row's record number and as its bookmark, flagged
    // Current.
    std::uint32_t n = std::clamp<std::uint32_t>(engine::RecNo(), 1, std::max<std::uint32_t>(engine::RecCount(), 1));
    std::memcpy(buffer.data() + m_recNoOffset, &n, 4);
    buffer[m_recNoOffset + 4] = std::uint8_t(BookmarkFlag::Current);
    std::memcpy(buffer.data() + m_bookmarkOffset, &n, 4);
    m_lastRecNo = n;
    return GetResult::Ok;
}

void TTzDataSet::internalFirst() {
    selectArea("First");
    engine::GoTop();
    // For an empty table the engine record and the buffers are cleared.
    if (engine::RecCount() == 0 || engineAtBothEnds()) {
        engine::ClearRecord();
        clearBuffers();
    }
    // Leaves the engine just before the first record, so the next forward getRecord goes to the
    // top and returns the first row.
    if (!engine::dBOF()) engine::Skip(-1);
}

void TTzDataSet::internalLast() {
    selectArea("Last");
    engine::GoBottom();
    if (engine::RecCount() == 0 || engineAtBothEnds()) {
        engine::ClearRecord();
        clearBuffers();
    }
    // Leaves the engine past the last record, so the next backward getRecord reaches the last row
    // through GoBottom.
    if (!engine::dEOF()) engine::Skip(1);
}

// A zeroed buffer means not deleted, blank dates (day count 0), zero numbers, empty text and
// bookmark flag 0.
void TTzDataSet::internalInitRecord(RecordBuffer& buffer) { std::fill(buffer.begin(), buffer.end(), 0); }

void TTzDataSet::internalSetToRecord(RecordBuffer& buffer) {
    // Only rows flagged Current carry a record number to return to.
    if (getBookmarkFlag(buffer) != BookmarkFlag::Current) return;
    internalGotoBookmark(getBookmarkData(buffer));
}

void TTzDataSet::internalGotoBookmark(const Bookmark& bookmark) {
    if (!bookmark) return;
    selectArea("GotoBookmark");
    // While m_internalPositioning is set, during bookmarkValid's probe, Go is always issued.
    // Otherwise it is issued only when the engine is on another record.
    if (m_internalPositioning || engine::RecNo() != *bookmark) engine::Go(*bookmark);
}

Bookmark TTzDataSet::getBookmarkData(const RecordBuffer& buffer) {
    std::uint32_t n;
    std::memcpy(&n, buffer.data() + m_bookmarkOffset, 4);
    return n;
}

void TTzDataSet::setBookmarkData(RecordBuffer& buffer, const Bookmark& bookmark) {
    // An empty bookmark is stored as record number 0.
    std::uint32_t n = bookmark.value_or(0);
    std::memcpy(buffer.data() + m_bookmarkOffset, &n, 4);
}

BookmarkFlag TTzDataSet::getBookmarkFlag(const RecordBuffer& buffer) {
    return BookmarkFlag(buffer[m_recNoOffset + 4]);
}

void TTzDataSet::setBookmarkFlag(RecordBuffer& buffer, BookmarkFlag flag) {
    buffer[m_recNoOffset + 4] = std::uint8_t(flag);
}

// --- Numbers and bookmarks ---------------------------------------------------------------------

int TTzDataSet::recordCount() {
    if (!selectArea("RecordCount")) return 0;
    return int(engine::RecCount());
}

int TTzDataSet::recNo() {
    // With several buffers and controls enabled, the number comes from the active row's buffer,
    // because the engine may be on another record while the buffers fill.
    if (!controlsDisabled() && bufferCount() > 1) {
        RecordBuffer* row = activeRecBuf();
        return row ? int(rowRecNo(*row)) : 0;
    }
    if (!selectArea("RecNo")) return 0;
    return int(engine::RecNo());
}

void TTzDataSet::setRecNo(int n) { gotoBookmark(Bookmark(std::uint32_t(n))); }

bool TTzDataSet::isSequenced() {
    if (!selectArea("IsSequenced")) return true;
    // An index open in natural order leaves the records in record order.
    return isVirtual() || !(engine::IndexIsOpen() && engine::CurrentOrder() > 0);
}

bool TTzDataSet::bookmarkValid(const Bookmark& bookmark) {
    // Probes by moving the engine to the record, then puts the cursor back on the active row. A
    // number outside 1..RecCount is invalid, and so is a deleted record while those are hidden.
    // The status is cleared afterwards, and an exception gives false with the flag reset.
    if (!bookmark || !active()) return false;
    bool valid = false;
    try {
        engine::HaltOffGuard quiet;
        selectArea("BookmarkValid");
        const std::uint32_t n = *bookmark;
        if (n >= 1 && n <= engine::RecCount()) {
            m_internalPositioning = true;
            engine::Go(n);
            m_internalPositioning = false;
            valid = engine::EngineStatus == 0 && !(HideDeletedRecs && engine::Deleted());
        }
        engine::EngineStatus = 0;
        cursorPosChanged();
        updateCursorPos();  // back to the active row
    } catch (...) {
        m_internalPositioning = false;
        valid = false;
    }
    return valid;
}

// --- Field data --------------------------------------------------------------------------------

bool TTzDataSet::getFieldData(const DataField& field, FieldValue& value) {
    RecordBuffer* row = activeRecBuf();
    // No active row, or a field number outside 1..field count, gives false, which reads as no
    // value.
    if (!row || field.fieldNo() < 1 || field.fieldNo() > int(m_props.size())) return false;
    const TDTField& f = m_props[std::size_t(field.fieldNo() - 1)];
    const std::uint8_t* p = row->data() + f.bufferOffset;
    switch (f.type) {
        case 'C': value = trimRight(std::string(reinterpret_cast<const char*>(p + 1), p[0])); return true;
        case 'D': {
            double d;
            std::memcpy(&d, p, 8);
            // Day count 0 is a blank date and is reported as no value.
            if (d == 0) return false;
            value = d;
            return true;
        }
        case 'N':
        case 'F':
            if (f.decimals > 0) {
                double d;
                std::memcpy(&d, p, 8);
                value = d;
            } else {
                std::int32_t i;
                std::memcpy(&i, p, 4);
                value = i;
            }
            return true;
        case 'L': value = p[0] != 0; return true;
        default: {
            // A memo is read in full through the blob stream in 4096-byte chunks. Other
            // default-type fields, such as memo numbers in virtual tables, are read as 32-bit
            // integers.
            if (field.dataType() == FieldType::Memo) {
                std::string text;
                auto stream = createBlobStream(const_cast<DataField&>(field), BlobStreamMode::Read);
                char chunk[4096];
                for (std::size_t got; (got = stream->read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
                value = std::move(text);
                return true;
            }
            std::int32_t i;
            std::memcpy(&i, p, 4);
            value = i;
            return true;
        }
    }
}

void TTzDataSet::setFieldData(DataField& field, const FieldValue& value) {
    if (state() != DataSetState::Edit && state() != DataSetState::Insert && state() != DataSetState::SetKey)
        throw EDatabaseError(kNotEditing);
    if (field.fieldNo() < 1 || field.fieldNo() > int(m_props.size())) return;
    const std::size_t index = std::size_t(field.fieldNo() - 1);
    const TDTField& f = m_props[index];
    // Memos bypass the row buffer entirely. A value that is not a string writes empty text.
    if (field.dataType() == FieldType::Memo) {
        std::string text;
        if (auto* s = std::get_if<std::string>(&value)) text = *s;
        auto stream = createBlobStream(field, BlobStreamMode::Write);
        stream->write(text.data(), text.size());
        return;  // the stream stores the block and notifies when it is finished
    }
    std::uint8_t* p = activeBuffer().data() + f.bufferOffset;
    switch (f.type) {
        case 'C': {
            std::string text;
            if (auto* s = std::get_if<std::string>(&value))
                text = *s;
            else if (!std::holds_alternative<std::monostate>(value))
                text = engine::NumberToText(numberOf(value), 0, f.decimals);
            text.resize(std::min<std::size_t>(text.size(), std::size_t(f.length)));
            p[0] = std::uint8_t(text.size());
            std::memcpy(p + 1, text.data(), text.size());
            break;
        }
        case 'D':
        case 'N':
        case 'F':
            // Dates take the same path as numbers with decimals, stored as a day-count double.
            if (f.type == 'D' || f.decimals > 0) {
                double d = numberOf(value);
                std::memcpy(p, &d, 8);
            } else {
                double d = numberOf(value);
                // Rounded to the nearest whole number and clamped to the 32-bit range. Under the
                // default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
                std::int32_t i = std::int32_t(std::clamp(std::nearbyint(d), -2147483648.0, 2147483647.0));
                std::memcpy(p, &i, 4);
            }
            break;
        case 'L': {
            bool on = false;
            if (auto* b = std::get_if<bool>(&value))
                on = *b;
            else
                on = numberOf(value) != 0;
            p[0] = on ? 1 : 0;
            break;
        }
        default: {
            // Truncated toward zero here, unlike numeric fields without decimals, which are
            // rounded.
            std::int32_t i = std::int32_t(numberOf(value));
            std::memcpy(p, &i, 4);
            break;
        }
    }
    // Only this field is copied into the engine record, so the engine holds each edit as soon as
    // it is made, before posting.
    if (selectArea("SetFieldData")) copyBufferToEngine(activeBuffer(), int(index));
    dataEvent(DataEvent::FieldChange, field.fieldNo());
}

// --- Writing -----------------------------------------------------------------------------------

void TTzDataSet::internalEdit() {
    // Skip(0) reads the current record again before editing begins.
    if (selectArea("Edit")) engine::Skip(0);
}

void TTzDataSet::internalPost() {
    if (!selectArea("Post")) return;
    // An edit's fields already reached the engine through setFieldData. An insert clears the
    // deleted flag and copies the whole buffer before appending.
    if (state() == DataSetState::Edit) {
        replaceWithLock();
    } else if (state() == DataSetState::Insert) {
        RecordBuffer& row = activeBuffer();
        row[0] = 0;
        copyBufferToEngine(row);
        appendWithLock();
    }
}

void TTzDataSet::internalDelete() {
    if (selectArea("Delete")) deleteWithLock();
}

void TTzDataSet::doAfterCancel() {
    // After an insert is cancelled on an empty dataset, the engine is moved to the bottom.
    if (isEmpty() && selectArea("Cancel")) engine::GoBottom();
}

void TTzDataSet::dataEvent(DataEvent event, std::intptr_t info) {
    // The deferred resynchronisation runs at the first DataSetChange that finds controls enabled,
    // no run in progress and the dataset active. It replaces the event.
    if (event == DataEvent::DataSetChange && m_resyncPending && !controlsDisabled() && !m_resyncRunning && active()) {
        m_resyncPending = false;
        resynchronise(0);
        return;  // the resynchronisation sent its own notification
    }
    DataSet::dataEvent(event, info);
}

// --- TTzCDataSet: the operations API -----------------------------------------------------------

void TTzCDataSet::AppendRec() {
    if (!selectArea("AppendRec")) return;
    // Pending memos are written first. If that fails, no record is appended, but the dataset still
    // resynchronises. If appending throws, the memos are settled as failed and the exception is
    // rethrown; otherwise they are settled with the append's outcome.
    if (writePendingMemos(true)) {
        try {
            engine::Append();
        } catch (...) {
            settlePendingMemos(false);
            throw;
        }
        settlePendingMemos(engine::EngineStatus == 0);
    }
    afterEngineOperation();
}

void TTzCDataSet::AppendFrom(std::string_view sourceFile) {
    if (!selectArea("AppendFrom")) return;
    engine::AppendFrom(sourceFile, false);
    afterEngineOperation();
}

void TTzCDataSet::DeleteRec() {
    if (!selectArea("DeleteRec")) return;
    engine::DeleteRec();
    // The status is captured before Unlock, which runs only when deleted records are hidden and
    // controls are enabled.
    int status = engine::EngineStatus;
    if (HideDeletedRecs && !controlsDisabled()) engine::Unlock();
    noteChange();
    resynchronise(status);
}

bool TTzCDataSet::Pack() {
    if (!selectArea("Pack")) return false;
    bool done = engine::Pack();
    afterEngineOperation();
    return done;
}

void TTzCDataSet::ReplaceRec() {
    if (!selectArea("ReplaceRec")) return;
    if (writePendingMemos(false)) {
        try {
            engine::Replace();
        } catch (...) {
            settlePendingMemos(false);
            throw;
        }
        settlePendingMemos(engine::EngineStatus == 0);
    }
    afterEngineOperation();
}

bool TTzCDataSet::Zap() {
    if (!selectArea("Zap")) return false;
    bool done = engine::Zap();
    afterEngineOperation();
    return done;
}

void TTzDataSet::afterEngineOperation() {
    // The status is captured before noteChange, so resynchronise sees the result of the operation
    // itself.
    int status = engine::EngineStatus;
    noteChange();
    resynchronise(status);
}

// Puts the dataset in edit state and copies the row buffer into the engine record, so pending
// edits are not lost by the direct write that follows. It must be paired with endSet, which copies
// the engine record back, notifies and marks the row modified.
void TTzCDataSet::beginSet() {
    edit();
    copyBufferToEngine(activeBuffer());
}

void TTzCDataSet::endSet() {
    copyEngineToBuffer(activeBuffer());
    dataEvent(DataEvent::RecordChange, 0);
    setModified(true);
}

void TTzCDataSet::ClearRecord() {
    if (!selectArea("ClearRecord")) return;
    beginSet();
    // The area is selected again after beginSet and before the engine is touched, as every
    // Set*Field does.
    selectArea("ClearRecord");
    engine::ClearRecord();
    endSet();
}

std::string TTzCDataSet::Field(int n) {
    if (!selectArea("Field")) return {};
    // Field names are cut to 10 characters, the width the schema allows.
    return engine::Field(n).substr(0, 10);
}

int TTzCDataSet::FieldCount() { return selectArea("FieldCount") ? engine::FieldCount() : 0; }
int TTzCDataSet::FieldDec(int n) { return selectArea("FieldDec") ? engine::FieldDec(n) : 0; }
int TTzCDataSet::FieldLen(int n) { return selectArea("FieldLen") ? engine::FieldLen(n) : 0; }
char TTzCDataSet::FieldType(int n) { return selectArea("FieldType") ? engine::FieldType(n) : ' '; }

int TTzCDataSet::FieldNo(std::string_view name) {
    if (!selectArea("FieldNo")) return 0;
    return engine::FieldNo(name.substr(0, std::min<std::size_t>(name.size(), 10)));
}

void TTzCDataSet::Go(std::int64_t recordNumber) {
    if (!selectArea("Go")) return;
    engine::Go(recordNumber);
    resynchronise(engine::EngineStatus);
}

std::uint32_t TTzCDataSet::RecCount() { return selectArea("RecCount") ? engine::RecCount() : 0; }

// Returns the field number, or 0 after reporting error 220 for an unknown field or a wrong type.
// 'X' and unknown kinds accept any type. 'N' requires a numeric field without decimals and 'R' one
// with decimals, so SetLongField refuses an N 8,2 field.
int TTzCDataSet::checkedField(std::string_view name, char kind, std::string_view operation) {
    if (!selectArea(operation)) return 0;
    const int n = FieldNo(name);
    if (n == 0) {
        const engine::TWorkArea* area = engine::CurrentArea();
        // The message names the current area's file, or DbfFileName when no area is current.
        engine::ReportError(220, "Field '" + std::string(name) + "' not in '" + (area ? area->fileName : DbfFileName()) +
                                     "' [" + std::string(operation) + "]");
        return 0;
    }
    const char type = engine::FieldType(n);
    const int length = engine::FieldLen(n);
    const int decimals = engine::FieldDec(n);
    const bool numeric = type == 'N' || type == 'F';
    const char* expected = nullptr;
    switch (kind) {
        case 'X': return n;
        case 'C': expected = type == 'C' ? nullptr : "character"; break;
        case 'D': expected = type == 'D' ? nullptr : "date"; break;
        case 'L': expected = type == 'L' ? nullptr : "logical"; break;
        case 'M': expected = type == 'M' ? nullptr : "memo"; break;
        case 'N': expected = numeric && decimals == 0 ? nullptr : "numeric, without decimals"; break;
        case 'R': expected = numeric && decimals > 0 ? nullptr : "numeric, with decimals"; break;
        default: return n;
    }
    if (!expected) return n;
    engine::ReportError(220, "'" + std::string(operation) + "()' expects field '" + std::string(name) +
                                 "' to be of type:\r\n'" + expected + "'.'" + std::string(name) + "' actually is: '" +
                                 typeText(type, length, decimals) + "'");
    return 0;
}

// A direct pointer into the engine's value record. C and D fields there are a length byte followed
// by their characters.
std::uint8_t* TTzCDataSet::valueOf(int fieldNo) { return engine::FieldAddress(fieldNo); }

std::string TTzCDataSet::GetField(std::string_view name) {
    int n = checkedField(name, 'X', "GetField");
    return n ? engine::GetField(n) : std::string();
}

std::string TTzCDataSet::GetCField(std::string_view name) {
    int n = checkedField(name, 'C', "GetCField");
    if (!n) return {};
    const std::uint8_t* p = valueOf(n);
    // Read straight from the engine record, with its padding kept, unlike getFieldData, which
    // trims trailing spaces.
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

std::string TTzCDataSet::GetDField(std::string_view name) {
    int n = checkedField(name, 'D', "GetDField");
    if (!n) return {};
    const std::uint8_t* p = valueOf(n);
    return std::string(reinterpret_cast<const char*>(p + 1), std::min<std::size_t>(p[0], 10));
}

std::int32_t TTzCDataSet::GetLongField(std::string_view name) {
    int n = checkedField(name, 'N', "GetLongField");
    if (!n) return 0;
    std::int32_t v;
    std::memcpy(&v, valueOf(n), 4);
    return v;
}

double TTzCDataSet::GetRealField(std::string_view name) {
    int n = checkedField(name, 'R', "GetRealField");
    if (!n) return 0;
    double v;
    std::memcpy(&v, valueOf(n), 8);
    return v;
}

bool TTzCDataSet::GetLField(std::string_view name) {
    int n = checkedField(name, 'L', "GetLField");
    return n && valueOf(n)[0] != 0;
}

void TTzCDataSet::SetCField(std::string_view name, std::string_view text) {
    int n = checkedField(name, 'C', "SetCField");
    if (!n) return;
    beginSet();
    selectArea("SetCField");
    const int length = engine::FieldLen(n);
    std::string value(text.substr(0, std::min<std::size_t>(text.size(), std::size_t(length))));
    // Example: in a field of length 5, "ab" becomes "ab   " and "abcdefg" becomes "abcde".
    value.resize(std::size_t(length), ' ');  // the stored form: padded to the field's width
    std::uint8_t* p = valueOf(n);
    p[0] = std::uint8_t(value.size());
    std::memcpy(p + 1, value.data(), value.size());
    endSet();
}

void TTzCDataSet::SetDField(std::string_view name, std::string_view dateText) {
    int n = checkedField(name, 'D', "SetDField");
    if (!n) return;
    beginSet();
    selectArea("SetDField");
    // The text is stored as given, cut to 10 characters, without checking that it is a date.
    std::string_view value = dateText.substr(0, std::min<std::size_t>(dateText.size(), 10));
    std::uint8_t* p = valueOf(n);
    p[0] = std::uint8_t(value.size());
    std::memcpy(p + 1, value.data(), value.size());
    endSet();
}

void TTzCDataSet::SetLongField(std::string_view name, std::int32_t value) {
    int n = checkedField(name, 'N', "SetLongField");
    if (!n) return;
    beginSet();
    selectArea("SetLongField");
    std::memcpy(valueOf(n), &value, 4);
    endSet();
}

void TTzCDataSet::SetRealField(std::string_view name, double value) {
    int n = checkedField(name, 'R', "SetRealField");
    if (!n) return;
    beginSet();
    selectArea("SetRealField");
    std::memcpy(valueOf(n), &value, 8);
    endSet();
}

void TTzCDataSet::SetLField(std::string_view name, bool value) {
    int n = checkedField(name, 'L', "SetLField");
    if (!n) return;
    beginSet();
    selectArea("SetLField");
    valueOf(n)[0] = value ? 1 : 0;
    endSet();
}

bool TTzCDataSet::Locate(std::string_view fields, std::string_view value, TLocateOptions options) {
    if (!selectArea("Locate")) return false;
    std::string_view field = fields.substr(0, fields.find(';'));
    // Only the first field name before ';' is used. The partial-key option is passed on as its
    // inverse, an exact-match flag.
    bool found = engine::Locate(trim(field), value, (options & loCaseInsensitive) != 0, (options & loPartialKey) == 0);
    resynchronise(engine::EngineStatus);
    return found;
}

}  // namespace zelko::datasets
