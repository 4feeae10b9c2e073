/*
 * Reads and writes dBase table files for a work area. OpenDbf checks the 32-byte prolog and
 * version byte, then parses the field descriptors into the area's field list, record length, count
 * and one-record raw buffer, which every later call relies on. GetDbfRecord and PutDbfRecord move
 * one record between the file and that raw buffer. A read window batches sequential reads while no
 * other program can change the file. Writes only mark the area Modified or Appended; FlushDbf
 * later rewrites the header's date and count, plus the end-of-file byte after appends, under an
 * append lock in shared use. PackDbfFile and ZapDbfFile rewrite the file in place and end with a
 * flush.
 */
#include "dbf_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>

#include "codepage.h"
#include "dates.h"
#include "errors.h"
#include "text.h"
#include "layers.h"
#include "os_misc.h"

namespace zelko::engine {

namespace {

// dBase II tables get this fixed header length unconditionally; OpenDbf sets it instead of reading
// a stored value.
constexpr std::uint16_t kDbase2HeaderLength = 521;

// Little-endian readers and writers for header fields: bytes 0x34 0x12 read by get16 give 0x1234,
// and put16 stores it back in the same order.
std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Keeps the part after the last '/', so error texts name only the file; a name with no slash is
// returned whole.
std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Version bytes OpenDbf accepts in the first header byte; any other value makes the file refused
// with code 210.
bool acceptedVersion(std::uint8_t v) {
    return v == 0x02 || v == 0x03 || v == 0x04 || v == 0x83 || v == 0x8B || v == 0xF5;
}

// Field types the engine stores; readDescriptors maps B, G and P to M before this check, and
// CreateDbf upper-cases the letter first.
bool validType(char t) {
    return t == 'C' || t == 'D' || t == 'F' || t == 'L' || t == 'M' || t == 'N';
}

// Records are numbered from 1, so record n starts (n - 1) record lengths after the header: with
// header 97 and record length 20, record 3 is at byte 137.
std::uint64_t recordOffset(const TWorkArea& area, std::uint32_t n) {
    return std::uint64_t(area.headerLength) + std::uint64_t(n - 1) * area.recordLength;
}

// Reads the descriptor slots of a table and fills the area's fields; false after a report.
bool readDescriptors(TWorkArea& area, const std::string& fileName, const std::uint8_t* slots,
                     std::size_t slotCount, std::size_t slotSize, std::size_t typeAt, std::size_t lengthAt,
                     std::size_t decimalsAt) {
    // Field offsets start at 1 because byte 0 of each record is the deletion flag; after the loop
    // offset is one past the last field, so fields of length 10 and 8 get offsets 1 and 11 and end
    // at 19, needing a record length of at least 19.
    std::uint32_t offset = 1;
    for (std::size_t i = 0; i < slotCount; ++i) {
        const std::uint8_t* d = slots + i * slotSize;
        // The terminator byte ends the list early, so slotCount is only an upper bound on the
        // fields read.
        if (d[0] == kHeaderTerminator) break;
        TFieldDesc f;
        std::size_t len = 0;
        while (len < 11 && d[len] != 0) ++len;
        // A name runs to its first zero byte or 11 bytes, whichever comes first, and is stored
        // upper-cased.
        f.name = UpperCase(std::string(reinterpret_cast<const char*>(d), len));
        char type = char(d[typeAt]);
        // B, G and P fields are handled as memo fields from here on, so the rest of the engine
        // only sees the six letters validType accepts.
        if (type == 'B' || type == 'G' || type == 'P') type = 'M';
        if (!validType(type)) {
            // An unprintable letter is shown as "?" so that the message stays readable text.
            const char shown = (d[typeAt] >= 32 && d[typeAt] < 127) ? char(d[typeAt]) : '?';
            ReportError(211, "Field: " + f.name + " [" + std::string(1, shown) + "] in " + fileName +
                                 " is not a valid field type");
            return false;
        }
        f.type = type;
        f.length = d[lengthAt];
        // Only numeric types keep a decimals count; for the others the descriptor byte is ignored
        // and 0 stored.
        f.decimals = (type == 'N' || type == 'F') ? d[decimalsAt] : 0;
        f.offset = std::uint16_t(offset);
        offset += f.length;
        area.fields.push_back(std::move(f));
    }
    // A descriptor area that starts with the terminator yields no fields, which is reported as a
    // read error (222) rather than opened as an empty table.
    if (area.fields.empty()) {
        ReportError(222, "Error reading " + fileName + " [Use/OpenDbf]");
        return false;
    }
    // A header whose record length cannot hold its fields would make every field read run past
    // the record: such a file is refused rather than read out of bounds.
    if (offset > area.recordLength || offset > 0xFFFF) {
        ReportError(210, baseName(fileName) +
                             " is not a dBASE database. (Record length does not match the fields) [Use/OpenDbf]");
        return false;
    }
    return true;
}

// Today's date into header bytes (year - 1900, month, day).
void stampDate(std::uint8_t* year, std::uint8_t* month, std::uint8_t* day) {
    // The year goes into one byte as its offset from 1900, month and day as plain numbers.
    auto ymd = TodayYmd();
    *year = std::uint8_t(int(ymd.year()) - 1900);
    *month = std::uint8_t(unsigned(ymd.month()));
    *day = std::uint8_t(unsigned(ymd.day()));
}

}  // namespace

// The header keeps the count in bytes 4-7, the header length in 8-9 and the record length in
// 10-11, all little-endian.
std::uint32_t TDbfHeader::recordCount() const { return get32(&bytes[4]); }
std::uint16_t TDbfHeader::headerLength() const { return get16(&bytes[8]); }
std::uint16_t TDbfHeader::recordLength() const { return get16(&bytes[10]); }

// An extension counts only if its dot comes after the last slash: "data/x" and "a.b/c" both get
// ".DBF" appended, while "x.dbf" is returned as is.
std::string WithDefaultExtension(std::string name, std::string_view extension) {
    auto slash = name.find_last_of('/');
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        name += '.';
        name += extension;
    }
    return name;
}

