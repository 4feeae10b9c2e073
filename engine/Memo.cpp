// The memo layer: a memo file per work area of a table with memo fields, the memo write lock,
// the area's blob descriptor, and pack and zap of memo files. The file formats themselves are
// in memo_store.
#include "Memo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "codepage.h"
#include "dbf_file.h"
#include "errors.h"
#include "layers.h"
#include "memo_lines.h"
#include "memo_store.h"
#include "os_misc.h"
#include "workarea.h"

namespace zelko::engine {

namespace {

// The byte other programs lock too while they write memos.
constexpr std::uint64_t kMemoLockOffset = 10;
// Another program's memo write takes milliseconds, but a busy machine can stretch that: a
// writer waits this long before it reports the lock refused.
constexpr std::uint64_t kMemoLockWaitMs = 5000;
// Pieces in which the OEM/ANSI decision is taken.
constexpr std::size_t kCharsetPiece = 32767;

// The memo being read or written through the area's descriptor. A read holds the whole
// memo (bounded by the file); a write collects the bytes and writes them when finished.
struct BlobDescriptor {
    // No memo is open through the descriptor while active is false; the area's calls test it
    // before using the other fields.
    bool active = false;
    BlobMode mode = BlobMode::Read;
    std::int32_t block = 0;
    std::string data;
    std::optional<std::uint64_t> size;  // declared size of a write
    // Offset of the next read or write in data; a seek may move it past the end of data.
    std::uint64_t position = 0;
    BlobCharset charset = BlobCharset::None;
    // Under Decide this turns true for the first 32767-byte piece with no zero byte, and stays
    // true for the rest of the memo until the descriptor is reset.
    bool translating = false;
    MemoSlot slot;
};

class MemoFile : public AreaExtension {
public:
    MemoStore store;
    std::string name;
    OpenMode mode;
    // holdsLock means the write lock counts as taken; lockPlaced means a byte lock was actually
    // placed on the file, which only happens when locks are used at all.
    bool holdsLock = false;
    bool lockPlaced = false;
    bool heldByCaller = false;  // LockMemoFile: kept across writes until UnlockMemoFile
    BlobDescriptor blob;
};

// nullptr when the area has no memo extension, or one of another type.
MemoFile* memoOf(TWorkArea& a) { return dynamic_cast<MemoFile*>(a.memo.get()); }

std::string where(const MemoFile& m, std::string_view op) { return m.name + " [" + std::string(op) + "]"; }

std::string where(const TWorkArea& a, const MemoFile& m, std::int32_t block, std::string_view op) {
    return "Memo block # " + std::to_string(block) + " " + m.name + " Record # " + std::to_string(a.recNo) + " [" +
           std::string(op) + "]";
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // A slash at position 0 keeps the root: "/name" gives "/", while a bare "name" gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
}

// "dir/name.ext" -> "dir/name" (the extension is the text after the last dot of the name).
std::string withoutExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash, as in "dir.d/name", belongs to a directory, so the path has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string stemOf(const std::string& path) { return baseName(withoutExtension(path)); }

// The memo file of a table: the table's name with DBT (FPT for FoxPro). File names are
// case-sensitive here, so an existing file is looked for in the table's letter case, in
// upper and lower case, then in any case.
std::string memoPathFor(const std::string& table, MemoType type) {
    const std::string base = withoutExtension(table);
    const std::string upper = type == MemoType::FoxPro ? "FPT" : "DBT";
    const std::string lower = type == MemoType::FoxPro ? "fpt" : "dbt";
    const std::string tableExt = table.size() > base.size() ? table.substr(base.size() + 1) : "";
    // A lower-case letter anywhere in the table's extension, as in "Orders.dbf", makes the
    // lower-case memo extension the first one tried.
    const bool lowerTable = std::any_of(tableExt.begin(), tableExt.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    for (const std::string& ext : {lowerTable ? lower : upper, upper, lower}) {
        if (IsFile(base + "." + ext)) return base + "." + ext;
    }
    std::string directory, name;
    // Failing the three direct tries, the first name ListFiles returns for this name in the
    // table's directory is used.
    SplitPath(base + "." + upper, &directory, &name);
    std::vector<std::string> names;
    if (ListFiles(directory, name, ListKind::All, &names) == 0 && !names.empty()) return JoinPath(directory, names.front());
    // With nothing found, the upper-case name is returned and opening it then fails in OpenMemo.
    return base + "." + upper;
}

// Locks are placed only when sharing is on and the table is not opened exclusively.
bool placesLocks(const TWorkArea& a) { return Settings.SharingOn && !a.exclusive; }

// Takes the memo write lock, waiting up to waitMs for another writer to finish; false (nothing
// reported) when it stays refused.
bool placeMemoLock(TWorkArea& a, MemoFile& m, std::uint64_t waitMs) {
    // An existing hold, such as one from LockMemoFile, is reused, so nested writes never lock the
    // byte twice.
    if (m.holdsLock) return true;
    if (placesLocks(a)) {
        const std::uint64_t start = TickCount();
        // The first 50 retries sleep 100 µs and later ones 1 ms; with waitMs 0 a single failed
        // attempt already returns false.
        for (int attempt = 0; m.store.file().lock(kMemoLockOffset, 1) != 0; ++attempt) {
            if (TickCount() - start >= waitMs) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(attempt < 50 ? 100 : 1000));
        }
        m.lockPlaced = true;
    }
    // holdsLock is set even when no byte lock was placed, so unlockMemo pairs with every
    // successful placeMemoLock.
    m.holdsLock = true;
    return true;
}

bool lockMemo(TWorkArea& a, MemoFile& m, std::string_view op) {
    if (placeMemoLock(a, m, kMemoLockWaitMs)) return true;
    ReportError(1017, where(m, op));
    return false;
}

// Releases the write lock unless the caller keeps it; the code of a failed unlock (not reported).
int unlockMemo(MemoFile& m) {
    // A lock held for LockMemoFile stays until UnlockMemoFile clears heldByCaller.
    if (!m.holdsLock || m.heldByCaller) return 0;
    m.holdsLock = false;
    if (!m.lockPlaced) return 0;
    m.lockPlaced = false;
    return m.store.file().unlock(kMemoLockOffset, 1) == 0 ? 0 : 1018;
}

void convert(BlobDescriptor& blob, std::uint8_t* bytes, std::size_t n, bool toAnsi) {
    if (blob.charset == BlobCharset::None) return;
    // A 40000-byte buffer is handled as pieces of 32767 and 7233 bytes; under Decide, a piece
    // containing a zero byte is left as it is until a piece without one switches translating on.
    for (std::size_t at = 0; at < n; at += kCharsetPiece) {
        const std::size_t piece = std::min(kCharsetPiece, n - at);
        if (blob.charset == BlobCharset::Decide && !blob.translating)
            blob.translating = std::memchr(bytes + at, 0, piece) == nullptr;
        if (blob.charset == BlobCharset::Translate || blob.translating)
            toAnsi ? OemToAnsiBuffer(bytes + at, piece) : AnsiToOemBuffer(bytes + at, piece);
    }
}

// Finishes the descriptor's write; 0 or the code of the failure (not reported).
int finishWrite(MemoFile& m, bool flush) {
    BlobDescriptor& blob = m.blob;
    // The descriptor is reset and the lock released whatever the store returned, so a failed write
    // never leaves the descriptor active.
    int code = m.store.finishWrite(blob.slot, blob.data);
    blob = BlobDescriptor{};
    int unlockCode = unlockMemo(m);
    // The flush runs only after a successful write; a write or flush failure takes precedence over
    // an unlock failure.
    if (code == 0 && flush) code = m.store.file().flush();
    return code != 0 ? code : unlockCode;
}

// Ends whatever the descriptor holds; a write is finished. Reports a failure.
bool endDescriptor(MemoFile& m, std::string_view op) {
    if (!m.blob.active) return true;
    // Ending a read only drops the text held in memory.
    if (m.blob.mode == BlobMode::Read) {
        m.blob = BlobDescriptor{};
        return true;
    }
    if (int code = finishWrite(m, true); code != 0) {
        ReportError(code, where(m, op));
        return false;
    }
    return true;
}

// Free space of the memo file's drive in KB; nothing when it cannot be told (no refusal then).
std::optional<std::uint64_t> freeKilobytes(const MemoFile& m) {
    std::uint64_t free = 0;
    if (FreeSpaceKB(directoryOf(m.name), &free) != 0) return std::nullopt;
    return free;
}

std::int32_t beginWrite(TWorkArea& a, MemoFile& m, std::int32_t oldBlock, std::optional<std::uint64_t> size,
                        BlobCharset charset, std::string_view op) {
    if (!endDescriptor(m, op)) return 0;
    // Refused only when a size was declared and the free space is known: 10240 KB declared against
    // 10240 KB free is refused, since the test is >=.
    if (auto free = freeKilobytes(m); size && free && *size / 1024 >= *free) {
        ReportError(1004, where(m, op));
        return 0;
    }
    // The lock is taken before the store allocates a slot, and released again if allocation fails.
    if (!lockMemo(a, m, op)) return 0;
    MemoSlot slot;
    if (int code = m.store.beginWrite(oldBlock, size, &slot); code != 0) {
        unlockMemo(m);
        ReportError(code, where(a, m, oldBlock, op));
        return 0;
    }
    // The reset also clears data, position and translating left from any earlier memo.
    m.blob = BlobDescriptor{};
    m.blob.active = true;
    m.blob.mode = BlobMode::Write;
    m.blob.block = slot.block;
    m.blob.size = size;
    m.blob.charset = charset;
    m.blob.slot = slot;
    return slot.block;
}

bool readText(TWorkArea& a, MemoFile& m, std::int32_t block, std::string* text, std::string_view op) {
    if (int code = m.store.read(block, text); code != 0) {
        ReportError(code, where(a, m, block, op));
        return false;
    }
    return true;
}

// The current area's memo file, or nullptr after reporting 215 or 1019.
MemoFile* requireMemo(std::string_view op, TWorkArea** area = nullptr) {
    TWorkArea* a = RequireArea(op);
    if (!a) return nullptr;
    MemoFile* m = memoOf(*a);
    if (!m) {
        ReportError(1019, a->fileName + " No Memo Field [" + std::string(op) + "]");
        return nullptr;
    }
    if (area) *area = a;
    return m;
}

// Field n of the current area when it is a memo field; reports 220 otherwise.
bool memoField(TWorkArea& a, int field, std::string_view op) {
    // Field numbers are 1-based, and only fields of type 'M' count as memo fields.
    if (field < 1 || field > a.fieldCount() || a.fields[field - 1].type != 'M') {
        ReportError(220, "Field " + std::to_string(field) + " is not a memo field [" + std::string(op) + "]");
        return false;
    }
    return true;
}

std::int32_t blockIn(const std::uint8_t* value) {
    std::int32_t block;
    // The 4 bytes are read in the machine's byte order; memcpy allows any alignment in the record
    // buffer.
    std::memcpy(&block, value, 4);
    return block;
}

// The block number a record's memo field holds: digits right-aligned; anything else is 0.
std::int32_t storedBlock(const std::uint8_t* field, std::size_t length) {
    std::int64_t value = 0;
    bool digits = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = char(field[i]);
        if (c >= '0' && c <= '9') {
            digits = true;
            value = value * 10 + (c - '0');
            // A value past the int32 maximum, e.g. "2147483648", gives 0, as does any character
            // other than a digit, a space or a zero byte.
            if (value > 0x7FFFFFFF) return 0;
        } else if (c != ' ' && c != 0) {
            return 0;
        }
    }
    return digits ? std::int32_t(value) : 0;
}

// --- The layer the work-area layer calls -------------------------------------------------------

class MemoLayerImpl : public MemoLayer {
public:
    int CreateMemoFile(const std::string& path, std::uint8_t version, std::uint16_t blockSize,
                       std::string_view operation) override {
        const MemoType type = MemoTypeOfVersion(version, Settings.DefaultMemoVersion);
        if (int code = MemoStore::Create(path, type, blockSize, stemOf(path)); code != 0) {
            ReportError(code, "Cannot create memo file " + path + " [" + std::string(operation) + "]");
            return code;
        }
        return 0;
    }

