// Moving in key order (the navigation hooks), choosing the controlling tag, and searching it
// with Find and FindExact.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "TzNdx.h"
#include "codepage.h"
#include "dbf_file.h"
#include "errors.h"
#include "mdx_keys.h"
#include "mdx_ops.h"
#include "mdx_tree.h"
#include "workarea.h"

namespace zelko::engine {

using namespace mdx;

namespace {

// When set, every Find and ReadKeyRange compares the whole key length, as FindExact does.
// SetFindExact sets it and returns the previous value.
bool g_exact = false;

// Pads on the left with spaces and never truncates: 42 at width 10 gives eight spaces and "42",
// while an eleven-digit number stays eleven characters.
std::string rightJustified(std::uint32_t n, std::size_t width) {
    std::string s = std::to_string(n);
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// One more step of a walk; a walk longer than the table means nodes are referenced twice.
bool countStep(TIndexArea& ia, TWorkArea& area, TOpenTag& tag, int direction, const char* operation) {
    // The walk is the signed count of steps since the last First, Last or Find reset it, so a
    // prior step undoes a next step. In a 100-record table, 101 net steps pass. The 102nd step
    // first refreshes the count, since other programs may have appended records, and only then
    // fails.
    ia.walk += direction;
    if (std::llabs(ia.walk) <= std::int64_t(area.recordCount) + 1) return true;
    RefreshRecordCount(area);
    if (std::llabs(ia.walk) <= std::int64_t(area.recordCount) + 1) return true;
    // The cursor is dropped before the error is reported, so the tag's kept position is not reused
    // after the walk failed.
    TagTree::Drop(tag.cursor);
    ReportError(222, "Index holds more entries than the table has records: " + TagDescription(ia.index, tag) + " [" +
                         operation + "]");
    return false;
}

// Numeric and date keys match by value, with compareLength ignored. Character keys compare a
// prefix: a key length of 10 with a 3-byte search compares 3 bytes, or all 10 bytes when exact.
bool keyMatches(const TOpenTag& tag, const std::uint8_t* key, const SearchKey& search, bool exact) {
    switch (tag.type) {
        case 'N': return CompareNumeric(key, search.bytes.data()) == 0;
        case 'D': return CompareDate(key, search.bytes.data()) == 0;
        default: break;
    }
    // A compareLength at or above the key length falls back to the key length, so the comparison
    // never runs past the key.
    const int length = (!exact && search.compareLength < tag.keyLength) ? search.compareLength : tag.keyLength;
    return std::memcmp(key, search.bytes.data(), std::size_t(length)) == 0;
}

// The raw buffer must already hold the record, because its first byte is the deletion flag. With
// HideDeleted off, every record counts as visible.
bool visible(const TWorkArea& area) { return !Settings.HideDeleted || area.raw[0] != kRecordDeleted; }

// Needs a current area, an open index and a controlling tag. The text is cut to kMaxKeyLength.
// Empty text returns the previous Found result and leaves the position unchanged.
bool search(std::string_view text, bool exact) {
    TWorkArea* area = RequireArea("Find()");
    if (!area) return false;
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) {
        ReportError(221, "Index not open. (DBF=" + area->fileName + ") [Find]");
        return false;
    }
    TOpenTag* tag = ia->control();
    if (!tag) {
        ReportError(254, "Cannot use Find() with index order 0 (natural order) [Find]");
        return false;
    }
    text = text.substr(0, std::min<std::size_t>(text.size(), kMaxKeyLength));
    if (text.empty()) return ia->found;
    exact = exact || g_exact;
    const SearchKey key = MakeSearchKey(*area, *tag, text, exact);

    bool found = false;
    ReadIndex(*ia, *area, [&] {
        // Each run of the body starts from not found, so no result carries over from an earlier
        // run.
        found = false;
        bool read_ = false;  // the record at the position is in the raw buffer
        TagTree tree(ia->index, *tag);
        ia->walk = 0;
        bool ok = tree.seek(key.bytes.data());
        // A seek that lands past every entry is moved back onto the last entry, so that onEntry
        // holds and the key comparison decides the result.
        if (ok && tag->cursor.pos == CursorPos::AtEnd) ok = tree.last();
        // Records the area hides are passed over forward.
        while (ok && tree.onEntry() && Settings.HideDeleted) {
            const std::uint32_t r = EntryRecord(*ia, *area, *tag);
            // A record number of 0 from EntryRecord counts as a failure, just as a failed read
            // does.
            ok = r != 0 && GetDbfRecord(*area, r);
            if (!ok || visible(*area)) {
                read_ = ok;
                break;
            }
            ok = countStep(*ia, *area, *tag, 1, "Find") && tree.next();
        }
        // Only the first visible entry at or after the key is tested. A hidden matching entry
        // followed by a visible non-matching one gives not found.
        found = ok && tree.onEntry() && keyMatches(*tag, tree.key(), key, exact);
        // With HideDeleted off, the loop never read the record, so it is read here.
        if (found && !read_) {
            const std::uint32_t r = EntryRecord(*ia, *area, *tag);
            found = r != 0 && GetDbfRecord(*area, r);
        }
    });
    if (found) {
        RawToValueLater(*area);
        area->atEnd = area->atBeginning = false;
        tag->cursor.eof = tag->cursor.bof = false;
    } else {
        // A found record's number was checked against a fresh count; the end needs one too.
        RefreshRecordCount(*area);
        // Not found leaves the area at end of file, one past the last record. With 50 records,
        // recNo becomes 51.
        area->recNo = area->recordCount + 1;
        area->atEnd = true;
        area->atBeginning = false;
        ClearBuffers(*area);
        TagTree::Drop(tag->cursor);
        tag->cursor.pos = CursorPos::AtEnd;
        tag->cursor.eof = true;
        tag->cursor.bof = false;
    }
    // Found() reports this value until the next search.
    ia->found = found;
    return found;
}

// Keeps what a range read changes of the area's position and puts it back when the read ends,
// however it ends. When the read found the index changed by another program, the kept tag path
// is out of date: only its entry is put back, to be found again by the next move.
class PositionKeeper {
public:
    // Copies everything a range read changes: the raw and value bytes, field readiness, the tag
    // cursor, the walk, the position flags, HideDeleted, and the reload count at the start.
    PositionKeeper(TWorkArea& area, TIndexArea& ia, TOpenTag& tag)
        : m_area(area), m_ia(ia), m_tag(tag), m_raw(area.raw),
          m_value(area.valueRecord, area.valueRecord + area.valueRecordSize), m_fieldReady(area.fieldReady),
          m_cursor(tag.cursor), m_walk(ia.walk), m_recNo(area.recNo), m_lastRead(area.lastRead),
          m_valuePending(area.valuePending), m_atEnd(area.atEnd), m_atBeginning(area.atBeginning),
          m_found(ia.found), m_hideDeleted(Settings.HideDeleted), m_reloads(ReloadCount()) {}
    ~PositionKeeper() {
        m_area.raw = std::move(m_raw);
        // Copies back as many bytes as were kept, which assumes valueRecordSize has not changed in
        // between.
        std::memcpy(m_area.valueRecord, m_value.data(), m_value.size());
        m_area.fieldReady = std::move(m_fieldReady);
        m_area.valuePending = m_valuePending;
        m_area.recNo = m_recNo;
        m_area.lastRead = m_lastRead;
        m_area.atEnd = m_atEnd;
        m_area.atBeginning = m_atBeginning;
        m_tag.cursor = std::move(m_cursor);
        // The path is restored first and then dropped, so the tag keeps its entry while the path
        // is rebuilt on the next move.
        if (ReloadCount() != m_reloads) TagTree::Drop(m_tag.cursor);
        m_ia.walk = m_walk;
        m_ia.found = m_found;
        Settings.HideDeleted = m_hideDeleted;
    }
    // A copy would restore the same state twice.
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    TWorkArea& m_area;
    TIndexArea& m_ia;
    TOpenTag& m_tag;
    std::vector<std::uint8_t> m_raw;
    std::vector<std::uint8_t> m_value;
    std::vector<std::uint8_t> m_fieldReady;
    TagCursor m_cursor;
    std::int64_t m_walk;
    std::uint32_t m_recNo, m_lastRead;
    bool m_valuePending, m_atEnd, m_atBeginning, m_found, m_hideDeleted;
    int m_reloads;
};

}  // namespace

namespace {

// The records of a range, gathered under the index's read state and visited after it: their
// numbers in key order and their bytes as in the file, read in as few calls as their places allow.
struct RangeRecords {
    // Record numbers in key order. Entry i in bytes belongs to numbers[i].
    std::vector<std::uint32_t> numbers;
    std::unique_ptr<std::uint8_t[]> bytes;  // record i at i * record length
};

// Neighbouring records are read together while the span stays within this many bytes.
constexpr std::size_t kRangeReadBytes = 64 * 1024;

// Collects the record numbers of consecutive matching entries from the seek point, stopping at the
// first entry that does not match. Deleted records are not skipped here. The list is cleared
// first. A record number of 0 or a failed step returns false.
bool gatherKeys(TIndexArea& ia, TWorkArea& area, TOpenTag& tag, const SearchKey& key, bool exact,
                std::vector<std::uint32_t>& numbers) {
    numbers.clear();
    TagTree tree(ia.index, tag);
    ia.walk = 0;
    bool ok = tree.seek(key.bytes.data());
    while (ok && tree.onEntry() && keyMatches(tag, tree.key(), key, exact)) {
        const std::uint32_t r = EntryRecord(ia, area, tag);
        if (r == 0) return false;
        numbers.push_back(r);
        ok = countStep(ia, area, tag, 1, "ReadKeyRange") && tree.next();
    }
    return ok;
}

// Sorts the positions by record number and groups them into runs. Each run spans fewer than
// spanLimit records from its first, and is read whole in one call, gaps included. Example: record
// length 200 gives spanLimit 327. Key order 900, 5, 40 sorts to 5, 40, 900, giving one read of
// records 5 to 40 and one read of 900 alone.
bool readRangeRecords(TWorkArea& area, RangeRecords& range) {
    const std::size_t length = area.recordLength;
    const std::size_t count = range.numbers.size();
    // The bytes start uninitialised, and every slot is filled by the loop below. With no numbers,
    // nothing is read and the result is true.
    range.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(count * length);
    // Positions in file order, so that neighbours meet.
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return range.numbers[a] < range.numbers[b];
    });
    // A record longer than 64 KiB still gets a limit of 1, so each read covers at least one
    // record.
    const std::uint32_t spanLimit = std::uint32_t(std::max<std::size_t>(1, kRangeReadBytes / length));
    // Scratch space for the runs, only ever read back within this call.
    static std::vector<std::uint8_t> span;
    for (std::size_t i = 0; i < count;) {
        const std::uint32_t first = range.numbers[order[i]];
        std::size_t j = i + 1;
        while (j < count && range.numbers[order[j]] - first < spanLimit) ++j;
        // Counts the gap as well: a run from record 5 to record 40 reads 36 records.
        const std::uint32_t records = range.numbers[order[j - 1]] - first + 1;
        if (span.size() < std::size_t(records) * length) span.resize(std::size_t(records) * length);
        // One failed read abandons the whole range, and ReadKeyRange then returns 0.
        if (int code = ReadDbfRecords(area, first, records, span.data()); code != 0) {
            ReportError(code, "File:  " + area.fileName + "  [GetDbfRecord]");
            return false;
        }
        // Copies each wanted record from its place in the run into its key-order slot, moving i up
        // to j.
        for (; i < j; ++i)
            std::memcpy(range.bytes.get() + std::size_t(order[i]) * length,
                        span.data() + std::size_t(range.numbers[order[i]] - first) * length, length);
    }
    return true;
}

}  // namespace

