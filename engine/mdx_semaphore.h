// The semaphore file that lets several programs share one index: many readers or one writer.
// The file (the table's name with ".@S@") starts with one 4-byte record: programs logged in,
// active readers (also 1 while a writer holds it) and a change counter that a writer raises when
// it lets go, so that readers know to drop what they cached of the index.
//
// A program that is killed leaves its counts behind, and every writer after it would wait for a
// reader that never leaves. So each login also takes a slot: one byte at offset 16 + slot that
// says whether it is logged in, reading or writing, written together with the record, and an
// open-file-description lock on its own byte far beyond the data, held until logout. The lock
// goes with the program, however it ends; a slot whose lock is free belongs to nobody, and the
// counts are made again from the live slots at login, at logout and while a writer waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os_file.h"

namespace zelko::engine {
struct TWorkArea;
}

namespace zelko::engine::mdx {

// The semaphore file of a table: its name with extension ".@S@", in the table's folder or in
// the semaphore folder when one is set.
std::string SemaphoreFileName(const std::string& tableFile);
void SetSemaphoreDirectory(std::string directory);

// Test support: how often a lock is tried (1000) and how long a writer waits for readers
// (100 seconds); negative values restore the defaults.
void SetSemaphoreLimitsForTesting(int lockAttempts, std::int64_t writerWaitMs);

// Erases a semaphore file unless a program has it open; true when it is gone. Safe against a
// program that is just creating or opening it: that program finds it gone and makes it again.
bool EraseSemaphoreIfUnused(const std::string& path);

// Bytes of the file: the record, then one state byte per login slot.
constexpr std::size_t kSemaphoreSlotsAt = 16;
constexpr int kSemaphoreSlots = 255;
constexpr std::size_t kSemaphoreFileBytes = kSemaphoreSlotsAt + kSemaphoreSlots;

// One work area's side of the protocol. Brackets nest; only the outermost talks to the file.
// Every failure is reported (code 1202 for time-outs and file errors, 254 for unbalanced
// brackets) and answered with false.
class IndexSemaphore {
public:
    ~IndexSemaphore();

    // LOGIN: under the table's index lock byte, creates or opens the file and counts this
    // program in.
    bool login(TWorkArea& table, int areaNo);
    // LOGOUT: counts this program out; the last one out erases the file.
    bool logout(TWorkArea& table);
    bool loggedIn() const { return m_file.isOpen(); }

    // The read lock (INCREAD / DECREAD). *changed: a writer changed the index since this area
    // last looked.
    bool incRead(bool* changed);
    bool decRead();
    // The write lock (LOCKSEMAPHORE / UNLOCKSEMAPHORE): waits until no other reader is
    // registered and keeps the operating-system lock until released.
    bool lock(bool* changed);
    // As lock, but gives up quietly after waitMs: false with *refused set and nothing counted.
    bool tryLock(bool* changed, std::uint64_t waitMs, bool* refused);
    bool unlock();

    bool writing() const { return m_writeNest > 0; }

    // Reading without the read state, for a read that used only what this area cached and
    // checks afterwards: true when no program holds the write side now and none has let it go
    // since this area last looked (the change counter is still the one seen), so that nothing
    // read since then can have changed. One read of the file, nothing written or locked. Always
    // false inside a bracket (its state holds there) and for a file on a file system of another
    // machine, whose cache only the locks keep current.
    bool idleSinceSeen();
    bool quickReadsAllowed() const { return m_local && m_readNest == 0 && m_writeNest == 0 && m_file.isOpen(); }
    // Test support: the record as last read or written.
    std::uint8_t logins() const { return m_record[0]; }
    std::uint8_t readers() const { return m_record[1]; }
    std::uint16_t changeCounter() const { return std::uint16_t(m_record[2] | (m_record[3] << 8)); }
    int slot() const { return m_slot; }

private:
    // Opens (or creates) the file and makes sure it is still the one the name gives.
    bool openFile(const char* action);
    bool claimSlot();
    void setOwn(std::uint8_t bits, bool on);
    // Clears the slots of programs that are gone and counts logins and readers again.
    void recount();
    bool lockUntil(bool* changed, std::uint64_t waitMs, bool quiet, bool* refused);
    bool lockFile(const char* action);
    bool unlockFile(const char* action);
    bool readRecord(const char* action);
    bool writeRecord(const char* action);
    // Steps note their failure; the operation reports it once its counts are right again.
    bool fail(int code, const std::string& message);
    bool note(int code, std::string message);
    bool reportNoted();
    bool noteChange(bool* changed);

    OsFile m_file;
    std::string m_path;
    std::uint8_t m_record[kSemaphoreFileBytes] = {};
    int m_slot = -1;
    std::uint16_t m_counterSeen = 0;
    int m_areaNo = 0;
    int m_readNest = 0;
    int m_writeNest = 0;
    bool m_reader = false;    // registered as a reader in the file
    bool m_osLocked = false;  // holds the operating-system lock as the writer
    bool m_local = false;     // the file lies on a file system of this machine
    int m_failCode = 0;
    std::string m_failMessage;
};

}  // namespace zelko::engine::mdx
