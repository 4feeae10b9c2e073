// POSIX implementation of whole-file reads and atomic replacement.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace zelko::platform {
namespace {

// Function-local static, empty until a test sets it, so InjectedFault returns 0 in normal runs.
AtomicWriteFaultHook& FaultHook() {
    static AtomicWriteFaultHook hook;
    return hook;
}

// Returns the errno value the hook chooses for this step, or 0 to let the step run.
int InjectedFault(AtomicWriteStep step) {
    const auto& hook = FaultHook();
    return hook ? hook(step) : 0;
}

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor out and stores -1, so the destructor will not close it again.
    int release() { return std::exchange(m_fd, -1); }
    // Can be called more than once: after the first call m_fd is -1 and close is skipped.
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// "/d/a.ini" gives "/d", "a.ini" gives "." and "/a.ini" gives "/".
std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNamePart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that a save must replace: the target of a symbolic link, else the path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    // lstat examines the path itself, so only a link is resolved. realpath follows every link in
    // the chain. If it fails, the path itself is returned.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buffer[PATH_MAX];
        if (::realpath(path.c_str(), buffer) != nullptr) return buffer;
    }
    return path;
}

IoResult TempFileError(int err, const std::string& target) {
    IoResult r = IoResultFromErrno(err, "Cannot save", target);
    r.message += " (no temporary file could be created beside it)";
    return r;
}

// Loops until all bytes are written, handling partial writes. It retries after EINTR and reports a
// zero-byte write as ENOSPC.
bool WriteAll(int fd, std::string_view bytes, int* err) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void SetAtomicWriteFaultHookForTesting(AtomicWriteFaultHook hook) {
    FaultHook() = std::move(hook);
}

IoResult ReadWholeFile(const std::string& path, std::string* contents, std::size_t maxBytes) {
    // Cleared first, so every error return leaves *contents empty.
    contents->clear();
    if (path.empty()) return MakeIoResult(IoStatus::InvalidArgument, "No file name given.");
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return IoResultFromErrno(errno, "Cannot open", path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return IoResultFromErrno(errno, "Cannot read", path);
    if (S_ISDIR(st.st_mode)) return MakeIoResult(IoStatus::IoError, path + " is a folder, not a file.");
    // The size check up front applies only to regular files. Other kinds are bounded while
    // reading.
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        return MakeIoResult(IoStatus::TooLarge, path + " is too large to read.");
    }
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return IoResultFromErrno(errno, "Cannot read", path);
        }
        if (n == 0) break;
        // Checked before appending, so the cap holds even if the file grows after fstat.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            return MakeIoResult(IoStatus::TooLarge, path + " is too large to read.");
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    *contents = std::move(data);
    return {};
}

IoResult WriteFileAtomically(const std::string& path, std::string_view contents) {
    if (path.empty()) return MakeIoResult(IoStatus::InvalidArgument, "No file name given.");
    const std::string target = ResolveTarget(path);

    struct stat old {};
    // stat follows links, but target is already resolved, so this describes the file to be
    // replaced.
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            return MakeIoResult(IoStatus::InvalidArgument, target + " is a folder, not a file.");
        }
        // No write bit for owner, group or others means read-only, even for a user whom access()
        // would allow.
        if ((old.st_mode & 0222) == 0) {
            return MakeIoResult(IoStatus::ReadOnly, "Cannot write " + target + ": the file is read-only.");
        }
        if (::access(target.c_str(), W_OK) != 0) return IoResultFromErrno(errno, "Cannot write", target);
    }

    const std::string folder = ParentFolder(target);
    // The temporary file sits in the target's own folder, so the rename stays within one
    // filesystem. "/d/a.ini" in process 42 gives "/d/.a.ini.tmp-42-" plus a counter.
    const std::string prefix = folder + "/." + FileNamePart(target) + ".tmp-" + std::to_string(::getpid()) + "-";
    // Shared by all calls in the process and atomic, so concurrent saves in one process draw
    // different numbers.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fdValue = -1;
    // O_EXCL refuses an existing name with EEXIST; the next counter value is tried, up to 100
    // times. Any other error ends the save.
    for (int attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
        temp = prefix + std::to_string(counter++);
        if (const int fault = InjectedFault(AtomicWriteStep::CreateTemp)) {
            return TempFileError(fault, target);
        }
        fdValue = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdValue < 0 && errno != EEXIST) {
            return TempFileError(errno, target);
        }
    }
    if (fdValue < 0) return TempFileError(EEXIST, target);
    Fd fd(fdValue);

    // Closes and removes the temporary file, so a failed save leaves only the untouched target.
    auto fail = [&](int err, std::string_view what) {
        fd.reset();
        ::unlink(temp.c_str());
        return IoResultFromErrno(err, what, target);
    };

    int err = InjectedFault(AtomicWriteStep::Write);
    if (err != 0 || !WriteAll(fd.get(), contents, &err)) return fail(err, "Cannot write");
    if (exists) {
        // Keep the old file's permissions and, where allowed, its owner.
        (void)::fchmod(fd.get(), old.st_mode & 07777);
        (void)::fchown(fd.get(), old.st_uid, old.st_gid);
    }
    err = InjectedFault(AtomicWriteStep::Sync);
    // The data must be on disk before the name points at it; otherwise a crash after the rename
    // could leave an empty or partial target.
    if (err != 0 || (::fsync(fd.get()) != 0 && (err = errno) != 0)) return fail(err, "Cannot write");
    // Released so that close can be called directly and its error reported, which the destructor
    // would drop.
    const int raw = fd.release();
    if (::close(raw) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return IoResultFromErrno(err, "Cannot write", target);
    }
    err = InjectedFault(AtomicWriteStep::Rename);
    // rename replaces the target in one step: readers see either the old file or the complete new
    // one.
    if (err != 0 || (::rename(temp.c_str(), target.c_str()) != 0 && (err = errno) != 0)) {
        ::unlink(temp.c_str());
        return IoResultFromErrno(err, "Cannot replace", target);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened or synced is ignored; the save has already succeeded.
    if (dir.get() >= 0) (void)::fsync(dir.get());
    return {};
}

}  // namespace zelko::platform
