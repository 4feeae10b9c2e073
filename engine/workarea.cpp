/*
 * Holds the engine's table of work areas (slots 1-35, with index 0 unused), the number of the
 * current slot, the global Settings and the pointers to the installed index, memo and virtual-file
 * layers. Select and SelectInternal choose the current slot. Use parses a command and fills the
 * current slot with an open table, and CloseArea empties it again. The field and lock functions
 * act on the current area through RequireArea, which clears EngineStatus first. Each area tracks
 * its locks with lockState and the recordLocks list; operating-system locks are placed only when
 * sharing is on and the area is not exclusive.
 */
#include "text.h"
#include "workarea.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <exception>

#include "dbf_file.h"
#include "errors.h"
#include "layers.h"
#include "navigation.h"

namespace zelko::engine {

// Read throughout the engine; ResetEngine restores the defaults.
TEngineSettings Settings;

namespace {

// Slots 34 and 35 belong to the engine and are reached only through SelectInternal and AreaAt.
std::array<std::unique_ptr<TWorkArea>, kWorkAreaCount + 1> g_areas;  // index 0 unused
// The current slot may be empty; CurrentArea then returns nullptr.
int g_current = 1;

// Each layer pointer stays null until installed, and every use checks it first.
IndexLayer* g_indexLayer = nullptr;
MemoLayer* g_memoLayer = nullptr;
VirtualFileLayer* g_virtualLayer = nullptr;

bool sharedArea(const TWorkArea& a) { return !a.exclusive; }
// Use marks an area exclusive whenever sharing is off, so for tables opened by Use this and
// sharedArea agree.
bool placesLocks(const TWorkArea& a) { return Settings.SharingOn && !a.exclusive; }

TWorkArea* fieldArea(std::string_view op) { return RequireArea(op); }

bool validField(const TWorkArea& a, int n) { return n > 0 && n <= a.fieldCount(); }

void reportInvalidField(const char* op, int n) {
    ReportError(220, "Invalid field number. [" + std::string(op) + "(" + std::to_string(n) + ")]");
}

// The lock covers the record's own bytes in the file, moved up by LockOffsetBase. Example:
// headerLength 97, recordLength 50, n = 3 gives base + 97 + 100. RLock rejects record 0 before
// this is called.
std::uint64_t recordLockOffset(const TWorkArea& a, std::uint32_t n) {
    return Settings.LockOffsetBase + a.headerLength + std::uint64_t(n - 1) * a.recordLength;
}

bool wordBoundaryAfter(const std::string& s, std::size_t pos) {
    if (pos >= s.size()) return true;
    unsigned char c = static_cast<unsigned char>(s[pos]);
    // Keeps " EXCLUSIVE" from matching the start of a longer word such as "EXCLUSIVEX".
    return !(std::isalnum(c) || c == '_' || c == '\\');
}

}  // namespace

void InstallIndexLayer(IndexLayer* layer) { g_indexLayer = layer; }
void InstallMemoLayer(MemoLayer* layer) { g_memoLayer = layer; }
void InstallVirtualFileLayer(VirtualFileLayer* layer) { g_virtualLayer = layer; }
IndexLayer* InstalledIndexLayer() { return g_indexLayer; }
MemoLayer* InstalledMemoLayer() { return g_memoLayer; }
VirtualFileLayer* InstalledVirtualFileLayer() { return g_virtualLayer; }

// --- Slots ---------------------------------------------------------------------------------

void Select(int n) {
    EngineStatus = 0;
    if (n == 0) {
        for (int i = 1; i <= kSelectableAreas; ++i) {
            if (!g_areas[i]) {
                g_current = i;
                return;
            }
        }
        ReportError(220, "No free workarea available [Select(0)]");
        return;
    }
    if (n < 0 || n > kSelectableAreas) {
        ReportError(220, "Invalid workarea selected = [Select(" + std::to_string(n) + ")]");
        return;
    }
    g_current = n;
}

// The engine's own slots (34, 35) are selected internally only.
void SelectInternal(int n) { g_current = n; }

// The slot is meant to be empty: whatever area it holds is destroyed without going through
// CloseArea.
TWorkArea& OccupyArea(int n) {
    auto& slot = g_areas[n];
    slot = std::make_unique<TWorkArea>();
    return *slot;
}

int CurrentWorkArea() { return g_current; }
TWorkArea* CurrentArea() { return g_areas[g_current].get(); }
TWorkArea* AreaAt(int n) { return (n >= 1 && n <= kWorkAreaCount) ? g_areas[n].get() : nullptr; }

// EngineStatus is cleared before the check, so each operation reports only its own status.
TWorkArea* RequireArea(std::string_view operation) {
    EngineStatus = 0;
    TWorkArea* a = CurrentArea();
    if (!a)
        ReportError(215, "No database in use [" + std::string(operation) + "]  WorkArea = " +
                             std::to_string(g_current));
    return a;
}

void RefreshRecordCount(TWorkArea& a) {
    // Virtual and exclusive areas keep their own count. A count read under the file or append lock
    // also stays valid until Unlock clears the flag.
    if (a.isVirtual || !sharedArea(a) || a.countFreshUnderLock) return;
    const std::uint32_t before = a.recordCount;
    a.recordCount = RecordCountFromSize(a);
    // The phantom record stays one past the end: the number it had may now be another
    // program's new record, which this area has not read.
    if (a.atEnd && a.recNo == before + 1) a.recNo = a.recordCount + 1;
    a.countFreshUnderLock = placesLocks(a) && (a.lockState == LockState::File || a.lockState == LockState::Append);
}

std::uint32_t ValueRecordSize() {
    TWorkArea* a = CurrentArea();
    return a ? a->valueRecordSize : 0;
}

void CloseArea() {
    TWorkArea* a = CurrentArea();
    if (!a) return;
    // Every step runs and the slot is emptied even when one step reports: the table's own
    // close writes its header last, and a failing index or memo close must not skip it.
    struct Release {
        int slot;
        ~Release() { g_areas[slot].reset(); }
    } release{g_current};
    std::exception_ptr failure;
    // Only the first failure is kept, and later ones are dropped. The lambdas act on the current
    // area, so g_current must stay on this slot until the steps are done.
    auto step = [&failure](auto&& run) {
        try {
            run();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    if (g_indexLayer && !a->isVirtual) step([] { g_indexLayer->IndexCloseAll(); });
    if (!a->isVirtual) {
        // The count is re-read while the area's locks are still held.
        RefreshRecordCount(*a);
        step([] { Unlock(); });
    }
    a->swap.clear();
    if (a->memo && g_memoLayer) step([a] { g_memoLayer->CloseMemo(*a); });
    step([a] { CloseDbf(*a); });
    if (failure) std::rethrow_exception(failure);
}

void Use(std::string_view command, std::uint8_t* valueRecord, std::size_t size) {
    EngineStatus = 0;
    // CloseArea may set EngineStatus through Unlock, so it is cleared again afterwards. An empty
    // command therefore only closes the area.
    CloseArea();
    EngineStatus = 0;
    // Keywords are found in an upper-cased copy; the file name is taken from the command as
    // given, because file names are case-sensitive here (positions are the same in both).
    std::string given = Trim(command);
    if (given.empty()) return;
    // The trailing space lets a keyword at the very end pass wordBoundaryAfter and gives the alias
    // search a terminating space. Example: "orders alias ord " gives " ALIAS " at 6, so the alias
    // is up[13, 16) = "ORD".
    given += ' ';
    std::string up = UpperCase(given);

    // A virtual file gets the upper-cased command. The buffer and size pairing is not checked for
    // it.
    if (up.find("LINKED LIST") != std::string::npos || up.find("VIRTUAL FILE") != std::string::npos) {
        if (!g_virtualLayer) {
            ReportError(1101, "[USE]");
            return;
        }
        g_virtualLayer->OpenVirtual(g_current, up, valueRecord, size);
        return;
    }
    if ((valueRecord == nullptr) != (size == 0)) {
        ReportError(220, "Buffer is NIL or size is zero, attempting to open " + up + " [USE]");
        return;
    }

    bool exclusive = false;
    // EXCLUSIVE is removed before ALIAS is parsed, because parsing the alias cuts off everything
    // from " ALIAS " onwards. Only the first whole-word match is erased, and it is erased from
    // both strings so their positions stay equal.
    for (std::size_t pos = up.find(" EXCLUSIVE"); pos != std::string::npos; pos = up.find(" EXCLUSIVE", pos + 1)) {
        if (wordBoundaryAfter(up, pos + 10)) {
            up.erase(pos, 10);
            given.erase(pos, 10);
            exclusive = true;
            break;
        }
    }

    std::string alias;
    if (auto pos = up.find(" ALIAS "); pos != std::string::npos) {
        std::size_t start = pos + 7;
        std::size_t end = up.find(' ', start);
        alias = up.substr(start, std::min<std::size_t>(end - start, 64));
        up.resize(pos);
        given.resize(pos);
    }
    // Example: "/data/Orders" becomes ".../Orders.dbf" with its case kept, and the derived alias
    // is "ORDERS". With no '.' the whole base name is used.
    std::string fileName = FullPath(WithDefaultExtension(Trim(given), "DBF"));
    if (alias.empty()) {
        auto slash = fileName.find_last_of('/');
        std::string base = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
        alias = UpperCase(base.substr(0, base.find_last_of('.')));
        if (alias.size() > 64) alias.resize(64);
    }

    // Exclusive use, whether from the keyword or the default mode, makes the area exclusive.
    // Sharing off forces compatibility mode and an exclusive area. An override changes the mode
    // only, not areaExclusive.
    OpenMode mode = Settings.DefaultOpenMode;
    bool areaExclusive = false;
    if (exclusive || mode == OpenMode::Exclusive()) {
        mode = OpenMode::Exclusive();
        areaExclusive = true;
    }
    if (!Settings.SharingOn) {
        mode = OpenMode::Compatibility();
        areaExclusive = true;
    }
    if (Settings.OpenModeOverride) mode = *Settings.OpenModeOverride;

    auto area = std::make_unique<TWorkArea>();
    area->alias = alias;
    area->exclusive = areaExclusive;
    area->oemTranslation = !Settings.AnsiTables;
    // On failure the new area is discarded, and the slot stays empty because it was closed above.
    if (!OpenDbf(*area, fileName, mode)) return;

    // Byte 0 of the value record is the deleted flag, and the fields follow. Example: C10, N5 with
    // no decimals, L gives offsets 1, 12, 16 and a size of 17.
    std::uint32_t computed = 1;
    area->valueOffsets.reserve(area->fields.size());
    for (const TFieldDesc& f : area->fields) {
        area->valueOffsets.push_back(computed);
        computed += ValueSize(f);
    }
    if (valueRecord && size != computed) {
        CloseDbf(*area);
        ReportError(266, "Database record/buffer size mismatch: " + up + " [USE()]\n\rRecord Size=" +
                             std::to_string(computed) + ", Buffer Size=" + std::to_string(size));
        return;
    }
    // Only the other selectable slots are compared; the current one was closed above.
    for (int i = 1; i <= kSelectableAreas; ++i) {
        if (i != g_current && g_areas[i] && g_areas[i]->alias == alias) {
            CloseDbf(*area);
            ReportError(220, "Alias name \"" + alias + "\" already in use. [USE]");
            return;
        }
    }
    area->valueRecordSize = computed;
    if (valueRecord) {
        area->valueRecord = valueRecord;
    } else {
        // valueRecord points into this vector, so the vector must not be reallocated later.
        area->ownedValueRecord.assign(computed, 0);
        area->valueRecord = area->ownedValueRecord.data();
        area->ownsValueRecord = true;
    }
    area->swap.assign(computed, 0);
    TWorkArea* a = area.get();
    // The slot is filled before GoTop because GoTop works on the current area. A failing GoTop
    // leaves the table open.
    g_areas[g_current] = std::move(area);

    if (a->recordCount < 1) {
        ClearBuffers(*a);
        a->atEnd = a->atBeginning = true;
        a->recNo = 0;
    } else {
        GoTop();
        if (EngineStatus != 0) return;
    }
    if (a->hasMemo && g_memoLayer) {
        if (int code = g_memoLayer->OpenMemo(*a); code != 0) {
            // The memo layer's own message names the memo file; it follows ours.
            std::string message = "Problem with memo [USE(" + up + ", " + std::to_string(size) + ")] " +
                                  LastErrorMessage();
            // Closing the area means a table whose memo could not be opened does not stay open;
            // the memo layer's code is the one reported.
            CloseArea();
            ReportError(code, message);
        }
    }
}

void CloseAll() {
    // Each slot is selected in turn because CloseArea closes only the current one. Slots 34 and 35
    // are left open.
    for (int i = 1; i <= kSelectableAreas; ++i) {
        if (g_areas[i]) {
            g_current = i;
            CloseArea();
        }
    }
    g_current = 1;
}

void CloseEngine() {
    try {
        // Unlike CloseAll, this includes the engine's slots 34 and 35.
        for (int i = 1; i <= kWorkAreaCount; ++i) {
            if (g_areas[i]) {
                g_current = i;
                CloseArea();
            }
        }
    } catch (const EVovuzError&) {
        // Closing down stops quietly on an engine error.
    }
    g_current = 1;
}

std::string Alias() {
    TWorkArea* a = CurrentArea();
    return a ? a->alias : std::string();
}

// --- Fields --------------------------------------------------------------------------------

int FieldCount() {
    TWorkArea* a = CurrentArea();
    return a ? a->fieldCount() : 0;
}

std::string Field(int n) {
    TWorkArea* a = fieldArea("Field()");
    if (!a) return {};
    if (!validField(*a, n)) {
        reportInvalidField("Field", n);
        return {};
    }
    return a->fields[n - 1].name;
}

int FieldNo(std::string_view name) {
    TWorkArea* a = fieldArea("FieldNo()");
    if (!a) return 0;
    // Only the first 10 characters count, and spaces are trimmed after that cut. Example: "name  "
    // matches "NAME", but the comparison is otherwise exact.
    std::string key(name.substr(0, std::min<std::size_t>(name.size(), 10)));
    while (!key.empty() && key.back() == ' ') key.pop_back();
    key = UpperCase(key);
    for (int i = 0; i < a->fieldCount(); ++i)
        if (a->fields[i].name == key) return i + 1;
    return 0;
}

char FieldType(int n) {
    TWorkArea* a = fieldArea("FieldType()");
    if (!a) return ' ';
    if (!validField(*a, n)) {
        reportInvalidField("FieldType", n);
        return ' ';
    }
    return a->fields[n - 1].type;
}

int FieldLen(int n) {
    TWorkArea* a = fieldArea("FieldLen()");
    if (!a) return 0;
    if (!validField(*a, n)) {
        reportInvalidField("FieldLen", n);
        return 0;
    }
    const TFieldDesc& f = a->fields[n - 1];
    // A date reports its display width, which depends on Settings.Century, not its stored length.
    if (f.type == 'D') return Settings.Century ? 10 : 8;
    return f.length;
}

int FieldDec(int n) {
    TWorkArea* a = fieldArea("FieldDec()");
    if (!a) return 0;
    if (!validField(*a, n)) {
        reportInvalidField("FieldDec", n);
        return 0;
    }
    return a->fields[n - 1].decimals;
}

std::uint8_t* FieldAddress(int n) {
    TWorkArea* a = fieldArea("FieldAddress()");
    if (!a) return nullptr;
    // Field 0 decodes every pending field, so the whole record is valid at the returned address.
    if (n == 0) {
        ReadyValueRecord(*a);
        return a->valueRecord;
    }
    if (!validField(*a, n)) {
        reportInvalidField("FieldAddress", n);
        return nullptr;
    }
    // A virtual area's field offsets are value-record offsets supplied by its owner.
    if (a->isVirtual) return a->valueRecord + a->fields[n - 1].offset;
    // Only this field is decoded, and only if it is still pending.
    ReadyField(*a, std::size_t(n - 1));
    return a->valueRecord + a->valueOffsets[n - 1];
}

void ReadyValueRecordOf(int areaNo) {
    if (TWorkArea* a = AreaAt(areaNo)) ReadyValueRecord(*a);
}

std::string GetField(int n) {
    TWorkArea* a = fieldArea("GetField()");
    if (!a) return {};
    if (!validField(*a, n)) {
        reportInvalidField("FieldType", n);
        return {};
    }
    const TFieldDesc& f = a->fields[n - 1];
    const std::uint8_t* p = FieldAddress(n);
    switch (f.type) {
        case 'C':
        // Byte 0 holds the text length and the text follows it. Example: {3,'a','b','c'} gives
        // "abc".
        case 'D': return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
        case 'N':
        case 'F': {
            std::string out(f.length, ' ');
            auto* o = reinterpret_cast<std::uint8_t*>(out.data());
            // With decimals the value is an 8-byte double, and its '.' is shown as
            // Settings.DecimalChar. Without decimals it is a 4-byte integer. Both are padded to
            // the field's length.
            if (f.decimals > 0) {
                double d;
                std::memcpy(&d, p, 8);
                FormatNumberField(o, f, d);
                if (Settings.DecimalChar != '.') std::replace(out.begin(), out.end(), '.', Settings.DecimalChar);
            } else {
                std::int32_t v;
                std::memcpy(&v, p, 4);
                FormatIntegerField(o, f, v);
            }
            return out;
        }
        case 'L': return p[0] ? "Y" : "N";
        default: {
            // Other types hold a 4-byte block number: 0 means none, a negative number a BLOB and a
            // positive one a memo.
            std::int32_t block;
            std::memcpy(&block, p, 4);
            return block == 0 ? "none" : block < 0 ? "BLOB" : "MEMO";
        }
    }
}

bool Deleted() {
    TWorkArea* a = CurrentArea();
    // The deleted byte is decoded on every move, so it can be read without ReadyValueRecord.
    return a && a->valueRecord[0] != 0;
}

void ClearRecord() {
    TWorkArea* a = RequireArea("ClearRecord()");
    if (a) ClearBuffers(*a);
}

// --- Locks ---------------------------------------------------------------------------------

bool FLock() {
    TWorkArea* a = RequireArea("FLock()");
    if (!a) return false;
    if (a->isVirtual) {
        NoteError(1100, " [FLock]");
        return false;
    }
    if (a->lockState == LockState::File) return true;
    // An append or record lock is never turned into a file lock; Unlock must come first. When no
    // locks are placed, only the state is recorded.
    if (a->lockState != LockState::None) return false;
    if (placesLocks(*a)) {
        if (int code = a->file.lock(Settings.LockOffsetBase + 1, Settings.FileLockLength); code != 0) {
            EngineStatus = code;
            return false;
        }
    }
    a->lockState = LockState::File;
    a->dropReadWindow();  // others may have written before the lock was ours
    return true;
}

bool ALock() {
    TWorkArea* a = RequireArea("ALock()");
    if (!a) return false;
    if (a->isVirtual) {
        NoteError(1100, " [ALock]");
        return false;
    }
    if (a->lockState == LockState::Append) return true;
    if (a->lockState != LockState::None) return false;
    if (placesLocks(*a)) {
        // Its range starts at the same byte as the file lock's, so the two locks overlap.
        if (int code = a->file.lock(Settings.LockOffsetBase + 1, 1); code != 0) {
            EngineStatus = code;
            return false;
        }
    }
    a->lockState = LockState::Append;
    return true;
}

bool RLock() {
    TWorkArea* a = RequireArea("RLock()");
    if (!a) return false;
    if (a->isVirtual) {
        NoteError(1100, " [RLock]");
        return false;
    }
    const std::uint32_t n = a->recNo;
    if (a->lockState == LockState::Records &&
        std::find(a->recordLocks.begin(), a->recordLocks.end(), n) != a->recordLocks.end())
        return true;
    // Record locks accumulate only while no file or append lock is held. Record 0 has nothing to
    // lock.
    if (a->lockState == LockState::File || a->lockState == LockState::Append) return false;
    if (n < 1) return false;
    if (placesLocks(*a)) {
        if (int code = a->file.lock(recordLockOffset(*a, n), a->recordLength); code != 0) {
            EngineStatus = code;
            return false;
        }
    }
    // The list is kept newest first; UnlockRec depends on this order.
    a->recordLocks.push_front(n);
    a->lockState = LockState::Records;
    return true;
}

bool IsLocked(std::uint32_t recordNumber) {
    TWorkArea* a = RequireArea("IsLocked()");
    if (!a) return false;
    if (a->isVirtual) {
        NoteError(1100, "[IsLocked]");
        return false;
    }
    // Under a file lock every record counts as locked.
    if (a->lockState == LockState::File) return true;
    return std::find(a->recordLocks.begin(), a->recordLocks.end(), recordNumber) != a->recordLocks.end();
}

namespace {

bool releaseRecord(TWorkArea& a, std::deque<std::uint32_t>::iterator it) {
    std::uint32_t n = *it;
    // The record leaves the list before the unlock is attempted, so a failed unlock still stops
    // tracking it.
    a.recordLocks.erase(it);
    if (a.recordLocks.empty()) a.lockState = LockState::None;
    if (placesLocks(a)) {
        if (int code = a.file.unlock(recordLockOffset(a, n), a.recordLength); code != 0) {
            EngineStatus = code;
            return false;
        }
    }
    return true;
}

}  // namespace

bool UnlockRec(std::int64_t which) {
    TWorkArea* a = RequireArea("UnlockRec()");
    if (!a) return false;
    if (which > 0) {
        auto it = std::find(a->recordLocks.begin(), a->recordLocks.end(), std::uint32_t(which));
        if (it == a->recordLocks.end()) {
            NoteError(220, "Record not locked. [UnlockRec(" + std::to_string(which) + ")]");
            return false;
        }
        return releaseRecord(*a, it);
    }
    if (which == -1 || which == -2) {
        if (a->recordLocks.empty()) return true;
        // Because the newest lock is at the front, the oldest is at the back. Having no locks
        // counts as success.
        return releaseRecord(*a, which == -1 ? std::prev(a->recordLocks.end()) : a->recordLocks.begin());
    }
    if (which == -3) {
        bool ok = true;
        while (!a->recordLocks.empty()) ok = releaseRecord(*a, a->recordLocks.begin()) && ok;
        return ok;
    }
    NoteError(220, "[UnlockRec(" + std::to_string(which) + ")]");
    return false;
}

void Unlock() {
    TWorkArea* a = CurrentArea();
    if (!a || a->isVirtual) return;
    int code = 0;
    switch (a->lockState) {
        case LockState::Records:
            while (!a->recordLocks.empty()) {
                std::uint32_t n = a->recordLocks.front();
                a->recordLocks.pop_front();
                if (placesLocks(*a)) {
                    // The loop keeps going after a failure, and the last failing code is the one
                    // reported.
                    if (int c = a->file.unlock(recordLockOffset(*a, n), a->recordLength); c != 0) code = c;
                }
            }
            break;
        case LockState::File:
            if (placesLocks(*a)) code = a->file.unlock(Settings.LockOffsetBase + 1, Settings.FileLockLength);
            break;
        case LockState::Append:
            if (placesLocks(*a)) code = a->file.unlock(Settings.LockOffsetBase + 1, 1);
            break;
        case LockState::None: break;
    }
    // The state, the count flag and the read window are always reset, even when an unlock fails.
    a->lockState = LockState::None;
    a->countFreshUnderLock = false;
    a->dropReadWindow();
    if (code != 0) EngineStatus = code;
}

void ResetEngine() {
    CloseEngine();
    Settings = TEngineSettings{};
    ResetErrorState();
}

}  // namespace zelko::engine