// When the path cannot be made absolute the name is returned unchanged rather than failing;
// otherwise "." and ".." parts are folded out.
std::string FullPath(const std::string& name) {
    std::error_code ec;
    auto full = std::filesystem::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

// Integer division drops the trailing end-of-file byte and any partial record: header 97, record
// length 20 and a 158-byte file give (158 - 97) / 20 = 3. A zero record length, a failed size
// query or a file no longer than its header gives 0, and counts past 32 bits are clamped.
std::uint32_t RecordCountFromSize(const TWorkArea& area) {
    std::uint64_t size = 0;
    if (area.recordLength == 0 || area.file.size(&size) != 0 || size <= area.headerLength) return 0;
    std::uint64_t count = (size - area.headerLength) / area.recordLength;
    return count > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(count);
}

bool OpenDbf(TWorkArea& area, const std::string& fileName, OpenMode mode) {
    area.fileName = fileName;
    area.openMode = mode;
    if (int code = area.file.open(fileName, mode); code != 0) {
        ReportError(code, "Failure to open " + fileName + " [USE/OpenDbf]");
        return false;
    }
    // Undoes a partial open by closing the file and emptying fields and buffer so the area is not
    // left half filled; it returns false so a caller can write return fail().
    auto fail = [&] {
        area.file.close();
        area.fields.clear();
        area.raw.clear();
        area.writeState = WriteState::Closed;
        return false;
    };

    std::size_t got = 0;
    auto& h = area.header.bytes;
    // The first 32 bytes are kept in the header object and written back by FlushDbf, so a short
    // read means the file cannot be a table.
    int io = area.file.readAt(0, h.data(), 32, &got);
    if (io != 0 || got < 32) {
        fail();
        ReportError(210, fileName + " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]");
        return false;
    }
    std::uint8_t version = h[0];
    if (!acceptedVersion(version)) {
        fail();
        ReportError(210, fileName + " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]");
        return false;
    }

    // dBase II layout: 16-byte descriptors start at byte 8, the count is 16 bits in bytes 1-2 and
    // the record length is in bytes 6-7.
    if (version == 0x02) {
        std::uint64_t size = 0;
        area.file.size(&size);
        // The file must hold the whole fixed header of 521 bytes before the 512 bytes of
        // descriptor slots are read.
        if (size <= 520) {
            fail();
            ReportError(210, fileName + " is not a dBASE database.(Header is less than 521 bytes) [Use/OpenDBF]");
            return false;
        }
        std::uint8_t slots[512];
        area.file.readAt(8, slots, sizeof slots, &got);
        std::size_t count = 0;
        while (count < 32 && slots[count * 16] != kHeaderTerminator) ++count;
        // Up to 32 slots are scanned for the terminator; when none of them starts with it, the
        // field count is out of range and the file is refused.
        if (count == 32) {
            fail();
            ReportError(210, baseName(fileName) +
                                 " is not a dBASE database.(Number of fields is out of range) [Use/OpenDbf]");
            return false;
        }
        area.dbase2 = true;
        area.headerLength = kDbase2HeaderLength;
        area.recordLength = get16(&h[6]);
        area.recordCount = get16(&h[1]);
        area.hasMemo = false;
        // In these 16-byte slots, type, length and decimals sit at bytes 11, 12 and 15.
        if (!readDescriptors(area, fileName, slots, count, 16, 11, 12, 15)) return fail();
    } else {
        area.headerLength = area.header.headerLength();
        area.recordLength = area.header.recordLength();
        area.recordCount = area.header.recordCount();
        // Versions with the high bit set carry memo fields.
        area.hasMemo = (version & 0x80) != 0;
        // Version 0x04 uses 48-byte descriptor slots, the others 32. The slot count comes from the
        // header length: 97 with 32-byte slots gives (97 - 32) / 32 = 2, the odd byte being the
        // terminator.
        const std::size_t slotSize = version == 0x04 ? 48 : 32;
        const std::size_t slots = area.headerLength > 32 ? (area.headerLength - 32) / slotSize : 0;
        // A header length that leaves room for no slot, or for more than 255, is refused before
        // any buffer is sized from it.
        if (slots < 1 || slots > 255) {
            fail();
            ReportError(210, baseName(fileName) +
                                 " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
            return false;
        }
        // For version 0x04 the descriptors begin 36 bytes after the prolog, so the read starts at
        // byte 68.
        const std::uint64_t start = version == 0x04 ? 32 + 36 : 32;
        std::vector<std::uint8_t> area_bytes(std::size_t(area.headerLength) - 32, 0);
        io = area.file.readAt(start, area_bytes.data(), area_bytes.size(), &got);
        // Version 0x04 descriptors start 36 bytes later, so their read may run past the
        // descriptor area; only whole slots that were read count there.
        std::size_t usable = version == 0x04 ? std::min(slots, got / slotSize) : slots;
        // Other versions need the whole descriptor area. A read error, or no usable slot, is
        // reported with code 100 when the read call itself succeeded.
        if (io != 0 || (version != 0x04 && got < area_bytes.size()) || usable == 0) {
            fail();
            ReportError(io != 0 ? io : 100, "Error reading " + fileName + " [Use/OpenDbf]");
            return false;
        }
        // Within a slot, 48-byte slots hold type, length and decimals at bytes 32-34; 32-byte
        // slots hold them at 11, 16 and 17.
        std::size_t typeAt = version == 0x04 ? 32 : 11;
        std::size_t lengthAt = version == 0x04 ? 33 : 16;
        std::size_t decimalsAt = version == 0x04 ? 34 : 17;
        if (!readDescriptors(area, fileName, area_bytes.data(), usable, slotSize, typeAt, lengthAt, decimalsAt))
            return fail();
    }

    // With AutoFixRecCount the header count is replaced by the one the file size gives, so the
    // count follows the bytes actually in the file.
    if (Settings.AutoFixRecCount) area.recordCount = RecordCountFromSize(area);
    // The raw buffer is one record long and filled with spaces before any record is read.
    area.raw.assign(area.recordLength, ' ');
    // An empty table opens at record 0 with both end and beginning flags set; otherwise it opens
    // at record 1, whose bytes are not read yet.
    if (area.recordCount < 1) {
        area.recNo = 0;
        area.atEnd = area.atBeginning = true;
    } else {
        area.recNo = 1;
        area.atEnd = area.atBeginning = false;
    }
    area.writeState = WriteState::Clean;
    return true;
}

bool CreateDbf(const std::string& fileName, const std::vector<TFieldDef>& defs) {
    // The extension is added before expansion, so "data/x" becomes the full path of data/x.DBF.
    const std::string full = FullPath(WithDefaultExtension(fileName, "DBF"));
    const std::size_t n = defs.size();
    if (n < 1 || n > std::size_t(kMaxFields)) {
        ReportError(211, "Invalid dBASE field definition [CreateDBF]");
        return false;
    }
    // Layout: 32-byte prolog, one 32-byte descriptor per field, the terminator, then one
    // end-of-file byte for the empty table. Two fields give header length 97, the terminator at 96
    // and the end mark at 97, 98 bytes in all.
    std::vector<std::uint8_t> header(32 * n + 33 + 1, 0);
    const std::uint16_t headerLength = std::uint16_t(32 * n + 33);
    put16(&header[8], headerLength);
    header[32 + 32 * n] = kHeaderTerminator;
    // Record length begins at 1 for the deletion flag byte that precedes the fields.
    std::uint32_t recordLength = 1;
    bool memo = false;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name = defs[i].name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // Trailing spaces go first, then the name is cut to 10 characters and its leading spaces
        // are dropped; a name of only spaces ends empty and is refused.
        if (name.size() > 10) name.resize(10);
        name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size()
                                                                         : name.find_first_not_of(' '));
        name = UpperCase(name);
        if (name.empty()) {
            ReportError(220, "Empty field name [CreateDbf(" + full + ")]");
            return false;
        }
        // The type letter is upper-cased, so 'n' is accepted as N.
        char type = char(std::toupper(static_cast<unsigned char>(defs[i].type)));
        int length = defs[i].length;
        int decimals = (type == 'N' || type == 'F') ? defs[i].decimals : 0;
        // Date, logical and memo fields get fixed lengths of 8, 1 and 10, whatever length was
        // given.
        if (type == 'D') length = 8;
        if (type == 'L') length = 1;
        if (type == 'M') length = 10;
        // Lengths and decimals must fit their single descriptor bytes.
        if (!validType(type) || length <= 0 || length > 255 || decimals < 0 || decimals > 255) {
            ReportError(211, "Invalid dBASE field definition [CreateDBF]");
            return false;
        }
        memo = memo || type == 'M';
        // Descriptor i sits after the prolog; the name needs no written zero because the header
        // vector starts zero-filled.
        std::uint8_t* d = &header[32 + 32 * i];
        std::memcpy(d, name.data(), name.size());
        d[11] = std::uint8_t(type);
        d[16] = std::uint8_t(length);
        d[17] = std::uint8_t(decimals);
        recordLength += std::uint32_t(length);
    }
    // The summed record length must fit the 16-bit field at bytes 10-11.
    if (recordLength > 0xFFFF) {
        ReportError(211, "Invalid dBASE field definition [CreateDBF]");
        return false;
    }
    // Only tables with memo fields take the configured memo version; plain tables always get 0x03.
    const std::uint8_t version = memo ? Settings.DefaultMemoVersion : 0x03;
    header[0] = version;
    put16(&header[10], std::uint16_t(recordLength));
    // The new table is closed at once with no records: today's date, count 0, end-of-file byte.
    stampDate(&header[1], &header[2], &header[3]);
    header[headerLength] = kEndOfFile;

    OsFile file;
    int code = file.create(full);
    if (code == 0) code = file.writeAt(0, header.data(), header.size());
    file.close();
    if (code != 0) {
        ReportError(code, "Error writing " + full + ". [CreateDbf]");
        return false;
    }
    if (memo) {
        auto dot = full.find_last_of('.');
        // The memo file replaces the table's extension: FPT for versions 0xF5 and 0x30, DBT
        // otherwise.
        std::string memoName = full.substr(0, dot) + ((version == 0xF5 || version == 0x30) ? ".FPT" : ".DBT");
        MemoLayer* layer = InstalledMemoLayer();
        if (!layer) {
            // A table with memo fields but no memo file could not be opened by anyone.
            ReportError(1019, "Cannot create memo file " + memoName + " [CreateDbf()]");
            return false;
        }
        if (layer->CreateMemoFile(memoName, version, Settings.MemoBlockSize, "CreateDbf()") != 0) return false;
    }
    return true;
}

