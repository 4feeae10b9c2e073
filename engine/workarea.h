// Work areas: the engine's table of 35 slots, each able to hold one open table, and the
// operations on the current one (fields, the value record, locks). Navigation and editing
// are declared in navigation.h.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbf_format.h"
#include "os_file.h"

namespace zelko::engine {

constexpr int kWorkAreaCount = 35;
constexpr int kSelectableAreas = 33;
constexpr int kAppendFromArea = 35;

enum class LockState : std::uint8_t { None = 0, File = 1, Append = 2, Records = 3 };

// Per-area data of another layer (memo file, virtual list), owned by the area.
class AreaExtension {
public:
    virtual ~AreaExtension() = default;
};

// One open table.
struct TWorkArea {
    std::string fileName;  // full path as given, used for every file operation
    TDbfHeader header;
    bool hasMemo = false;
    bool dbase2 = false;  // version 0x02 layout: 8-byte prolog
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::vector<TFieldDesc> fields;
    WriteState writeState = WriteState::Closed;
    std::vector<std::uint8_t> raw;  // the current record exactly as in the file (ANSI form)
    std::uint32_t recordCount = 0;
    std::uint32_t recNo = 0;
    bool atEnd = true;
    bool atBeginning = true;
    bool oemTranslation = false;
    OsFile file;
    bool isVirtual = false;
    std::uint8_t* valueRecord = nullptr;
    std::uint32_t valueRecordSize = 0;
    bool ownsValueRecord = false;
    std::vector<std::uint8_t> ownedValueRecord;
    std::vector<std::uint32_t> valueOffsets;  // per field: offset of its value in the value record
    std::string alias;
    std::unique_ptr<AreaExtension> memo;
    std::unique_ptr<AreaExtension> virtualList;
    LockState lockState = LockState::None;
    std::deque<std::uint32_t> recordLocks;  // newest first
    std::vector<std::uint8_t> swap;
    bool exclusive = false;
    OpenMode openMode;
    // The count was re-read while this area held the file or append lock: nobody else can
    // append until it is released, so the count needs no further refresh.
    bool countFreshUnderLock = false;
    // Records read ahead by one system call during sequential reads, kept only while nobody
    // else can change the file (exclusive use or the file lock); in the file's own bytes.
    std::vector<std::uint8_t> readWindow;
    std::uint32_t windowFirst = 0;
    std::uint32_t windowCount = 0;
    std::uint32_t lastRead = 0;
    // After a move only the deleted byte of the value record is decoded; each field is decoded
    // from the raw record when it is first read (fieldReady), or all at once when the whole
    // record is asked for. The raw record must not change while fields are pending.
    bool valuePending = false;
    std::vector<std::uint8_t> fieldReady;

    void dropReadWindow() { windowCount = 0; }

    int fieldCount() const { return int(fields.size()); }
};

// Value-record sizes by field type: C length+1, D 11, N/F 8 with decimals else 4, L 1, M 4.
std::uint32_t ValueSize(const TFieldDesc& field);

// --- Slots ---------------------------------------------------------------------------------

// 1-33 selects that area; 0 the lowest empty one (code 220 when none); 34 and up fail (220).
void Select(int n);
int CurrentWorkArea();
// The table in the current area, or nullptr.
TWorkArea* CurrentArea();
// The table in slot n (1-35), or nullptr.
TWorkArea* AreaAt(int n);

// Closes the current area, then opens the table the command names ("file [ALIAS a] [EXCLUSIVE]",
// or a virtual-file command). Give both a value-record buffer and its size, or neither.
void Use(std::string_view command, std::uint8_t* valueRecord = nullptr, std::size_t size = 0);
// Closes the current area (what Use does first).
void CloseArea();
// Closes areas 1-33 and selects 1.
void CloseAll();
// Program end: closes every area including the engine's own.
void CloseEngine();
std::string Alias();

// --- Fields of the current area --------------------------------------------------------------

int FieldCount();
std::string Field(int n);
int FieldNo(std::string_view name);
char FieldType(int n);
int FieldLen(int n);
int FieldDec(int n);
// Field n's value inside the value record; n = 0 is the deleted byte and the whole record
// (every field decoded). A field's address is good until the area next moves: read it again
// after a move.
std::uint8_t* FieldAddress(int n);
// Decodes the whole value record of work area n (1-35), for callers that keep its address.
void ReadyValueRecordOf(int areaNo);
std::string GetField(int n);
bool Deleted();
void ClearRecord();
std::uint32_t ValueRecordSize();

// --- Locks of the current area ---------------------------------------------------------------

bool FLock();
bool ALock();
bool RLock();
bool IsLocked(std::uint32_t recordNumber);
// which > 0 releases that record; -1 the oldest, -2 the newest, -3 all.
bool UnlockRec(std::int64_t which);
void Unlock();

// --- Used by the layers that build on work areas ---------------------------------------------

// Makes any slot 1-35 current, the engine's own ones included, without checks.
void SelectInternal(int n);
// Puts a fresh area without a file into the empty slot n (1-35), for tables that live
// elsewhere (virtual files); the caller fills it in.
TWorkArea& OccupyArea(int n);
// Reports 215 "No database in use [<op>]  WorkArea = <n>" and returns nullptr when empty.
TWorkArea* RequireArea(std::string_view operation);
// Re-reads the record count from the file size in shared use.
void RefreshRecordCount(TWorkArea& area);
// The value record from the raw record, and back.
void RawToValue(TWorkArea& area);
void ValueToRaw(TWorkArea& area);
// The value record of a record just read, decoded field by field on first use (see
// TWorkArea::valuePending); ReadyField and ReadyValueRecord decode what is still pending.
void RawToValueLater(TWorkArea& area);
void DecodePendingField(TWorkArea& area, std::size_t i);
inline void ReadyField(TWorkArea& area, std::size_t i) {
    if (area.valuePending && !area.fieldReady[i]) DecodePendingField(area, i);
}
void ReadyValueRecord(TWorkArea& area);
// Fills the raw record with spaces and the value record with blanks.
void ClearBuffers(TWorkArea& area);
// Stored forms of numbers: right-aligned in the field, '*' when they do not fit.
void FormatNumberField(std::uint8_t* out, const TFieldDesc& field, double value);
void FormatIntegerField(std::uint8_t* out, const TFieldDesc& field, std::int64_t value);
// The table's name as the area reports it in messages.
inline const std::string& FileNameOf(const TWorkArea& area) { return area.fileName; }

// Test support: closes everything and restores default settings.
void ResetEngine();

}  // namespace zelko::engine