// Returns the number of visits. A return of 0 means nothing matched, an error occurred, or every
// match was hidden. The visit returns false to stop early.
std::uint32_t ReadKeyRange(std::string_view text, bool exact, const std::function<bool()>& visit) {
    TWorkArea* area = RequireArea("ReadKeyRange()");
    if (!area) return 0;
    const int areaNo = CurrentWorkArea();
    TIndexArea* ia = IndexAreaOf(areaNo);
    if (!ia) {
        ReportError(221, "Index not open. (DBF=" + area->fileName + ") [ReadKeyRange]");
        return 0;
    }
    TOpenTag* tag = ia->control();
    if (!tag) {
        ReportError(254, "Cannot use ReadKeyRange() with index order 0 (natural order) [ReadKeyRange]");
        return 0;
    }
    text = text.substr(0, std::min<std::size_t>(text.size(), kMaxKeyLength));
    exact = exact || g_exact;
    const SearchKey key = MakeSearchKey(*area, *tag, text, exact);

    // Built before the index is read, so every return from here on restores the area's position,
    // including the failure return.
    PositionKeeper keep(*area, *ia, *tag);
    // The keys and the records they name are read together, as one state of the files; the
    // visits come after, so that other programs' writers need not wait for them.
    RangeRecords range;
    bool ok = false;
    ReadIndex(*ia, *area, [&] {
        ok = gatherKeys(*ia, *area, *tag, key, exact, range.numbers) && readRangeRecords(*area, range);
    });
    if (!ok) return 0;

    // Captured once: a visit that changes HideDeleted does not change which of these records are
    // skipped, and the setting is put back after each visit.
    const bool hideDeleted = Settings.HideDeleted;
    const std::size_t length = area->recordLength;
    std::uint32_t visited = 0;
    for (std::size_t i = 0; i < range.numbers.size(); ++i) {
        const std::uint8_t* record = range.bytes.get() + i * length;
        // Deleted records are skipped before counting. Each gathered record's first byte is its
        // deletion flag.
        if (hideDeleted && record[0] == kRecordDeleted) continue;
        std::memcpy(area->raw.data(), record, length);
        // Only the copy in raw is translated, leaving the flag byte as it is. The gathered bytes
        // stay as they were in the file.
        if (area->oemTranslation) OemToAnsiBuffer(area->raw.data() + 1, length - 1);
        area->recNo = range.numbers[i];
        area->atEnd = area->atBeginning = false;
        RawToValueLater(*area);
        ++visited;
        // The visit is counted before it runs, so a visit that stops the walk is still included.
        const bool more = visit();
        // The visit may have used other tables: this one and its switches are current again.
        SelectInternal(areaNo);
        Settings.HideDeleted = hideDeleted;
        if (!more) break;
    }
    return visited;
}

