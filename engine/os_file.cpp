/*
 * Wraps one POSIX file descriptor and reports every failure as a DOS-style code from
 * DosCodeFromErrno. Sharing modes and byte-range locks both use open-file-description locks taken
 * through ofdLock, so they belong to the open, not the process, and end when its descriptor
 * closes. The opening calls, writeAt, truncate, flush, lock and unlock first ask the fault hook
 * and, when it returns an errno, map it and return without touching the file. readAt, size and
 * probeLock never ask the hook.
 */
#include "os_file.h"

#include "os_fault.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelko::engine {

namespace {

// Sharing modes are emulated with open-file-description locks on one byte far beyond any
// table data and beyond every lock range tables use: deny-none opens hold a read lock on it,
// deny-all opens a write lock, so the two exclude each other across processes and within one.
constexpr off_t kShareByte = off_t(0x7000000000000000LL);

// F_OFD_SETLK never waits: a conflicting holder makes it fail at once with EAGAIN or EACCES. The
// raw errno is returned so that each caller can choose 32 or 33. l_pid must stay 0 for the OFD
// commands, and a length of 0 would reach the end of the file and beyond.
int ofdLock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fl.l_pid = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    return errno;
}

}  // namespace

// Unlisted errno values fall to 31. ENOSPC, EFBIG and EDQUOT all give 101, the same disk-full code
// writeAt uses for a write that makes no progress.
int DosCodeFromErrno(int err) {
    switch (err) {
        case 0: return 0;
        case ENOENT: return 2;
        case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
        case EMFILE: case ENFILE: return 4;
        case EACCES: case EPERM: case EISDIR: return 5;
        case EBADF: return 6;
        case ENOMEM: return 8;
        case EROFS: return 19;
        case EXDEV: return 17;
        case EBUSY: case ETXTBSY: return 32;
        case EAGAIN: case EDEADLK: case ENOLCK: return 33;
        case EIO: return 100;
        case ENOSPC: case EFBIG: case EDQUOT: return 101;
        default: return 31;
    }
}

OsFile::~OsFile() { close(); }

// The source is left with fd -1, so its destructor and close() do nothing and the descriptor and
// its locks have one owner.
OsFile::OsFile(OsFile&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) {
    other.m_fd = -1;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    if (this != &other) {
        // Releases the descriptor held here, with its share and range locks, before taking over
        // the other one. The self check keeps a self-move from closing the file it would keep.
        close();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

int OsFile::open(const std::string& path, OpenMode mode) {
    close();
    if (int e = fault::Before(fault::Op::Open, path); e != 0) return DosCodeFromErrno(e);
    // A DenyAll open is made read/write even when ReadOnly is asked, because a write lock on the
    // share byte needs a descriptor open for writing.
    bool readOnly = mode.access == OpenMode::Access::ReadOnly && mode.share != OpenMode::Share::DenyAll;
    int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno);
    struct stat st {};
    // POSIX lets a directory be opened read-only, so it is refused here as access denied (5). A
    // failing fstat lets the open go on.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return 5;
    }
    if (mode.share != OpenMode::Share::Compat) {
        short type = mode.share == OpenMode::Share::DenyAll ? F_WRLCK : F_RDLCK;
        int err = ofdLock(fd, type, kShareByte, 1);
        if (err != 0) {
            ::close(fd);
            // EAGAIN or EACCES means another open holds a conflicting share lock, which is
            // reported as a sharing violation (32).
            return (err == EAGAIN || err == EACCES) ? 32 : DosCodeFromErrno(err);
        }
    }
    m_fd = fd;
    m_path = path;
    return 0;
}

int OsFile::create(const std::string& path) {
    close();
    if (int e = fault::Before(fault::Op::Open, path); e != 0) return DosCodeFromErrno(e);
    // Refuse to truncate a file that someone holds exclusively.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return DosCodeFromErrno(errno);
    int err = ofdLock(fd, F_RDLCK, kShareByte, 1);
    if (err != 0) {
        ::close(fd);
        return (err == EAGAIN || err == EACCES) ? 32 : DosCodeFromErrno(err);
    }
    if (::ftruncate(fd, 0) != 0) {
        int code = DosCodeFromErrno(errno);
        ::close(fd);
        return code;
    }
    m_fd = fd;
    m_path = path;
    return 0;
}

