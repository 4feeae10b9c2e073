// The virtual-file manager: opening a virtual file in a work area, the operations the
// work-area layer forwards for virtual areas, and the manager's own operations.
#include "VFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "errors.h"
#include "layers.h"
#include "navigation.h"
#include "os_file.h"
#include "vfile_list.h"
#include "workarea.h"

namespace zelko::engine {

namespace {

// Longest alias aliasOf returns. A longer name after ALIAS, or a longer first word, is cut to 64
// characters.
constexpr std::size_t kMaxAlias = 64;
// Keys are cut to this many characters before they are compared, so two keys that agree on their
// first 100 characters count as equal when a record is placed.
constexpr std::size_t kMaxKey = 100;
// Largest value-record size OpenVirtual accepts. It keeps the size within the 16-bit recordLength
// field.
constexpr std::uint32_t kMaxRecordSize = 0xFFFF;

// Per-area state of a virtual file. It holds the record copies (numbered from 1), the order mode
// (FIFO until changed) and the key maker used by both sort modes.
class VirtualList : public AreaExtension {
public:
    RecordList records;
    int mode = FIFO;
    TKeyMaker keyMaker;
};

// Gives null for a table-file area, and also for a virtual area whose extension is not a
// VirtualList. Every operation below stops on null.
VirtualList* listOf(TWorkArea& a) { return a.isVirtual ? dynamic_cast<VirtualList*>(a.virtualList.get()) : nullptr; }

bool isSorted(int mode) { return mode == ASCENDING || mode == DESCENDING; }

// Leaves no current record: recNo 0, with both end flags set, just as a table with no records
// would have.
void setEmpty(TWorkArea& a) {
    a.recordCount = 0;
    a.recNo = 0;
    a.atEnd = a.atBeginning = true;
}

// Copies record n into the value record and makes it current.
void load(TWorkArea& a, RecordList& list, std::uint32_t n) {
    // Overwrites the whole value record, so any unsaved edits in it are lost. n must lie in
    // 1..size.
    std::memcpy(a.valueRecord, list.at(n), a.valueRecordSize);
    a.recNo = n;
}

// Calls the key maker on whatever the value record holds now, which is why callers load a record
// before keying it.
std::string keyOf(const TKeyMaker& keyMaker) {
    std::string key = keyMaker();
    if (key.size() > kMaxKey) key.resize(kMaxKey);
    return key;
}

// Where a new record goes in a sorted list: the record number it gets. The value record holds
// the new record on entry and on return; probed records are loaded into it to be keyed.
std::uint32_t sortedPlace(TWorkArea& a, RecordList& list, bool descending, const TKeyMaker& keyMaker,
                          const std::uint8_t* record) {
    // The new record's key must be taken first, while the value record still holds it. A list
    // holding keys A, C, E that receives D probes A and E, then bisects: mid 2 gives C, so lo
    // becomes 2; hi is 3 = lo + 1 and E is after D, so after = 2 and the result is 3. The list
    // must hold at least one record.
    const std::string k = keyOf(keyMaker);
    // x before y in the file's order.
    auto before = [descending](const std::string& x, const std::string& y) { return descending ? y < x : x < y; };
    auto keyAt = [&](std::uint32_t n) {
        load(a, list, n);
        return keyOf(keyMaker);
    };
    const std::uint32_t count = list.size();
    std::uint32_t after = 0;  // the new record goes right after this record (0: first)
    // A key equal to the first record's key goes first. An equal key met later goes after the
    // record that holds it.
    if (const std::string f = keyAt(1); k == f || before(k, f)) {
        after = 0;
    } else if (count == 1) {
        // A single record whose key is before k: the new record goes second.
        after = count;
    } else if (const std::string l = keyAt(count); k == l || before(l, k)) {
        after = count;
    } else {
        // Bisection between a first key before k and a last key after it.
        std::uint32_t lo = 1, hi = count, mid = (count + 1) / 2;
        while (true) {
            // Invariant: the key at lo is before k and the key at hi is after it, so the place
            // lies between them.
            const std::string m = keyAt(mid);
            if (before(k, m)) {
                hi = mid;
            } else if (m != k) {
                lo = mid;
            } else {
                after = mid;
                break;
            }
            if (hi > lo + 1) {
                mid = lo + (hi - lo) / 2;
                continue;
            }
            if (hi == lo + 1) {
                const std::string h = keyAt(hi);
                after = (k == h || before(h, k)) ? hi : lo;
            } else {
                after = std::max<std::uint32_t>(lo, 1);  // keys that contradict each other
            }
            break;
        }
    }
    // Probing left the last probed record in the value record. The new record is copied back,
    // because callers append or place it from there.
    std::memcpy(a.valueRecord, record, a.valueRecordSize);
    // The place is one past the record it follows. For example, after = 0 gives record 1.
    return after + 1;
}

// Links the value record into the list by the file's mode (the append of every mode).
bool addRecord(TWorkArea& a, VirtualList& v) {
    // An empty list accepts any mode and puts the record at 1, so neither check below applies
    // until a record exists.
    const std::uint32_t count = v.records.size();
    if (count > 0 && isSorted(v.mode) && !v.keyMaker) {
        ReportError(1100, a.alias + " is a \"Sorted\" virtual file with no keymaker function. [Append/InsertRec/PushRec]");
        return false;
    }
    // A mode set to a value outside the five orders is refused only once records exist.
    if (count > 0 && v.mode != FIFO && v.mode != LIFO && v.mode != INSERTION && !isSorted(v.mode)) {
        ReportError(1100, std::to_string(v.mode) + " is an invalid VFile mode set for " + a.alias +
                              " [(AddLL) VFiles INTERNAL ERROR]");
        return false;
    }
    // The record is copied before sortedPlace, because sortedPlace overwrites the value record
    // while probing; this copy is what it restores and what gets inserted.
    RecordList::Record record(new std::uint8_t[a.valueRecordSize]);
    std::memcpy(record.get(), a.valueRecord, a.valueRecordSize);
    a.atEnd = false;
    std::uint32_t place = 1;
    if (count == 0 || v.mode == LIFO) {
        place = 1;
    } else if (v.mode == FIFO) {
        place = count + 1;
    } else if (v.mode == INSERTION) {
        // Before the current record: after the visible record that precedes it.
        std::uint32_t previous = std::min(a.recNo, count + 1);
        previous = previous <= 1 ? 0 : previous - 1;
        while (Settings.HideDeleted && previous >= 1 && v.records.at(previous)[0] != 0) --previous;
        place = previous + 1;
    } else {
        place = sortedPlace(a, v.records, v.mode == DESCENDING, v.keyMaker, record.get());
    }
    // Records from place onward move up one number.
    v.records.insert(place, std::move(record));
    a.recordCount = v.records.size();
    a.recNo = place;
    return true;
}

// recNo stays n, so the record that followed moves down into it and becomes current. When n was
// the last record, the new last record becomes current. The value record is left as it was.
void removeRecord(TWorkArea& a, VirtualList& v, std::uint32_t n) {
    const std::uint32_t count = v.records.size();
    v.records.erase(n);
    a.recordCount = count - 1;
    if (a.recordCount == 0)
        setEmpty(a);
    else if (n == count)
        a.recNo = count - 1;
}

// A record number outside 1..count makes the write an append of the value record.
void writeRecord(TWorkArea& a, VirtualList& v, std::uint32_t n) {
    const std::uint32_t count = v.records.size();
    if (n < 1 || n > count) {
        addRecord(a, v);
        return;
    }
    // In FIFO, LIFO and INSERTION order a write replaces the copy in place and keeps its number.
    if (!isSorted(v.mode)) {
        std::memcpy(v.records.at(n), a.valueRecord, a.valueRecordSize);
        a.recNo = n;
        return;
    }
    // A changed key moves the record: out, and in again by key. Without a key maker the
    // record would be lost on the way, so the write is refused before anything moves.
    if (count > 1 && !v.keyMaker) {
        ReportError(1100, a.alias + " is a \"Sorted\" virtual file with no keymaker function. [Append/InsertRec/PushRec]");
        return;
    }
    // addRecord sets recNo to the record's new number, which may differ from n.
    removeRecord(a, v, n);
    addRecord(a, v);
}

// Removes only the first occurrence of the word.
void removeFirst(std::string& text, std::string_view word) {
    if (auto pos = text.find(word); pos != std::string::npos) text.erase(pos, word.size());
}

// Example: "people.tmp FIFO" gives "people". A command holding " ALIAS x" gives "x" whatever comes
// first. The letters keep their case.
std::string aliasOf(const std::string& command) {
    if (auto pos = command.find(" ALIAS "); pos != std::string::npos) {
        // 7 is the length of " ALIAS ".
        const std::size_t start = pos + 7;
        const std::size_t end = command.find(' ', start);
        return command.substr(start, std::min(end == std::string::npos ? command.size() - start : end - start, kMaxAlias));
    }
    std::string first = command.substr(0, command.find(' '));
    first = first.substr(0, first.find('.'));
    if (first.size() > kMaxAlias) first.resize(kMaxAlias);
    return first;
}

// Fills the slot with an area. The work-area table places areas only through Use on a table
// file, so a virtual area starts as a one-field table in a temporary file that is closed and
// erased at once; what is left is an area that the manager turns into a virtual one.
class VirtualFileManager : public VirtualFileLayer {
public:
    // Every check comes before OccupyArea, so a refused open leaves the slot and its area as they
    // were. Storage words are removed and play no part. The remaining command, trimmed of trailing
    // blanks and control bytes, becomes fileName; AppendFrom matches virtual sources by that name.
    void OpenVirtual(int areaNumber, std::string_view commandText, std::uint8_t* valueRecord, std::size_t size) override {
        std::string command(commandText);
        removeFirst(command, " LINKED LIST");
        removeFirst(command, " VIRTUAL FILE");
        const std::string alias = aliasOf(command);
        // The slot being opened is skipped, so reopening under the same alias in the same slot is
        // allowed.
        for (int i = 1; i <= kSelectableAreas; ++i) {
            TWorkArea* other = AreaAt(i);
            if (i != areaNumber && other && other->alias == alias) {
                ReportError(220, "Alias name \"" + alias + "\" already in use. [USE]");
                return;
            }
        }
        if (valueRecord == nullptr || size == 0) {
            ReportError(220, "Buffer is NIL or size is zero, attempting to open " + std::string(commandText) + " [USE]");
            return;
        }
        if (size > kMaxRecordSize) {
            ReportError(266, "Record size " + std::to_string(size) + " is over " + std::to_string(kMaxRecordSize) +
                                 ", attempting to open " + std::string(commandText) + " [USE]");
            return;
        }
        for (std::string_view word : {" TO HEAP", " TO EMS", " TO EXT", " TO XMS", " TO BIGGEST"}) removeFirst(command, word);
        // Each mode word's index in modes equals its VFileMode value. If several words appear, the
        // last one found in the list wins. With no mode word the file is FIFO.
        int mode = FIFO;
        const std::string_view modes[] = {" FIFO", " LIFO", " INSERTION", " ASCENDING", " DESCENDING"};
        for (int m = 0; m < 5; ++m) {
            if (command.find(modes[m]) != std::string::npos) {
                mode = m;
                removeFirst(command, modes[m]);
            }
        }
        while (!command.empty() && static_cast<unsigned char>(command.back()) < 33) command.pop_back();

        TWorkArea* a = &OccupyArea(areaNumber);
        // The caller's buffer is cleared, so the file starts with a blank value record and its
        // deletion flag byte at 0.
        std::memset(valueRecord, 0, size);
        auto list = std::make_unique<VirtualList>();
        list->mode = mode;
        a->fileName = command;
        a->alias = alias;
        a->isVirtual = true;
        a->recordLength = std::uint16_t(size);
        a->valueRecord = valueRecord;
        a->valueRecordSize = std::uint32_t(size);
        a->swap.assign(size, 0);
        // A virtual area is always marked exclusive.
        a->exclusive = true;
        a->virtualList = std::move(list);
        setEmpty(*a);
    }