namespace mdx {

namespace {

// The first (or last) entry of the controlling tag: its record number, or count + 1 when the tag
// holds none.
std::uint32_t tagEdge(TIndexArea& ia, TWorkArea& area, TOpenTag& tag, bool first) {
    // Resets the walk. A FOR tag that holds no keys is both at end and at beginning. A failed
    // move, an off-entry position or a record number of 0 all give count + 1: 21 for a table of 20
    // records.
    ia.walk = 0;
    TagCursor& cursor = tag.cursor;
    if (tag.hasFor() && !tag.holdsKeys()) {
        cursor.pos = CursorPos::AtEnd;
        cursor.eof = cursor.bof = true;
        return area.recordCount + 1;
    }
    TagTree tree(ia.index, tag);
    if (!(first ? tree.first() : tree.last()) || !tree.onEntry()) return area.recordCount + 1;
    const std::uint32_t r = EntryRecord(ia, area, tag);
    return r ? r : area.recordCount + 1;
}

// One entry on (direction 1) or back (-1) in the controlling tag: the record number there, or
// the current one when there is no such entry.
std::uint32_t tagStep(TIndexArea& ia, TWorkArea& area, TOpenTag& tag, int direction) {
    // A cursor with no position is first restored from the current record. When that fails, or
    // when the cursor already sits at the end in the direction of travel, the current record
    // number is returned. The walk is not reset, so it keeps counting the steps taken since the
    // last First, Last or Find.
    const bool forward = direction > 0;
    TagCursor& cursor = tag.cursor;
    TagTree tree(ia.index, tag);
    if (cursor.pos == CursorPos::None && !tree.restore(EntryLimit(area))) return area.recNo;
    if (cursor.pos == (forward ? CursorPos::AtEnd : CursorPos::AtStart)) {
        (forward ? cursor.eof : cursor.bof) = true;
        return area.recNo;
    }
    if (!(forward ? tree.next() : tree.prior())) return area.recNo;
    if (cursor.pos != CursorPos::OnEntry) return area.recNo;
    cursor.eof = cursor.bof = false;
    if (!countStep(ia, area, tag, direction, forward ? "_FindNextRec" : "_FindPriorRec")) return area.recNo;
    const std::uint32_t r = EntryRecord(ia, area, tag);
    return r ? r : area.recNo;
}

}  // namespace

// Without a controlling tag the result is record 1. An empty table also gives 1, which equals its
// count + 1.
std::uint32_t NavFirst(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) return area.recordCount >= 1 ? 1 : area.recordCount + 1;
    return tagEdge(ia, area, *tag, true);
}