namespace {

// Size of the read window; only records up to a quarter of it long are read in batches.
constexpr std::size_t kReadWindowBytes = 64 * 1024;

// Reads record n's file bytes into the raw buffer, from the read window when it holds them.
int readRecordBytes(TWorkArea& area, std::uint32_t n) {
    // The window is used only while no other program can write, meaning exclusive use or a file
    // lock. Otherwise it is dropped, so a later locked read cannot return bytes from before the
    // lock.
    const bool cacheable = area.exclusive || area.lockState == LockState::File;
    if (!cacheable) area.dropReadWindow();
    const std::size_t length = area.recordLength;
    // A hit copies the record out of the window with no file access.
    if (cacheable && n >= area.windowFirst && n - area.windowFirst < area.windowCount) {
        std::memcpy(area.raw.data(), area.readWindow.data() + std::size_t(n - area.windowFirst) * length, length);
        return 0;
    }
    std::size_t got = 0;
    // A window is filled only for the record right after the last one read, that is, during
    // sequential reading. With record length 100 it takes 65536 / 100 = 655 records, fewer near
    // the end of the count.
    if (cacheable && n == area.lastRead + 1 && length <= kReadWindowBytes / 4) {
        std::size_t records = std::min<std::size_t>(kReadWindowBytes / length, area.recordCount - n + 1);
        area.readWindow.resize(records * length);
        // The count is cleared before the read, so a failed read leaves no window that claims to
        // hold records.
        area.windowCount = 0;
        int code = area.file.readAt(recordOffset(area, n), area.readWindow.data(), records * length, &got);
        if (code != 0) return code;
        area.windowFirst = n;
        // A short read near the end of the file keeps only whole records; none at all is reported
        // as 213.
        area.windowCount = std::uint32_t(got / length);
        if (area.windowCount == 0) return 213;
        std::memcpy(area.raw.data(), area.readWindow.data(), length);
        return 0;
    }
    // Random or uncached access reads just this record; fewer bytes than a record length is error
    // 213.
    int code = area.file.readAt(recordOffset(area, n), area.raw.data(), length, &got);
    if (code == 0 && got < length) code = 213;
    return code;
}

// Keeps the read window equal to the file after this program wrote bytes of record n.
void noteWritten(TWorkArea& area, std::uint32_t n, std::size_t bytes) {
    // Only records inside the window are patched, and only the bytes written: 1 for a deletion
    // flag, a full record otherwise.
    if (n >= area.windowFirst && n - area.windowFirst < area.windowCount)
        std::memcpy(area.readWindow.data() + std::size_t(n - area.windowFirst) * area.recordLength, area.raw.data(),
                    bytes);
}

}  // namespace