    int OpenMemo(TWorkArea& area) override {
        // A second open of the same area is refused with 1007, noted rather than reported.
        if (area.memo) {
            NoteError(1007, area.fileName + " [USE]");
            return 1007;
        }
        auto m = std::make_unique<MemoFile>();
        const MemoType type = MemoTypeOfVersion(area.header.version(), Settings.DefaultMemoVersion);
        m->name = memoPathFor(area.fileName, type);
        m->mode = area.openMode;
        // On failure the new MemoFile is discarded and area.memo stays empty.
        if (int code = m->store.open(m->name, m->mode, type); code != 0) {
            NoteError(code, "Memo file not found: " + m->name + " [USE]");
            return code;
        }
        area.memo = std::move(m);
        return 0;
    }

    // Closing never raises: the table's own close must still run after it.
    void CloseMemo(TWorkArea& area) override {
        MemoFile* m = memoOf(area);
        if (!m) return;
        int code = 0;
        // A pending write is finished first; clearing heldByCaller lets the unlock actually
        // release a caller's lock. The first non-zero code is kept, and the name is copied because
        // reset destroys m.
        if (m->blob.active && m->blob.mode == BlobMode::Write) code = finishWrite(*m, true);
        m->heldByCaller = false;
        if (int c = unlockMemo(*m); code == 0) code = c;
        m->store.close();
        const std::string name = m->name;
        area.memo.reset();
        if (code != 0) NoteError(code, name + " [CloseMemofile]");
    }