std::uint32_t NavLast(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) {
        // The count is refreshed first, so records appended by other programs are included.
        RefreshRecordCount(area);
        return area.recordCount >= 1 ? area.recordCount : area.recordCount + 1;
    }
    return tagEdge(ia, area, *tag, false);
}

std::uint32_t NavNext(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) {
        const std::uint32_t next = area.recNo + 1;
        // The count is refreshed only when the next number passes the known count. If it is still
        // past the count after that, atEnd is set and the position is unchanged.
        if (next > area.recordCount) RefreshRecordCount(area);
        if (next > area.recordCount) {
            area.atEnd = true;
            return area.recNo;
        }
        return next;
    }
    return tagStep(ia, area, *tag, 1);
}

std::uint32_t NavPrior(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) {
        // At record 1, atBeginning is set and record 1 stays current.
        if (area.recNo > 1) return area.recNo - 1;
        area.atBeginning = true;
        return area.recNo;
    }
    return tagStep(ia, area, *tag, -1);
}

}  // namespace mdx

bool Find(std::string_view text) { return search(text, false); }
bool FindExact(std::string_view text) { return search(text, true); }

// Returns the previous setting so that a caller can restore it.
bool SetFindExact(bool on) {
    bool previous = g_exact;
    g_exact = on;
    return previous;
}