bool GetDbfRecord(TWorkArea& area, std::uint32_t n) {
    if (area.isVirtual) {
        // Virtual tables are handed to the installed layer, and the result is taken from
        // EngineStatus.
        InstalledVirtualFileLayer()->Forward(area, VirtualOp::Go, n);
        return EngineStatus == 0;
    }
    // Numbers run from 1 to the count; 0 or a number past the count is code 212, and the position
    // stays.
    if (n < 1 || n > area.recordCount) {
        ReportError(212, "Invalid record number = " + std::to_string(n) + " (" + area.fileName + ")  [GetDbfRecord]");
        return false;
    }
    area.atEnd = area.atBeginning = false;
    if (int code = readRecordBytes(area, n); code != 0) {
        // After a failed read the window is dropped, so no partial batch is used later.
        area.dropReadWindow();
        ReportError(code, "File:  " + area.fileName + "  [GetDbfRecord]");
        return false;
    }
    // lastRead is what lets the next sequential read fill a window.
    area.lastRead = n;
    area.recNo = n;
    // Byte 0, the deletion flag, is left out of code-page translation; only field bytes are
    // converted.
    if (area.oemTranslation) OemToAnsiBuffer(area.raw.data() + 1, area.raw.size() - 1);
    return true;
}

int ReadDbfRecords(TWorkArea& area, std::uint32_t first, std::uint32_t count, std::uint8_t* out) {
    const std::size_t bytes = std::size_t(count) * area.recordLength;
    std::size_t got = 0;
    int code = area.file.readAt(recordOffset(area, first), out, bytes, &got);
    return code == 0 && got < bytes ? 213 : code;
}