    bool PackMemo(TWorkArea& area) override;
    bool ZapMemo(TWorkArea& area) override;

    std::string ReadMemo(TWorkArea& area, std::int32_t block) override {
        MemoFile* m = memoOf(area);
        if (!m) {
            ReportError(1019, area.fileName + " No Memo Field [ReadMemo]");
            return {};
        }
        std::string text;
        // Failures are reported by readText; the text is returned as it stands.
        readText(area, *m, block, &text, "ReadMemo");
        return text;
    }

    std::int32_t WriteMemo(TWorkArea& area, std::string_view text) override {
        MemoFile* m = memoOf(area);
        if (!m) {
            ReportError(1019, area.fileName + " No Memo Field [AppendFrom/CopyTo]");
            return 0;
        }
        // Empty text writes no memo and gives block 0.
        if (text.empty()) return 0;
        // Any open descriptor is ended first, which finishes a pending write, before this write
        // takes the lock.
        if (!endDescriptor(*m, "AppendFrom/CopyTo") || !lockMemo(area, *m, "AppendFrom/CopyTo")) return 0;
        MemoSlot slot;
        int code = m->store.beginWrite(0, text.size(), &slot);
        if (code == 0) code = m->store.finishWrite(slot, text);
        unlockMemo(*m);
        // Any failure of the store, whatever its code, is reported as 1005.
        if (code != 0) {
            ReportError(1005, where(*m, "AppendFrom/CopyTo"));
            return 0;
        }
        return slot.block;
    }
};

bool MemoLayerImpl::PackMemo(TWorkArea& area) {
    MemoFile* m = memoOf(area);
    // An area without a memo file has nothing to pack and succeeds.
    if (!m) return true;
    if (!endDescriptor(*m, "PackMemofile")) return false;
    std::uint64_t size = 0;
    m->store.file().size(&size);
    // The whole current file must fit in the free space: a 5120 KB file with 5000 KB free is
    // refused with 1012.
    if (auto free = freeKilobytes(*m); free && *free < size / 1024) {
        ReportError(1012, where(*m, "PackMemofile"));
        return false;
    }
    const MemoType type = m->store.type();
    // "dir/name.DBT" is packed into "dir/name.$$$" next to it, with the same type and block size.
    const std::string packed = withoutExtension(m->name) + ".$$$";
    if (int code = MemoStore::Create(packed, type, std::uint16_t(m->store.blockSize()), stemOf(area.fileName)); code != 0) {
        ReportError(code, "Cannot create memo file " + packed + " [PackMemofile]");
        return false;
    }
    MemoStore fresh;
    // On every return the destructor closes the new store and erases the temporary file, unless
    // keep has been set.
    struct Discard {
        MemoStore& store;
        const std::string& path;
        bool keep = false;
        ~Discard() {
            store.close();
            if (!keep) EraseFile(path);
        }
    } discard{fresh, packed};
    if (int code = fresh.open(packed, OpenMode::Compatibility(), type); code != 0) {
        ReportError(code, "Memo file not found: " + packed + " [PackMemofile]");
        return false;
    }

    // Every memo of the surviving records goes to the new file; the records learn their new
    // block numbers only once the new file has replaced the old one.
    struct Move {
        std::uint32_t record;
        const TFieldDesc* field;
        std::int32_t block;
    };
    std::vector<Move> moves;
    std::vector<const TFieldDesc*> memoFields;
    for (const TFieldDesc& f : area.fields)
        if (f.type == 'M') memoFields.push_back(&f);
    std::vector<std::uint8_t> record(area.recordLength);
    std::string text;
    for (std::uint32_t r = 1; r <= area.recordCount; ++r) {
        std::size_t got = 0;
        // Record r starts at headerLength + (r - 1) × recordLength: with a 161-byte header and
        // 50-byte records, record 3 starts at 261.
        const std::uint64_t at = area.headerLength + std::uint64_t(r - 1) * area.recordLength;
        int code = area.file.readAt(at, record.data(), record.size(), &got);
        if (code != 0 || got < record.size()) {
            // A short read with no error code is reported as 30.
            ReportError(code != 0 ? code : 30, "File:  " + area.fileName + " [PackMemo]");
            return false;
        }
        for (const TFieldDesc* f : memoFields) {
            const std::int32_t block = storedBlock(&record[f->offset], f->length);
            // Block 0 means the field holds no memo, so nothing is copied for it.
            if (block == 0) continue;
            int c = m->store.read(block, &text);
            if (c != 0) {
                ReportError(c, c == kInvalidMemoAddress ? " Memo block # " + std::to_string(block) + " Record # " +
                                                                std::to_string(r) + " [PackMemo]"
                                                          : where(*m, "PackMemo"));
                return false;
            }
            MemoSlot slot;
            c = fresh.beginWrite(0, text.size(), &slot);
            if (c == 0) c = fresh.finishWrite(slot, text);
            if (c != 0) {
                ReportError(c, where(*m, "PackMemo"));
                return false;
            }
            // Only the record, the field and the new block are noted here; the table itself is
            // changed after the rename.
            moves.push_back({r, f, slot.block});
        }
    }
    // The new file's header is sealed and flushed before it replaces the old one.
    int code = fresh.sealHeader();
    if (code == 0) code = fresh.file().flush();
    if (code != 0) {
        ReportError(code, packed + " [PackMemofile]");
        return false;
    }
    fresh.close();
    m->store.close();
    // On a failed rename the old file is reopened so the area keeps its memos, and Discard erases
    // the temporary file.
    if (code = RenameFile(packed, m->name); code != 0) {
        m->store.open(m->name, m->mode, type);
        ReportError(code, "Cannot replace " + m->name + " [PackMemofile]");
        return false;
    }
    // After the rename the temporary name no longer exists, so keep stops the erase.
    discard.keep = true;
    if (code = m->store.open(m->name, m->mode, type); code != 0) {
        const std::string name = m->name;
        // If the renamed file cannot be opened, the area loses its memo file and no record is
        // rewritten.
        area.memo.reset();
        ReportError(code, "Memo file not found: " + name + " [PackMemofile]");
        return false;
    }
    for (const Move& move : moves) {
        std::vector<std::uint8_t> digits(move.field->length, ' ');
        // The new block number is written as digits into a space-filled buffer the width of the
        // field.
        FormatIntegerField(digits.data(), *move.field, move.block);
        const std::uint64_t at = area.headerLength + std::uint64_t(move.record - 1) * area.recordLength + move.field->offset;
        if (code = area.file.writeAt(at, digits.data(), digits.size()); code != 0) {
            ReportError(code, "File:  " + area.fileName + " [PackMemo]");
            return false;
        }
    }
    // The current record is read again so that its copy in memory carries the new block numbers.
    if (area.recNo >= 1 && area.recNo <= area.recordCount) {
        if (!GetDbfRecord(area, area.recNo)) return false;
        RawToValue(area);
    }
    return true;
}

bool MemoLayerImpl::ZapMemo(TWorkArea& area) {
    MemoFile* m = memoOf(area);
    if (!m) return true;
    // A pending write is dropped rather than finished, since the file is emptied anyway.
    m->blob = BlobDescriptor{};  // whatever was being written goes with everything else
    // A caller's hold from LockMemoFile is kept; unlockMemo leaves it in place.
    unlockMemo(*m);
    const MemoType type = m->store.type();
    const auto blockSize = std::uint16_t(m->store.blockSize());
    const std::string name = m->name;
    m->store.close();
    // The file is created again, empty, under the same name, type and block size.
    if (int code = MemoStore::Create(name, type, blockSize, stemOf(area.fileName)); code != 0) {
        area.memo.reset();
        ReportError(code, "Cannot create memo file " + name + " [Zap()]");
        return false;
    }
    if (int code = m->store.open(name, m->mode, type); code != 0) {
        area.memo.reset();
        ReportError(code, "Memo file not found: " + name + " [Zap()]");
        return false;
    }
    return true;
}

}  // namespace