// False when no index is open.
bool Found() {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    return ia && ia->found;
}

// Accepts 0, meaning record order, up to the tag count. Choosing the order already in force does
// nothing.
void SetOrderTo(int n) {
    TWorkArea* area = RequireArea("SetOrderTo()");
    if (!area) return;
    const std::string where = "[Set_Order_To(" + std::to_string(n) + ")]";
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) {
        ReportError(221, "Index not open. (DBF=" + area->fileName + ") " + where);
        return;
    }
    if (n < 0 || n > int(ia->tags.size())) {
        ReportError(220, "Invalid Index Order Specified: SET_ORDER_TO. " + where + " (DBF=" + area->fileName + ")");
        return;
    }
    if (n == ia->controlling) return;
    TOpenTag* previous = ia->control();
    if (n == 0) {
        // Record order takes over the tag's end and beginning flags.
        area->atEnd = previous->cursor.eof;
        area->atBeginning = previous->cursor.bof;
        ia->controlling = 0;
        return;
    }
    // If the read state cannot be entered, the order stays as it was.
    ReadBracket read(*ia, *area);
    if (!read.ok()) return;
    // End of file is taken from the old tag's eof flag, or in record order from a record number
    // past the count.
    const bool wasAtEnd = previous ? previous->cursor.eof : area->recNo > area->recordCount;
    // The current record is read and decoded again, so the tags are synced against current data.
    if (area->recNo >= 1 && area->recNo <= area->recordCount) {
        if (!GetDbfRecord(*area, area->recNo)) return;
        RawToValue(*area);
    }
    ia->controlling = n;
    // An area at end of file stays at end of file under the new order.
    if (wasAtEnd) {
        area->recNo = area->recordCount + 1;
        area->atEnd = true;
        ClearBuffers(*area);
    }
    // The new order is already in force when a SyncTag fails. The tags after the failing one are
    // not synced.
    for (auto& tag : ia->tags)
        if (!SyncTag(*ia, *area, *tag)) return;
}