bool PutDbfRecord(TWorkArea& area, std::uint32_t n) {
    if (area.isVirtual) {
        InstalledVirtualFileLayer()->Forward(area, VirtualOp::Write, n);
        return EngineStatus == 0;
    }
    const bool append = n > area.recordCount;
    // Any number past the count appends at count + 1: with 5 records, n = 9 writes record 6.
    if (append) n = area.recordCount + 1;
    // The buffer is converted to OEM only for the write and converted back afterwards, so the
    // caller keeps its ANSI text whether or not the write succeeds.
    if (area.oemTranslation) AnsiToOemBuffer(area.raw.data() + 1, area.raw.size() - 1);
    int code = area.file.writeAt(recordOffset(area, n), area.raw.data(), area.recordLength);
    // The window is updated only after a successful write, so it keeps matching the file.
    if (code == 0) noteWritten(area, n, area.recordLength);
    if (area.oemTranslation) OemToAnsiBuffer(area.raw.data() + 1, area.raw.size() - 1);
    if (code != 0) {
        ReportError(code, "File:  " + area.fileName + " [Replace/Append/PutDbfRecord]");
        return false;
    }
    if (append) {
        area.recordCount = n;
        // Appended is never downgraded to Modified, so the flush still writes the end mark after
        // an append followed by edits.
        area.writeState = WriteState::Appended;
    } else if (area.writeState != WriteState::Appended) {
        area.writeState = WriteState::Modified;
    }
    area.recNo = n;
    // With FlushEveryWrite an append rewrites the header and end mark at once; an edit only
    // flushes the file buffers, since the count is unchanged.
    if (Settings.FlushEveryWrite) {
        if (append)
            return FlushDbf(area, true);
        else if (int c = area.file.flush(); c != 0) {
            ReportError(c, "Unable to flush file [FlushFile]");
            return false;
        }
    }
    return true;
}

