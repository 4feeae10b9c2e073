// The operating-system seam for files: opening with sharing modes, positional reads and
// writes, size, truncation, flushing and byte-range locks with an immediate answer.
// Failures come back as the engine's DOS-style codes (2 not found, 5 access denied,
// 32 sharing violation, 33 lock violation, 101 disk full, ...); 0 is success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings.h"

namespace zelko::engine {

// Maps an errno value to the engine's DOS-style code.
int DosCodeFromErrno(int err);

class OsFile {
public:
    OsFile() = default;
    ~OsFile();
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;

    // Opens an existing file. DenyAll fails with 32 while the file is open anywhere else and
    // keeps every later open out until closed; DenyNone fails with 32 while a DenyAll open
    // holds the file. Compat opens take part in neither check.
    int open(const std::string& path, OpenMode mode);
    // Creates the file, or truncates it when it exists, and opens it read/write, shared.
    int create(const std::string& path);
    // Opens the file read/write, shared (deny none), creating it empty when it does not exist;
    // an existing file keeps its content.
    int openOrCreate(const std::string& path);
    // True when the path still names the file this object has open (it was not erased or
    // replaced since).
    bool samePathAndFile() const;
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Reads up to n bytes at the offset; *got receives the count (short at end of file).
    int readAt(std::uint64_t offset, void* buffer, std::size_t n, std::size_t* got) const;
    // Writes all n bytes at the offset (101 when the disk fills).
    int writeAt(std::uint64_t offset, const void* buffer, std::size_t n);
    int size(std::uint64_t* bytes) const;
    int truncate(std::uint64_t length);
    // Asks the system to put the file's data on disk.
    int flush();

    // Byte-range locks; they conflict with every other open of the file, in this process too,
    // and answer at once: 33 when another holder has an overlapping range.
    int lock(std::uint64_t offset, std::uint64_t length);
    int unlock(std::uint64_t offset, std::uint64_t length);
    // Whether another open of the file (in any process) holds a lock overlapping the range;
    // this open's own locks do not count. 0 or a code.
    int probeLock(std::uint64_t offset, std::uint64_t length, bool* held) const;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace zelko::engine