int OsFile::openOrCreate(const std::string& path) {
    close();
    if (int e = fault::Before(fault::Op::Open, path); e != 0) return DosCodeFromErrno(e);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return DosCodeFromErrno(errno);
    // There is no truncation here, so an existing file keeps its content. The shared read lock
    // still gives 32 while a DenyAll open holds the file.
    if (int err = ofdLock(fd, F_RDLCK, kShareByte, 1); err != 0) {
        ::close(fd);
        return (err == EAGAIN || err == EACCES) ? 32 : DosCodeFromErrno(err);
    }
    m_fd = fd;
    m_path = path;
    return 0;
}

bool OsFile::samePathAndFile() const {
    struct stat mine {}, named {};
    // Returns false when nothing is open or the path no longer resolves. Otherwise the device and
    // inode pair shows whether the name now points at another file.
    if (m_fd < 0 || ::fstat(m_fd, &mine) != 0 || ::stat(m_path.c_str(), &named) != 0) return false;
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

void OsFile::close() {
    if (m_fd < 0) return;
    // The hook's result is ignored, so a rule can delay, exit or run a test function before the
    // close but cannot make it fail.
    fault::Before(fault::Op::Close, m_path);
    ::close(m_fd);  // closing the description releases all its locks
    m_fd = -1;
}

int OsFile::readAt(std::uint64_t offset, void* buffer, std::size_t n, std::size_t* got) const {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        // pread can return fewer bytes than asked, so the loop goes on at offset + done. EINTR
        // retries, 0 ends at end of file with a short count, and on an error *got still holds the
        // bytes already read.
        ssize_t r = ::pread(m_fd, out + done, n - done, off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            if (got) *got = done;
            return DosCodeFromErrno(errno);
        }
        if (r == 0) break;
        done += std::size_t(r);
    }
    if (got) *got = done;
    return 0;
}

int OsFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n) {
    if (int e = fault::Before(fault::Op::Write, m_path); e != 0) return DosCodeFromErrno(e);
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t r = ::pwrite(m_fd, in + done, n - done, off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return DosCodeFromErrno(errno);
        }
        // The hook is asked once per call, not per chunk. A pwrite that writes nothing would loop
        // for ever, so it is reported as disk full (101).
        if (r == 0) return 101;
        done += std::size_t(r);
    }
    return 0;
}

int OsFile::size(std::uint64_t* bytes) const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return DosCodeFromErrno(errno);
    *bytes = std::uint64_t(st.st_size);
    return 0;
}

int OsFile::truncate(std::uint64_t length) {
    if (int e = fault::Before(fault::Op::Truncate, m_path); e != 0) return DosCodeFromErrno(e);
    if (::ftruncate(m_fd, off_t(length)) != 0) return DosCodeFromErrno(errno);
    return 0;
}

int OsFile::flush() {
    if (int e = fault::Before(fault::Op::Sync, m_path); e != 0) return DosCodeFromErrno(e);
    if (::fdatasync(m_fd) != 0) return DosCodeFromErrno(errno);
    return 0;
}

int OsFile::lock(std::uint64_t offset, std::uint64_t length) {
    if (int e = fault::Before(fault::Op::Lock, m_path); e != 0) return DosCodeFromErrno(e);
    int err = ofdLock(m_fd, F_WRLCK, offset, length);
    if (err == 0) return 0;
    // Contention here maps to lock violation (33), unlike the sharing violation (32) the share
    // byte gives at open time.
    return (err == EAGAIN || err == EACCES) ? 33 : DosCodeFromErrno(err);
}

int OsFile::unlock(std::uint64_t offset, std::uint64_t length) {
    if (int e = fault::Before(fault::Op::Unlock, m_path); e != 0) return DosCodeFromErrno(e);
    int err = ofdLock(m_fd, F_UNLCK, offset, length);
    return err == 0 ? 0 : DosCodeFromErrno(err);
}

int OsFile::probeLock(std::uint64_t offset, std::uint64_t length, bool* held) const {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fl.l_pid = 0;
    // F_OFD_GETLK sets l_type to the type of a conflicting lock, or F_UNLCK when there is none.
    // Locks of the same open file description never conflict with each other, so this open's own
    // ranges do not count.
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0) return DosCodeFromErrno(errno);
    *held = fl.l_type != F_UNLCK;
    return 0;
}

}  // namespace zelko::engine