bool PutDeletionFlag(TWorkArea& area, std::uint32_t n, std::string_view operation) {
    // Only byte 0 of the raw buffer is written, with no code-page conversion; count and position
    // are not changed.
    int code = area.file.writeAt(recordOffset(area, n), area.raw.data(), 1);
    if (code == 0) noteWritten(area, n, 1);
    if (code != 0) {
        ReportError(code, "File:  " + area.fileName + " [" + std::string(operation) + "]");
        return false;
    }
    if (area.writeState != WriteState::Appended) area.writeState = WriteState::Modified;
    return true;
}

namespace {

// How long a flush waits for another program's append to finish before it gives up the end mark.
constexpr std::uint64_t kFlushLockWaitMs = 3000;

// In shared use another program may append at any moment: the header's count and the end mark
// are only true while nobody can append, so they are written under the append lock (or the file
// lock this area already holds), from a count read under it.
class CountLock {
public:
    // Counts as held without locking when sharing is off, the area is exclusive, or it already
    // holds the file or append lock; then nothing is placed and nothing is released.
    explicit CountLock(TWorkArea& area) : m_area(area) {
        const bool shared = Settings.SharingOn && !area.exclusive;
        if (!shared || area.lockState == LockState::File || area.lockState == LockState::Append) {
            m_held = true;
            return;
        }
        const std::uint64_t start = TickCount();
        for (int attempt = 0;; ++attempt) {
            // One byte at LockOffsetBase + 1 is locked; retries sleep 200 microseconds for the
            // first 50 attempts, then 2 ms, until 3000 ms have passed.
            if (area.file.lock(Settings.LockOffsetBase + 1, 1) == 0) {
                m_held = m_placed = true;
                return;
            }
            // On timeout m_held stays false and the flush goes on without the lock.
            if (TickCount() - start > kFlushLockWaitMs) return;
            std::this_thread::sleep_for(std::chrono::microseconds(attempt < 50 ? 200 : 2000));
        }
    }
    ~CountLock() {
        // Only a lock this object placed is released; one the area held beforehand stays.
        if (m_placed) m_area.file.unlock(Settings.LockOffsetBase + 1, 1);
    }
    // Nobody else can append while this lives.
    bool held() const { return m_held; }

private:
    TWorkArea& m_area;
    bool m_held = false;
    bool m_placed = false;
};

}  // namespace

