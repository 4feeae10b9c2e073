// Moving in key order (the navigation hooks), choosing the controlling tag, and searching it
// with Find and FindExact.
#include <cstdlib>
#include <cstring>

#include "TzNdx.h"
#include "dbf_file.h"
#include "errors.h"
#include "mdx_keys.h"
#include "mdx_ops.h"
#include "mdx_tree.h"
#include "workarea.h"

namespace zelko::engine {

using namespace mdx;

namespace {

bool g_exact = false;

std::string rightJustified(std::uint32_t n, std::size_t width) {
    std::string s = std::to_string(n);
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// One more step of a walk; a walk longer than the table means nodes are referenced twice.
bool countStep(TIndexArea& ia, TWorkArea& area, TOpenTag& tag, int direction, const char* operation) {
    ia.walk += direction;
    if (std::llabs(ia.walk) <= std::int64_t(area.recordCount) + 1) return true;
    RefreshRecordCount(area);
    if (std::llabs(ia.walk) <= std::int64_t(area.recordCount) + 1) return true;
    TagTree::Drop(tag.cursor);
    ReportError(222, "Index holds more entries than the table has records: " + TagDescription(ia.index, tag) + " [" +
                         operation + "]");
    return false;
}

bool keyMatches(const TOpenTag& tag, const std::uint8_t* key, const SearchKey& search, bool exact) {
    switch (tag.type) {
        case 'N': return CompareNumeric(key, search.bytes.data()) == 0;
        case 'D': return CompareDate(key, search.bytes.data()) == 0;
        default: break;
    }
    const int length = (!exact && search.compareLength < tag.keyLength) ? search.compareLength : tag.keyLength;
    return std::memcmp(key, search.bytes.data(), std::size_t(length)) == 0;
}

bool visible(const TWorkArea& area) { return !Settings.HideDeleted || area.raw[0] != kRecordDeleted; }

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

    ReadBracket read(*ia, *area);
    bool found = false;
    bool read_ = false;  // the record at the position is in the raw buffer
    if (read.ok()) {
        RefreshRecordCount(*area);
        TagTree tree(ia->index, *tag);
        ia->walk = 0;
        bool ok = tree.seek(key.bytes.data());
        if (ok && tag->cursor.pos == CursorPos::AtEnd) ok = tree.last();
        // Records the area hides are passed over forward.
        while (ok && tree.onEntry() && Settings.HideDeleted) {
            const std::uint32_t r = EntryRecord(*ia, *area, *tag);
            ok = r != 0 && GetDbfRecord(*area, r);
            if (!ok || visible(*area)) {
                read_ = ok;
                break;
            }
            ok = countStep(*ia, *area, *tag, 1, "Find") && tree.next();
        }
        found = ok && tree.onEntry() && keyMatches(*tag, tree.key(), key, exact);
        if (found && !read_) {
            const std::uint32_t r = EntryRecord(*ia, *area, *tag);
            found = r != 0 && GetDbfRecord(*area, r);
        }
    }
    if (found) {
        RawToValue(*area);
        area->atEnd = area->atBeginning = false;
        tag->cursor.eof = tag->cursor.bof = false;
    } else {
        area->recNo = area->recordCount + 1;
        area->atEnd = true;
        area->atBeginning = false;
        ClearBuffers(*area);
        TagTree::Drop(tag->cursor);
        tag->cursor.pos = CursorPos::AtEnd;
        tag->cursor.eof = true;
        tag->cursor.bof = false;
    }
    ia->found = found;
    return found;
}

}  // namespace

namespace mdx {

namespace {

// The first (or last) entry of the controlling tag: its record number, or count + 1 when the tag
// holds none.
std::uint32_t tagEdge(TIndexArea& ia, TWorkArea& area, TOpenTag& tag, bool first) {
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

std::uint32_t NavFirst(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) return area.recordCount >= 1 ? 1 : area.recordCount + 1;
    return tagEdge(ia, area, *tag, true);
}

std::uint32_t NavLast(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) {
        RefreshRecordCount(area);
        return area.recordCount >= 1 ? area.recordCount : area.recordCount + 1;
    }
    return tagEdge(ia, area, *tag, false);
}

std::uint32_t NavNext(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* tag = ia.control();
    if (!tag) {
        const std::uint32_t next = area.recNo + 1;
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
        if (area.recNo > 1) return area.recNo - 1;
        area.atBeginning = true;
        return area.recNo;
    }
    return tagStep(ia, area, *tag, -1);
}

}  // namespace mdx

bool Find(std::string_view text) { return search(text, false); }
bool FindExact(std::string_view text) { return search(text, true); }

bool SetFindExact(bool on) {
    bool previous = g_exact;
    g_exact = on;
    return previous;
}

bool Found() {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    return ia && ia->found;
}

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
    ReadBracket read(*ia, *area);
    if (!read.ok()) return;
    const bool wasAtEnd = previous ? previous->cursor.eof : area->recNo > area->recordCount;
    if (area->recNo >= 1 && area->recNo <= area->recordCount) {
        if (!GetDbfRecord(*area, area->recNo)) return;
        RawToValue(*area);
    }
    ia->controlling = n;
    if (wasAtEnd) {
        area->recNo = area->recordCount + 1;
        area->atEnd = true;
        ClearBuffers(*area);
    }
    for (auto& tag : ia->tags)
        if (!SyncTag(*ia, *area, *tag)) return;
}

void SetOrderToTag(std::string_view name) {
    TWorkArea* area = RequireArea("SetOrderToTag()");
    if (!area) return;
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

int CurrentOrder() {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    return ia ? ia->controlling : 0;
}

std::string IndexTagDescription(int n) {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) return {};
    const TOpenTag* tag = n == 0 ? ia->control() : (n >= 1 && n <= int(ia->tags.size())) ? ia->tags[n - 1].get() : nullptr;
    return tag ? TagDescription(ia->index, *tag) : std::string();
}

std::string CurrentKeyText(int n) {
    TWorkArea* area = CurrentArea();
    if (!area) return {};
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia || (n == 0 && !ia->control())) return "Rec:" + rightJustified(area->recNo, 10);
    TOpenTag* tag = n == 0 ? ia->control() : (n >= 1 && n <= int(ia->tags.size())) ? ia->tags[n - 1].get() : nullptr;
    if (!tag) return {};
    if (tag == ia->control() && tag->cursor.pos == CursorPos::OnEntry) {
        TagTree tree(ia->index, *tag);
        return KeyText(*area, *tag, tree.key());
    }
    std::array<std::uint8_t, kMaxKeyLength> key{};
    if (area->recNo >= 1 && area->recNo <= area->recordCount) {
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