    // Areas without a VirtualList are ignored. Only Go reports an error; the other operations do
    // nothing when there is no current record.
    void Forward(TWorkArea& a, VirtualOp op, std::uint32_t n) override {
        VirtualList* v = listOf(a);
        if (!v) return;
        switch (op) {
            case VirtualOp::Close:
                v->records.clear();
                setEmpty(a);
                // Closing drops the records and the field list. The value-record buffer still
                // belongs to the caller.
                a.fields.clear();
                break;
            case VirtualOp::Delete:
            case VirtualOp::Recall:
                if (a.recNo >= 1 && a.recNo <= v->records.size()) {
                    const std::uint8_t flag = op == VirtualOp::Delete ? 1 : 0;
                    // Byte 0 of a record is its deletion flag. It is set in both the stored copy
                    // and the value record so that they stay alike.
                    v->records.at(a.recNo)[0] = flag;
                    a.valueRecord[0] = flag;
                }
                break;
            case VirtualOp::Go:
                // An out-of-range number reports 212 and leaves the position and the value record
                // unchanged.
                if (n < 1 || n > v->records.size()) {
                    ReportError(212, "Invalid record number = " + std::to_string(n) + " (" + a.fileName + ")  [GetDbfRecord]");
                    return;
                }
                a.atEnd = a.atBeginning = false;
                load(a, v->records, n);
                break;
            case VirtualOp::Init:
            case VirtualOp::Zap:
                v->records.clear();
                setEmpty(a);
                break;
            case VirtualOp::Pack:
                // Keeps only records whose flag byte is 0, in their order. Record 1 of what
                // remains becomes current.
                v->records.retain([](const std::uint8_t* record) { return record[0] == 0; });
                a.recordCount = v->records.size();
                if (a.recordCount == 0) {
                    setEmpty(a);
                } else {
                    a.atEnd = a.atBeginning = false;
                    load(a, v->records, 1);
                }
                break;
            case VirtualOp::Write: writeRecord(a, *v, n); break;
        }
    }
};

// The current area's virtual file, or nullptr after reporting 215 or 1100.
VirtualList* requireVirtual(std::string_view op, TWorkArea** area) {
    TWorkArea* a = RequireArea(op);
    if (!a) return nullptr;
    VirtualList* v = listOf(*a);
    if (!v) {
        ReportError(1100, a->alias + " is not a virtual file. [" + std::string(op) + "]");
        return nullptr;
    }
    *area = a;
    return v;
}

}  // namespace

void InstallVirtualFiles() {
    // The manager is a function-local static, so it lives until the program ends and every call
    // installs the same object.
    static VirtualFileManager manager;
    InstallVirtualFileLayer(&manager);
}

// Each entry is checked and normalised into a separate list, and the area's fields are replaced
// only when all entries pass.
void AddStru(const std::vector<TFieldDesc>& fields) {
    TWorkArea* a = nullptr;
    if (!requireVirtual("AddStru", &a)) return;
    auto fail = [&](const std::string& what) {
        ReportError(211, what + " in VFile field list. Alias= " + a->alias + " [AddStru]");
    };
    if (fields.size() > std::size_t(kMaxFields)) {
        fail("Invalid field count " + std::to_string(fields.size()));
        return;
    }
    std::vector<TFieldDesc> list;
    list.reserve(fields.size());
    for (const TFieldDesc& given : fields) {
        TFieldDesc f = given;
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        if (f.name.size() > 10) f.name.resize(10);
        for (char& c : f.name)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        f.type = char(std::toupper(static_cast<unsigned char>(f.type)));
        switch (f.type) {
            case 'C':
            case 'F':
            case 'N':
                if (f.length == 0) return fail("Invalid length, field name: \"" + f.name + "\"");
                break;
            case 'D': f.length = 8; break;
            case 'L': f.length = 1; break;
            case 'M': f.length = 10; break;
            default: return fail("Invalid type \"" + std::string(1, f.type) + "\"");
        }
        if (f.type == 'M') {
            // A memo field becomes an integer field of length 10. It is checked and stored as N,
            // not as M.
            f.type = 'N';
            f.decimals = 0;
        }
        // Field values are read and written at these offsets: each must lie inside the buffer.
        if (f.offset < 1 || f.offset + ValueSize(f) > a->valueRecordSize)
            return fail("Invalid offset, field name: \"" + f.name + "\"");
        list.push_back(std::move(f));
    }
    a->fields = std::move(list);
}

void Set_VFileKey_To(TKeyMaker keyMaker) {
    TWorkArea* a = nullptr;
    if (VirtualList* v = requireVirtual("Set_VFileKey_To", &a)) v->keyMaker = std::move(keyMaker);
}

void Set_VFileMode_To(int mode) {
    TWorkArea* a = nullptr;
    VirtualList* v = requireVirtual("Set_VFileMode_To", &a);
    if (!v) return;
    // With 0 or 1 record any mode is accepted, because such a list is already in order. The mode
    // value itself is not checked here.
    if (v->records.size() >= 2 && ((mode == ASCENDING && v->mode != ASCENDING) || (mode == DESCENDING && v->mode != DESCENDING))) {
        ReportError(1100, "Cannot set a sort mode on a virtual file containing records. (" + a->alias +
                              ") [(Set_VFileMode_To) VFiles]");
        return;
    }
    v->mode = mode;
}

// The sort works by insertion: each record in turn is loaded into the value record, keyed, and
// placed by sortedPlace into a new list, so n records cost about n log n key-maker calls.
void SortVFile(int mode) {
    TWorkArea* a = nullptr;
    VirtualList* v = requireVirtual("SortVFile", &a);
    if (!v) return;
    if (!v->keyMaker) {
        ReportError(1100, a->alias + " has no KeyMaker.  Records cannot be sorted. [SortVFile]");
        return;
    }
    if (!isSorted(mode)) {
        ReportError(220, "Sort mode not ASCENDING or DESCENDING for " + a->alias + " [(SortVFile) VFiles]");
        return;
    }
    // Every record moves, deleted ones included, whatever navigation would hide.
    RecordList source = std::move(v->records);
    RecordList sorted;
    try {
        while (!source.empty()) {
            // erase returns the record it removes, so the list is consumed from the front.
            RecordList::Record record = source.erase(1);
            std::memcpy(a->valueRecord, record.get(), a->valueRecordSize);
            const std::uint32_t place =
                sorted.empty() ? 1 : sortedPlace(*a, sorted, mode == DESCENDING, v->keyMaker, record.get());
            sorted.insert(place, std::move(record));
        }
    } catch (...) {
        // A key maker that raised: keep every record, those not yet sorted after the others.
        while (!source.empty()) sorted.insert(sorted.size() + 1, source.erase(1));
        // The mode stays as it was after a failed sort.
        v->records = std::move(sorted);
        a->recordCount = v->records.size();
        throw;
    }
    v->records = std::move(sorted);
    v->mode = mode;
    a->recordCount = v->records.size();
    if (a->recordCount == 0) {
        setEmpty(*a);
        return;
    }
    a->recNo = 1;
    // recNo is set first because the list has just been replaced. GoTop then positions the area
    // through navigation and reloads the value record.
    GoTop();
}

void SnipRec() {
    TWorkArea* a = nullptr;
    VirtualList* v = requireVirtual("SnipRec", &a);
    if (!v) return;
    // Without a current record nothing happens and no error is reported.
    if (a->recNo < 1 || a->recNo > v->records.size()) return;
    removeRecord(*a, *v, a->recNo);
}

bool IsVirtualFile() {
    TWorkArea* a = CurrentArea();
    return a && listOf(*a) != nullptr;
}

int VFileModeOf() {
    TWorkArea* a = CurrentArea();
    VirtualList* v = a ? listOf(*a) : nullptr;
    return v ? v->mode : -1;
}

}  // namespace zelko::engine
