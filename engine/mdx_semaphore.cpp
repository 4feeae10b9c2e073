#include "mdx_semaphore.h"

#include <sys/vfs.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <chrono>
#include <thread>

#include "errors.h"
#include "os_misc.h"
#include "settings.h"
#include "workarea.h"

namespace zelko::engine::mdx {

namespace {

constexpr int kDefaultLockAttempts = 1000;
// A writer waits this long for readers to finish: 1820 ticks of 1/18.2 second.
constexpr std::uint64_t kDefaultWriterWaitMs = 100000;
int g_lockAttempts = kDefaultLockAttempts;
std::uint64_t g_writerWaitMs = kDefaultWriterWaitMs;
constexpr int kWriterWaitSeconds = 1820 / 18;
constexpr std::uint64_t kSemaphoreRange = 1;  // bytes 1-4 of the file
constexpr std::uint64_t kSemaphoreLength = 4;
constexpr std::uint8_t kMaxReaders = 127;
// Slot locks lie far beyond the file's bytes, so that they never cover the record.
constexpr std::uint64_t kSlotLockBase = 0x10000;
constexpr std::uint8_t kSlotIn = 1, kSlotReading = 2, kSlotWriting = 4;
// A waiting writer looks for programs that are gone at most this often.
constexpr std::uint64_t kRecountEveryMs = 50;
// How often a login starts over when the file vanishes under it or is held by an eraser.
constexpr int kOpenAttempts = 200;

std::string g_semaphoreDirectory;

// The pause after the n-th failed attempt: short at first, then 10 ms, so that 1000 attempts
// take about ten seconds.
void pause(int attempt) {
    if (attempt < 20)
        std::this_thread::yield();
    else if (attempt < 100)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Failures of a bracket's opening half only raise once the count is undone, so that a caller
// left by the exception owes no closing half.
bool failureRaises() { return HaltOnError() && RaiseExceptions(); }

// File systems whose page cache every program on the machine shares, so that a read without a
// lock sees every completed write (network file systems only promise that under their locks).
bool onLocalFileSystem(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0x01021994:  // tmpfs
        case 0xF2F52010:  // f2fs
        case 0x2FC12FC1:  // zfs
        case 0x794C7630:  // overlay
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string SemaphoreFileName(const std::string& tableFile) {
    std::string directory, name;
    SplitPath(tableFile, &directory, &name);
    auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    name += ".@S@";
    return JoinPath(g_semaphoreDirectory.empty() ? directory : g_semaphoreDirectory, name);
}

void SetSemaphoreDirectory(std::string directory) { g_semaphoreDirectory = std::move(directory); }

void SetSemaphoreLimitsForTesting(int lockAttempts, std::int64_t writerWaitMs) {
    g_lockAttempts = lockAttempts < 0 ? kDefaultLockAttempts : lockAttempts;
    g_writerWaitMs = writerWaitMs < 0 ? kDefaultWriterWaitMs : std::uint64_t(writerWaitMs);
}

IndexSemaphore::~IndexSemaphore() { m_file.close(); }

bool IndexSemaphore::fail(int code, const std::string& message) {
    ReportError(code, message);
    return false;
}

bool IndexSemaphore::note(int code, std::string message) {
    if (m_failCode == 0) {
        m_failCode = code;
        m_failMessage = std::move(message);
    }
    return false;
}

bool IndexSemaphore::reportNoted() {
    const int code = m_failCode;
    m_failCode = 0;
    if (code != 0) ReportError(code, std::move(m_failMessage));
    return code == 0;
}

bool IndexSemaphore::lockFile(const char* action) {
    int code = 0;
    for (int attempt = 0; attempt < g_lockAttempts; ++attempt) {
        code = m_file.lock(kSemaphoreRange, kSemaphoreLength);
        if (code == 0) return true;
        pause(attempt);
    }
    return note(1202, "10 second timeout: Cannot lock index semaphore file: " + m_path + " " + action +
                          "\r\nPossible cause: Network lock limit exceeded\r\n Lock result code: " + std::to_string(code));
}

bool IndexSemaphore::unlockFile(const char* action) {
    if (int code = m_file.unlock(kSemaphoreRange, kSemaphoreLength); code != 0)
        return note(1202, "Cannot unlock index semaphore file: " + m_path + " " + action + " Reason code: " +
                              std::to_string(code));
    return true;
}

bool IndexSemaphore::readRecord(const char* action) {
    std::size_t got = 0;
    int code = m_file.readAt(0, m_record, sizeof m_record, &got);
    if (code != 0) return note(1202, "Cannot read: " + m_path + " " + action);
    // A file just created (or written before slots existed) is shorter: the rest is zero.
    std::fill(m_record + got, m_record + sizeof m_record, std::uint8_t(0));
    return true;
}

bool IndexSemaphore::writeRecord(const char* action) {
    if (m_file.writeAt(0, m_record, sizeof m_record) != 0) return note(1202, "Cannot write to: " + m_path + " " + action);
    return true;
}

void IndexSemaphore::setOwn(std::uint8_t bits, bool on) {
    if (m_slot < 0) return;
    std::uint8_t& state = m_record[kSemaphoreSlotsAt + std::size_t(m_slot)];
    state = on ? std::uint8_t(state | bits) : std::uint8_t(state & ~bits);
}

void IndexSemaphore::recount() {
    // Without a slot of its own this program cannot be counted from the slots; it keeps the
    // plain counts then (only past 255 logins).
    if (m_slot < 0) return;
    int logins = 0, readers = 0;
    for (int k = 0; k < kSemaphoreSlots; ++k) {
        std::uint8_t& state = m_record[kSemaphoreSlotsAt + std::size_t(k)];
        if (state == 0) continue;
        if (k != m_slot) {
            bool held = true;
            if (m_file.probeLock(kSlotLockBase + std::uint64_t(k), 1, &held) == 0 && !held) {
                state = 0;  // its program is gone
                continue;
            }
        }
        if (state & kSlotIn) ++logins;
        if (state & kSlotReading) ++readers;
        if (state & kSlotWriting) ++readers;
    }
    m_record[0] = std::uint8_t(std::min(logins, 255));
    m_record[1] = std::uint8_t(std::min<int>(readers, kMaxReaders));
}

bool IndexSemaphore::claimSlot() {
    for (int k = 0; k < kSemaphoreSlots; ++k) {
        if (m_file.lock(kSlotLockBase + std::uint64_t(k), 1) != 0) continue;
        m_slot = k;
        m_record[kSemaphoreSlotsAt + std::size_t(k)] = 0;  // whatever was there belonged to nobody
        return true;
    }
    return false;
}

bool IndexSemaphore::openFile(const char* action) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // Another program may erase the file between our look and our open, or hold it alone
        // for a moment while it erases it: start over until it is ours and still the named one.
        const int code = m_file.openOrCreate(m_path);
        if (code == 0 && m_file.samePathAndFile()) return true;
        m_file.close();
        if (code != 0 && code != 2 && code != 32) break;
        pause(attempt);
    }
    return note(1202, "Cannot open/create: " + m_path + " " + action);
}

bool EraseSemaphoreIfUnused(const std::string& path) {
    if (!IsFile(path)) return true;
    if (!Settings.SharingOn) return EraseFile(path) == 0;
    // Held alone while it is erased, so that nobody opens it in between; and erased only while the
    // name is still this file, which a program that found it gone may have made anew.
    OsFile probe;
    if (probe.open(path, OpenMode::Exclusive()) != 0) return !IsFile(path);
    if (!probe.samePathAndFile()) return false;
    return EraseFile(path) == 0;
}

bool IndexSemaphore::noteChange(bool* changed) {
    std::uint16_t counter = changeCounter();
    *changed = counter != m_counterSeen;
    m_counterSeen = counter;
    return true;
}

namespace {

// A table opened read-only cannot hold the index lock byte here (a lock that keeps others out
// needs write access); such a program logs in and out without it.
bool holdsLockByte(const TWorkArea& table) {
    return !(table.openMode.access == OpenMode::Access::ReadOnly && table.openMode.share != OpenMode::Share::DenyAll);
}

bool lockByte(TWorkArea& table) {
    if (!holdsLockByte(table)) return true;
    for (int attempt = 0; attempt < g_lockAttempts; ++attempt) {
        if (table.file.lock(Settings.LockOffsetBase, 1) == 0) return true;
        pause(attempt);
    }
    return false;
}

int unlockByte(TWorkArea& table) { return holdsLockByte(table) ? table.file.unlock(Settings.LockOffsetBase, 1) : 0; }

}  // namespace

bool IndexSemaphore::login(TWorkArea& table, int areaNo) {
    const char* action = "LOGIN";
    if (areaNo > 34)
        return fail(254, "Work area [" + std::to_string(areaNo) + " ] out of range. [HandleSemafore]");
    m_path = SemaphoreFileName(table.fileName);
    m_areaNo = areaNo;
    if (!lockByte(table))
        return fail(1202, "Cannot lock database for: " + table.fileName + " Action=" + action + " [Database Semaphore]");
    m_failCode = 0;

    bool ok = openFile(action);
    m_local = ok && onLocalFileSystem(m_file.fd());
    if (ok) {
        ok = lockFile(action);
        if (ok) {
            ok = readRecord(action);
            if (ok) {
                claimSlot();
                setOwn(kSlotIn, true);
                if (m_slot >= 0)
                    recount();
                else if (m_record[0] < 255)
                    ++m_record[0];
                ok = writeRecord(action);
                if (ok) m_counterSeen = changeCounter();
            }
            ok = unlockFile(action) && ok;
        }
    }
    if (!ok) {
        m_file.close();
        m_slot = -1;
    }
    if (int c = unlockByte(table); c != 0)
        note(c, "Error attempting to UNLOCK file " + table.fileName + " in Workarea " + std::to_string(areaNo));
    return reportNoted() && m_file.isOpen();
}

bool IndexSemaphore::logout(TWorkArea& table) {
    const char* action = "LOGOUT";
    if (!m_file.isOpen()) return true;
    const bool byteLocked = lockByte(table);
    bool last = false;
    bool ok = byteLocked;
    m_failCode = 0;
    if (!byteLocked) {
        note(1202, "Cannot lock database for: " + table.fileName + " Action=" + action + " [Database Semaphore]");
    } else if (m_osLocked || lockFile(action)) {
        if (readRecord(action)) {
            if (m_slot >= 0) {
                setOwn(kSlotIn | kSlotReading | kSlotWriting, false);
                recount();
            } else {
                if (m_reader && m_record[1] > 0) --m_record[1];
                if (m_osLocked) m_record[1] = 0;  // a writer that never let go
                if (m_record[0] > 0) --m_record[0];
            }
            last = m_record[0] == 0;
            ok = writeRecord(action);
        }
        unlockFile(action);
    }
    m_file.close();
    m_slot = -1;
    m_osLocked = m_reader = false;
    m_readNest = m_writeNest = 0;
    if (last) EraseSemaphoreIfUnused(m_path);
    if (byteLocked) {
        if (int c = unlockByte(table); c != 0)
            note(c, "Error attempting to UNLOCK file " + table.fileName + " in Workarea " + std::to_string(m_areaNo));
    }
    return reportNoted() && ok;
}

bool IndexSemaphore::incRead(bool* changed) {
    *changed = false;
    const char* action = "INCREAD";
    if (m_readNest++ > 0 || m_writeNest > 0 || !m_file.isOpen()) return true;
    m_failCode = 0;
    bool ok = lockFile(action);
    if (ok) {
        ok = readRecord(action);
        if (ok) {
            if (m_record[1] < kMaxReaders) ++m_record[1];
            setOwn(kSlotReading, true);
            ok = writeRecord(action);
        }
        ok = unlockFile(action) && ok;
    }
    if (!ok) {
        // A caller left by the exception owes no closing half.
        if (failureRaises()) --m_readNest;
        return reportNoted();
    }
    m_reader = true;
    return noteChange(changed);
}

bool IndexSemaphore::decRead() {
    const char* action = "DECREAD";
    if (m_readNest <= 0) {
        m_readNest = 0;
        return fail(254, "Unbalanced IncRead/DecRead for semaphore file: " + m_path);
    }
    if (--m_readNest > 0 || !m_reader || !m_file.isOpen()) return true;
    m_reader = false;
    m_failCode = 0;
    if (lockFile(action)) {
        if (readRecord(action)) {
            if (m_record[1] > 0) --m_record[1];
            setOwn(kSlotReading, false);
            writeRecord(action);
        }
        unlockFile(action);
    }
    return reportNoted();
}

bool IndexSemaphore::lock(bool* changed) {
    bool refused = false;
    return lockUntil(changed, g_writerWaitMs, false, &refused);
}

bool IndexSemaphore::tryLock(bool* changed, std::uint64_t waitMs, bool* refused) {
    return lockUntil(changed, waitMs, true, refused);
}

bool IndexSemaphore::idleSinceSeen() {
    if (!quickReadsAllowed()) return false;
    std::uint8_t now[kSemaphoreFileBytes] = {};
    std::size_t got = 0;
    if (m_file.readAt(0, now, sizeof now, &got) != 0 || got < 4) return false;
    if (std::uint16_t(now[2] | (now[3] << 8)) != m_counterSeen) return false;
    // A writer marks its slot, and counts itself a reader; a program without a slot can only be
    // told by the count, so a count above the marked readers may be a writer.
    int reading = 0;
    std::size_t k = kSemaphoreSlotsAt;
    for (; k + 8 <= got; k += 8) {
        std::uint64_t slots;
        std::memcpy(&slots, now + k, 8);
        if (slots & (0x0101010101010101ull * kSlotWriting)) return false;
        reading += std::popcount(slots & (0x0101010101010101ull * kSlotReading));
    }
    for (; k < got; ++k) {
        if (now[k] & kSlotWriting) return false;
        if (now[k] & kSlotReading) ++reading;
    }
    return now[1] <= reading;
}

bool IndexSemaphore::lockUntil(bool* changed, std::uint64_t waitMs, bool quiet, bool* refused) {
    *changed = false;
    *refused = false;
    const char* action = "LOCKSEMAPHORE";
    if (m_writeNest++ > 0 || !m_file.isOpen()) return true;
    m_failCode = 0;
    const std::uint64_t start = TickCount();
    std::uint64_t lastRecount = 0;
    bool recounted = false;
    for (int attempt = 0;; ++attempt) {
        if (TickCount() - start > waitMs) {
            if (quiet) {
                --m_writeNest;
                *refused = true;
                return false;
            }
            if (failureRaises()) --m_writeNest;
            return fail(1202, std::to_string(kWriterWaitSeconds) + " second timeout, cannot read: " + m_path +
                                  "\r\nPossible cause: Other user's program has terminated abnormally.\r\n"
                                  "Cure: Log all users of this application off the network,\r\nthen delete " +
                                  m_path);
        }
        if (m_file.lock(kSemaphoreRange, kSemaphoreLength) != 0) {
            pause(attempt);
            continue;
        }
        if (!readRecord(action)) {
            m_file.unlock(kSemaphoreRange, kSemaphoreLength);
            if (failureRaises() || quiet) --m_writeNest;
            return reportNoted();
        }
        // Our own read registration does not keep us out.
        int others = int(m_record[1]) - (m_reader ? 1 : 0);
        if (others > 0 && m_slot >= 0 && (!recounted || TickCount() - lastRecount >= kRecountEveryMs)) {
            // A reader that is gone keeps no writer out: count the live ones again.
            recount();
            recounted = true;
            lastRecount = TickCount();
            others = int(m_record[1]) - (m_reader ? 1 : 0);
            if (others <= 0 && !writeRecord(action)) {
                m_file.unlock(kSemaphoreRange, kSemaphoreLength);
                if (failureRaises() || quiet) --m_writeNest;
                return reportNoted();
            }
        }
        if (others > 0) {
            m_file.unlock(kSemaphoreRange, kSemaphoreLength);
            pause(attempt);
            continue;
        }
        if (m_record[1] < kMaxReaders) ++m_record[1];
        setOwn(kSlotWriting, true);
        if (!writeRecord(action)) {
            m_file.unlock(kSemaphoreRange, kSemaphoreLength);
            if (failureRaises() || quiet) --m_writeNest;
            return reportNoted();
        }
        m_osLocked = true;
        return noteChange(changed);
    }
}

bool IndexSemaphore::unlock() {
    const char* action = "UNLOCKSEMAPHORE";
    if (m_writeNest <= 0) {
        m_writeNest = 0;
        return fail(254, "Unbalanced Lock/Unlock for semaphore file: " + m_path);
    }
    if (--m_writeNest > 0 || !m_osLocked) return true;
    m_failCode = 0;
    if (readRecord(action)) {
        std::uint16_t counter = std::uint16_t(changeCounter() + 1);
        m_record[2] = std::uint8_t(counter);
        m_record[3] = std::uint8_t(counter >> 8);
        m_record[1] = m_reader ? 1 : 0;
        setOwn(kSlotWriting, false);
        if (writeRecord(action)) m_counterSeen = counter;
    }
    m_osLocked = false;
    unlockFile(action);
    return reportNoted();
}

}  // namespace zelko::engine::mdx