void InstallMemoFiles() {
    // A static instance keeps the installed layer alive for the rest of the program.
    static MemoLayerImpl layer;
    InstallMemoLayer(&layer);
}

std::uint8_t GetMemoType() {
    TWorkArea* a = RequireArea("GetMemoType()");
    if (!a) return 0;
    return std::uint8_t(MemoTypeOfVersion(a->header.version(), Settings.DefaultMemoVersion));
}

std::int32_t CreateBlobDescriptor(std::int32_t block, BlobMode mode, std::optional<std::uint64_t> size,
                                  BlobCharset charset) {
    TWorkArea* a = nullptr;
    MemoFile* m = requireMemo("CreateBlobDescriptor", &a);
    if (!m) return 0;
    // beginWrite itself ends any open descriptor, so a write needs no endDescriptor here.
    if (mode == BlobMode::Write) return beginWrite(*a, *m, block, size, charset, "CreateBlobDescriptor");
    if (!endDescriptor(*m, "CreateBlobDescriptor")) return 0;
    std::string text;
    // A read loads the whole memo into the descriptor at once; the stream calls then copy from
    // memory.
    if (!readText(*a, *m, block, &text, "CreateBlobDescriptor")) return 0;
    m->blob.active = true;
    m->blob.mode = BlobMode::Read;
    m->blob.block = block;
    m->blob.data = std::move(text);
    m->blob.charset = charset;
    return block;
}

