// POSIX implementation of creating a file only where none exists.
#include "profile/create_new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace zelko::profile {
namespace {

using platform::IoResult;
using platform::IoResultFromErrno;

// A function-local static, so the hook exists before first use and every call in the process sees
// the same one.
std::function<int(CreateStep)>& FaultHook() {
    static std::function<int(CreateStep)> hook;
    return hook;
}

int InjectedFault(CreateStep step) {
    const auto& hook = FaultHook();
    // The hook's return value stands for an errno; with no hook installed every step proceeds.
    return hook ? hook(step) : 0;
}

// "name" gives ".", "/name" gives "/" and "a/b/name" gives "a/b".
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

// Writes, flushes and closes; the descriptor is closed on every path.
int WriteAndClose(int fd, std::string_view bytes) {
    int err = InjectedFault(CreateStep::Write);
    for (std::size_t done = 0; err == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried with the same offset.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        // A write that makes no progress is reported as a full disk rather than looping forever.
        if (n == 0) err = ENOSPC;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (err == 0) err = InjectedFault(CreateStep::Sync);
    if (err == 0 && ::fdatasync(fd) != 0) err = errno;
    // close runs even after an error, but its own error is kept only when nothing failed before.
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

CreateResult Failed(int err, const std::string& path) {
    return {CreateOutcome::Failed, IoResultFromErrno(err, "Cannot create", path)};
}

// For file systems without hard links: create in place and remove it again on failure.
CreateResult CreateInPlace(const std::string& path, std::string_view contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // EEXIST here means another creator won, which is an outcome, not a failure.
        if (errno == EEXIST) return {CreateOutcome::Exists, {}};
        return Failed(errno, path);
    }
    if (const int err = WriteAndClose(fd, contents)) {
        ::unlink(path.c_str());
        return Failed(err, path);
    }
    return {CreateOutcome::Created, {}};
}

void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened or flushed does not fail a creation that already
    // succeeded.
    if (dir < 0) return;
    (void)::fsync(dir);
    ::close(dir);
}

}  // namespace

void SetCreateFaultHookForTesting(std::function<int(CreateStep)> hook) {
    FaultHook() = std::move(hook);
}

CreateResult CreateFileIfAbsent(const std::string& path, std::string_view contents) {
    // An empty path is rejected before any file system call.
    if (path.empty())
        return {CreateOutcome::Failed,
                platform::MakeIoResult(platform::IoStatus::InvalidArgument, "No file name given.")};
    // A cheap look first, so that a name in use costs no written and flushed temporary file;
    // the link below still decides when something appears in between.
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link also counts as a name in use.
    if (::lstat(path.c_str(), &st) == 0) return {CreateOutcome::Exists, {}};
    const std::string folder = ParentFolder(path);
    // The dot prefix hides the temporary file, and the process id keeps copies from choosing the
    // same name. For "/data/user001._zk" in process 1234 the names are
    // "/data/.user001._zk.new-1234-0", "-1", and so on.
    const std::string prefix =
        folder + "/." + FileNamePart(path) + ".new-" + std::to_string(::getpid()) + "-";
    // Shared by all calls in the process, so concurrent calls never try the same suffix.
    static std::atomic<unsigned> counter{0};

    std::string temp;
    int fd = -1;
    // Only EEXIST retries with the next number; any other open error ends at once, and 100
    // collisions give up.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + std::to_string(counter++);
        if (const int fault = InjectedFault(CreateStep::CreateTemp)) return Failed(fault, path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Failed(errno, path);
    }
    if (fd < 0) return Failed(EEXIST, path);
    if (const int err = WriteAndClose(fd, contents)) {
        ::unlink(temp.c_str());
        return Failed(err, path);
    }

    int err = InjectedFault(CreateStep::Link);
    // link fails with EEXIST when the name appeared in the meantime, so an existing file is never
    // replaced.
    if (err == 0 && ::link(temp.c_str(), path.c_str()) != 0) err = errno;
    ::unlink(temp.c_str());
    if (err == EEXIST) return {CreateOutcome::Exists, {}};
    // These errors mean the file system has no hard links, so creation falls back to an exclusive
    // open of the final name.
    if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP) return CreateInPlace(path, contents);
    if (err != 0) return Failed(err, path);
    // Flushing the folder makes the new directory entry durable, not only the file's data.
    SyncFolder(folder);
    return {CreateOutcome::Created, {}};
}

}  // namespace zelko::profile