bool FlushDbf(TWorkArea& area, bool flushBuffers) {
    // Virtual or closed tables have no header to write here.
    if (area.isVirtual || !area.file.isOpen()) return true;
    if (area.writeState == WriteState::Modified || area.writeState == WriteState::Appended) {
        CountLock lock(area);
        // The file may hold records this program has not seen; the header never counts fewer.
        if (!area.exclusive) area.recordCount = std::max(area.recordCount, RecordCountFromSize(area));
        auto& h = area.header.bytes;
        int code = 0;
        if (area.dbase2) {
            // dBase II keeps the date as month, day and year in bytes 3-5 and a 16-bit count in
            // bytes 1-2, clamped at 0xFFFF; only the first 8 bytes are rewritten.
            stampDate(&h[5], &h[3], &h[4]);
            put16(&h[1], std::uint16_t(std::min<std::uint32_t>(area.recordCount, 0xFFFF)));
            code = area.file.writeAt(0, h.data(), 8);
        } else {
            // Later versions take year, month and day in bytes 1-3 and the 32-bit count in bytes
            // 4-7.
            stampDate(&h[1], &h[2], &h[3]);
            put32(&h[4], area.recordCount);
            code = area.file.writeAt(0, h.data(), 32);
        }
        // Without the lock the end mark could land on a record another program is appending; it
        // is left to that program, which writes its own when it flushes.
        if (code == 0 && area.writeState == WriteState::Appended && lock.held()) {
            const std::uint8_t eof = kEndOfFile;
            // The end mark goes right after the last record: header 97, length 20 and 3 records
            // put it at byte 157.
            std::uint64_t at = std::uint64_t(area.headerLength) + std::uint64_t(area.recordCount) * area.recordLength;
            code = area.file.writeAt(at, &eof, 1);
        }
        if (code != 0) {
            ReportError(code, "File:  " + area.fileName + " [CloseDbf(" + area.fileName + ")]");
            return false;
        }
        // On any earlier failure the state stays Modified or Appended, so a later flush tries
        // again.
        area.writeState = WriteState::Clean;
        if (flushBuffers) {
            if (int c = area.file.flush(); c != 0) {
                ReportError(c, "Unable to flush file [FlushFile]");
                return false;
            }
        }
    }
    return true;
}

void CloseDbf(TWorkArea& area) {
    if (area.isVirtual) {
        if (auto* layer = InstalledVirtualFileLayer()) layer->Forward(area, VirtualOp::Close, 0);
    } else {
        // The header is brought up to date before the close, without an explicit buffer flush.
        FlushDbf(area, false);
        area.file.close();
    }
    // Virtual and file tables both end Closed with their buffer and fields emptied.
    area.writeState = WriteState::Closed;
    area.raw.clear();
    area.fields.clear();
}