std::size_t ReadBlobStream(void* buffer, std::size_t count) {
    MemoFile* m = requireMemo("ReadBlobStream");
    if (!m || !m->blob.active || m->blob.mode != BlobMode::Read) return 0;
    BlobDescriptor& blob = m->blob;
    if (blob.position >= blob.data.size()) return 0;
    // With 100 bytes held, position 90 and count 64, 10 bytes are copied.
    const std::size_t n = std::min<std::uint64_t>(count, blob.data.size() - blob.position);
    std::memcpy(buffer, blob.data.data() + blob.position, n);
    // Only the caller's copy is converted; the held text stays as read.
    convert(blob, static_cast<std::uint8_t*>(buffer), n, true);
    blob.position += n;
    return n;
}

std::size_t WriteBlobStream(const void* buffer, std::size_t count) {
    MemoFile* m = requireMemo("WriteBlobStream");
    if (!m || !m->blob.active || m->blob.mode != BlobMode::Write) return 0;
    BlobDescriptor& blob = m->blob;
    std::size_t n = count;
    // A declared size caps the write: size 100, position 90 and count 64 accept 10 bytes, and
    // nothing is accepted at or past 100.
    if (blob.size) n = blob.position >= *blob.size ? 0 : std::size_t(std::min<std::uint64_t>(n, *blob.size - blob.position));
    if (n == 0) return 0;
    // A gap left by a seek past the end is filled with zero bytes.
    if (blob.data.size() < blob.position + n) blob.data.resize(std::size_t(blob.position + n), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(blob.data.data() + blob.position);
    std::memcpy(out, buffer, n);
    convert(blob, out, n, false);
    blob.position += n;
    return n;
}

std::int64_t SeekBlobStream(std::int64_t offset, int origin) {
    MemoFile* m = requireMemo("SeekBlobStream");
    if (!m || !m->blob.active) return 0;
    BlobDescriptor& blob = m->blob;
    // Origin 1 counts from the current position, 2 from the end of data, anything else from 0; a
    // negative target is clamped to 0, so position 10 with offset -20 from origin 1 gives 0.
    std::int64_t base = origin == 1 ? std::int64_t(blob.position) : origin == 2 ? std::int64_t(blob.data.size()) : 0;
    std::int64_t target = base + offset;
    blob.position = std::uint64_t(std::max<std::int64_t>(target, 0));
    return std::int64_t(blob.position);
}

void DestroyBlobDescriptor() {
    MemoFile* m = requireMemo("DestroyBlobDescriptor");
    if (m) endDescriptor(*m, "DestroyBlobDescriptor");
}

std::size_t GetBlobField(std::int32_t block, void* buffer, std::size_t count) {
    TWorkArea* a = nullptr;
    MemoFile* m = requireMemo("GetBlobField", &a);
    if (!m) return 0;
    std::string text;
    if (!readText(*a, *m, block, &text, "GetBlobField")) return 0;
    // The memo is cut to count bytes, and the number copied is returned rather than the memo's
    // length.
    const std::size_t n = std::min(count, text.size());
    std::memcpy(buffer, text.data(), n);
    return n;
}

std::int32_t SetBlobField(std::int32_t block, const void* buffer, std::size_t count) {
    TWorkArea* a = nullptr;
    MemoFile* m = requireMemo("SetBlobField", &a);
    if (!m) return 0;
    // Zero bytes frees a positive block of a DBase4 file and does nothing for other types; either
    // way 0, no memo, is returned.
    if (count == 0) {
        if (m->store.type() != MemoType::DBase4 || block <= 0) return 0;
        if (!endDescriptor(*m, "SetBlobField") || !lockMemo(*a, *m, "SetBlobField")) return 0;
        int code = m->store.release(block);
        if (int c = unlockMemo(*m); code == 0) code = c;
        if (code != 0) ReportError(code, where(*a, *m, block, "SetBlobField"));
        return 0;
    }
    // The declared size is count, and all the bytes go in before the write is finished and
    // flushed.
    const std::int32_t newBlock = beginWrite(*a, *m, block, count, BlobCharset::None, "SetBlobField");
    if (newBlock == 0) return 0;
    m->blob.data.assign(static_cast<const char*>(buffer), count);
    if (int code = finishWrite(*m, true); code != 0) {
        ReportError(code, where(*a, *m, newBlock, "SetBlobField"));
        return 0;
    }
    return newBlock;
}

std::string GetMemoText(std::int32_t block) {
    TWorkArea* a = nullptr;
    MemoFile* m = requireMemo("GetMemoText", &a);
    std::string text;
    if (m) readText(*a, *m, block, &text, "GetMemoText");
    return text;
}

std::int32_t SetMemoText(std::int32_t block, std::string_view text) {
    return SetBlobField(block, text.data(), text.size());
}

std::string GetMemo(int field) {
    TWorkArea* a = RequireArea("GetMemo()");
    if (!a || !memoField(*a, field, "GetMemo")) return {};
    // The block number is the 4 bytes stored at the field's address.
    return GetMemoText(blockIn(FieldAddress(field)));
}

void SetMemo(int field, std::string_view text) {
    TWorkArea* a = RequireArea("SetMemo()");
    if (!a || !memoField(*a, field, "SetMemo")) return;
    std::uint8_t* value = FieldAddress(field);
    const std::int32_t block = SetMemoText(blockIn(value), text);
    // The field takes the new block number only when EngineStatus is 0 after the write.
    if (EngineStatus == 0) std::memcpy(value, &block, 4);
}

bool LockMemoFile(std::uint64_t waitMs) {
    TWorkArea* a = nullptr;
    MemoFile* m = requireMemo("LockMemoFile", &a);
    if (!m) return false;
    if (!placeMemoLock(*a, *m, waitMs)) {
        // A refused lock sets EngineStatus 33 without reporting an error.
        EngineStatus = 33;
        return false;
    }
    // The lock is now kept across writes; unlockMemo leaves it until UnlockMemoFile.
    m->heldByCaller = true;
    return true;
}

void UnlockMemoFile() {
    TWorkArea* a = CurrentArea();
    // CurrentArea is used rather than requireMemo, so with no area or no memo nothing is reported.
    MemoFile* m = a ? memoOf(*a) : nullptr;
    if (!m || !m->heldByCaller) return;
    // The flag is cleared first so that unlockMemo actually releases the lock.
    m->heldByCaller = false;
    if (unlockMemo(*m) != 0) NoteError(1018, where(*m, "UnlockMemoFile"));
}

// Read failures are reported by GetMemoText, and the text it returns is split as it stands.
std::vector<std::string> ReadMemoLines(std::int32_t block) { return SplitMemoLines(GetMemoText(block)); }

std::int32_t WriteMemoLines(std::int32_t block, const std::vector<std::string>& lines) {
    return SetMemoText(block, JoinMemoLines(lines));
}

}  // namespace zelko::engine