void SetOrderToTag(std::string_view name) {
    TWorkArea* area = RequireArea("SetOrderToTag()");
    if (!area) return;
    // Upper-cased and cut to kMaxTagName. The first tag whose name starts with this text wins, so
    // "cust" selects a tag named CUSTNO if no earlier tag matches. Empty text selects record
    // order.
    std::string wanted(name.substr(0, std::min<std::size_t>(name.size(), kMaxTagName)));
    for (char& c : wanted) c = char(std::toupper(static_cast<unsigned char>(c)));
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) {
        ReportError(221, "Index not open. (DBF=" + area->fileName + ") [SetOrderToTag(" + wanted + ")]");
        return;
    }
    if (wanted.empty()) {
        SetOrderTo(0);
        return;
    }
    for (auto& tag : ia->tags) {
        if (tag->name.compare(0, wanted.size(), wanted) == 0) {
            SetOrderTo(tag->entryNo);
            return;
        }
    }
    ReportError(220, "Invalid Index Order Specified: SET_ORDER_TO. [SetOrderToTag(" + wanted + ")] (DBF=" +
                         area->fileName + ")");
}

// 0 both with no index and in record order.
int CurrentOrder() {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    return ia ? ia->controlling : 0;
}

std::string IndexTagDescription(int n) {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) return {};
    // n 0 means the controlling tag. A number out of range gives an empty string.
    const TOpenTag* tag = n == 0 ? ia->control() : (n >= 1 && n <= int(ia->tags.size())) ? ia->tags[n - 1].get() : nullptr;
    return tag ? TagDescription(ia->index, *tag) : std::string();
}

std::string CurrentKeyText(int n) {
    TWorkArea* area = CurrentArea();
    if (!area) return {};
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    // In record order the text is "Rec:" followed by the number right-justified to 10, for example
    // "Rec:" then eight spaces and "42".
    if (!ia || (n == 0 && !ia->control())) return "Rec:" + rightJustified(area->recNo, 10);
    TOpenTag* tag = n == 0 ? ia->control() : (n >= 1 && n <= int(ia->tags.size())) ? ia->tags[n - 1].get() : nullptr;
    if (!tag) return {};
    // Only the controlling tag's cursor can stand on an entry, so only its key is read from the
    // tree. Other tags compute the key from the current record.
    if (tag == ia->control() && tag->cursor.pos == CursorPos::OnEntry) {
        TagTree tree(ia->index, *tag);
        return KeyText(*area, *tag, tree.key());
    }
    std::array<std::uint8_t, kMaxKeyLength> key{};
    if (area->recNo >= 1 && area->recNo <= area->recordCount) {
        // Errors are kept quiet. A failed MakeKey clears the status and falls through to a blank
        // key.
        HaltOffGuard quiet;
        if (MakeKey(*area, ia->index, *tag, key.data(), " [StoreKeys]")) return KeyText(*area, *tag, key.data());
        EngineStatus = 0;
    }
    // No current record: blank keys.
    if (tag->type == 'C') return std::string(std::size_t(tag->keyLength), ' ');
    if (tag->type == 'N')
        EncodeNumeric(0, tag->decimals, key.data());
    else
        EncodeDate(kBlankDateKey, key.data());
    return KeyText(*area, *tag, key.data());
}

}  // namespace zelko::engine