bool PackDbfFile(TWorkArea& area) {
    // The table is held exclusively here, so records move in large blocks: a chunk is read,
    // its survivors are gathered in order and written at the next free slot. The bytes move
    // untouched (no code-page round trip); records before the first deleted one stay put.
    constexpr std::size_t kChunkBytes = 1 << 20;
    const std::size_t length = area.recordLength;
    const std::uint32_t count = area.recordCount;
    // A chunk holds at least one record even when a record is longer than 1 MiB.
    const std::size_t perChunk = std::max<std::size_t>(1, kChunkBytes / length);
    std::vector<std::uint8_t> chunk(perChunk * length);
    std::vector<std::uint8_t> survivors;
    survivors.reserve(chunk.size());
    // The window would hold pre-pack bytes, so it is dropped first.
    area.dropReadWindow();

    std::uint32_t kept = 0;
    bool moving = false;  // a deleted record was met: survivors from here on move down
    // With five records and record 3 deleted, records 1 and 2 stay and kept = 2; record 3 sets
    // moving; 4 and 5 are written at slot 3 and kept becomes 4. Writes land no later than the
    // chunk just read, so no unread record is overwritten.
    for (std::uint32_t first = 1; first <= count;) {
        const std::size_t records = std::min<std::size_t>(perChunk, count - first + 1);
        std::size_t got = 0;
        int code = area.file.readAt(recordOffset(area, first), chunk.data(), records * length, &got);
        if (code == 0 && got < records * length) code = 213;
        if (code != 0) {
            ReportError(code, "File:  " + area.fileName + "  [GetDbfRecord]");
            return false;
        }
        survivors.clear();
        for (std::size_t i = 0; i < records; ++i) {
            const std::uint8_t* record = chunk.data() + i * length;
            if (record[0] == kRecordDeleted) {
                moving = true;
                continue;
            }
            if (moving)
                survivors.insert(survivors.end(), record, record + length);
            else
                ++kept;  // still in place
        }
        if (!survivors.empty()) {
            code = area.file.writeAt(recordOffset(area, kept + 1), survivors.data(), survivors.size());
            if (code != 0) {
                ReportError(code, "File:  " + area.fileName + " [Replace/Append/PutDbfRecord]");
                return false;
            }
            kept += std::uint32_t(survivors.size() / length);
        }
        first += std::uint32_t(records);
    }

    // The file is cut right after the kept records and the end mark is written there.
    std::uint64_t end = std::uint64_t(area.headerLength) + std::uint64_t(length) * kept;
    const std::uint8_t eof = kEndOfFile;
    int code = area.file.truncate(end);
    if (code == 0) code = area.file.writeAt(end, &eof, 1);
    if (code != 0) {
        ReportError(code, "Error packing " + area.fileName);
        return false;
    }
    // Setting Appended makes the flush rewrite the header count along with the end mark.
    area.writeState = WriteState::Appended;
    area.recordCount = kept;
    if (!FlushDbf(area, true)) return false;
    // An emptied table is left blank at record 0, as OpenDbf leaves an empty one.
    if (kept == 0) {
        std::fill(area.raw.begin(), area.raw.end(), std::uint8_t(' '));
        area.recNo = 0;
        area.atEnd = area.atBeginning = true;
        return true;
    }
    // The area ends on record 1, read fresh from the packed file.
    return GetDbfRecord(area, 1);
}

bool ZapDbfFile(TWorkArea& area) {
    area.dropReadWindow();
    const std::uint8_t eof = kEndOfFile;
    // Truncating to the header removes every record and any old end mark; a new mark is written
    // where the records began.
    int code = area.file.truncate(area.headerLength);
    if (code == 0) code = area.file.writeAt(area.headerLength, &eof, 1);
    if (code != 0) {
        ReportError(code, "Error zapping " + area.fileName);
        return false;
    }
    // As in a pack, Appended makes the flush write count 0 and the end mark.
    area.writeState = WriteState::Appended;
    area.recordCount = 0;
    if (!FlushDbf(area, true)) return false;
    std::fill(area.raw.begin(), area.raw.end(), std::uint8_t(' '));
    area.recNo = 0;
    area.atEnd = area.atBeginning = true;
    return true;
}

}  // namespace zelko::engine
