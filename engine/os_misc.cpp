// Linux side of the small OS seam: temporary files through mkstemp, free space through statvfs,
// directory listings through opendir/readdir, the tick count from the steady clock.
#include "os_misc.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "os_fault.h"
#include "os_file.h"
#include "text.h"

namespace zelko::engine {

namespace {

// Whether what is left of a pattern matches at the end of a name: only stars, or ".*" with stars.
bool MatchesEnd(std::string_view rest) {
    // Skips leading stars, then accepts either the end or a "." followed by at least one star and
    // only stars. For example, "*.*" against "abc" leaves ".*" after the main loop, and that
    // passes here.
    std::size_t i = 0;
    while (i < rest.size() && rest[i] == '*') ++i;
    if (i == rest.size()) return true;
    if (rest[i] != '.' || i + 1 >= rest.size() || rest[i + 1] != '*') return false;
    for (i += 1; i < rest.size(); ++i)
        if (rest[i] != '*') return false;
    return true;
}

}  // namespace

std::string TempDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

int CreateUniqueFile(const std::string& directory, std::string_view prefix, std::string* path) {
    std::string name = JoinPath(directory, prefix);
    name += "XXXXXX";
    // mkstemp replaces the six X's in place and creates the file exclusively, so the name cannot
    // clash. The descriptor is closed at once and the empty file stays; on failure *path is left
    // untouched.
    int fd = ::mkstemp(name.data());
    if (fd < 0) return DosCodeFromErrno(errno);
    ::close(fd);
    *path = std::move(name);
    return 0;
}

int FreeSpaceKB(const std::string& path, std::uint64_t* kilobytes) {
    struct statvfs info {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &info) != 0) return DosCodeFromErrno(errno);
    *kilobytes = std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize) / 1024;
    return 0;
}

bool HasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Greedy matching that backtracks to the last star only: linear in practice, no recursion.
    std::size_t p = 0, n = 0;
    // starP holds the last star and starN the name position it was last tried at. On a mismatch
    // the star takes one more character and matching restarts after it. For example, "a*c" against
    // "abxc" backtracks twice before "c" meets the final "c".
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || UpperCp1252(pattern[p]) == UpperCp1252(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Pattern left over after the name ends must be stars or ".*", so "a?" does not match "a". An
    // empty pattern matches only an empty name.
    return MatchesEnd(pattern.substr(p));
}

void SplitPath(std::string_view path, std::string* directory, std::string* name) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        directory->clear();
        name->assign(path);
        return;
    }
    // A slash at index 0 keeps "/" as the directory, so "/etc" splits into "/" and "etc". JoinPath
    // then rebuilds "/etc" without doubling the slash.
    directory->assign(path.substr(0, slash == 0 ? 1 : slash));
    name->assign(path.substr(slash + 1));
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

int ListFiles(const std::string& directory, std::string_view pattern, ListKind kind,
              std::vector<std::string>* names) {
    const char* dirName = directory.empty() ? "." : directory.c_str();
    DIR* dir = ::opendir(dirName);
    if (dir == nullptr) {
        int err = errno;
        // A missing directory gives path not found (3), which keeps 2 for an existing directory
        // with no match.
        return err == ENOENT ? 3 : DosCodeFromErrno(err);
    }
    int dirFd = ::dirfd(dir);
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        if (kind == ListKind::Plain && entryName.front() == '.') continue;
        if (!WildcardMatch(pattern, entryName)) continue;
        struct stat st {};
        // fstatat with flags 0 follows symbolic links. A link to a regular file therefore counts
        // as Plain, and a broken link is skipped because its stat fails.
        if (::fstatat(dirFd, entry->d_name, &st, 0) != 0) continue;
        bool wanted = kind == ListKind::Plain ? S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode);
        if (!wanted) continue;
        found = true;
        // names may be null when the caller only needs to know whether anything matches.
        if (names != nullptr) names->emplace_back(entryName);
    }
    ::closedir(dir);
    return found ? 0 : 2;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int RenameFile(const std::string& from, const std::string& to) {
    // The fault hook is given only the source path.
    if (int e = fault::Before(fault::Op::Rename, from); e != 0) return DosCodeFromErrno(e);
    // On POSIX, std::rename replaces an existing target in one step.
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return DosCodeFromErrno(errno);
}

int EraseFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return 0;
    int err = errno;
    return err == EISDIR ? 5 : DosCodeFromErrno(err);
}

std::uint64_t TickCount() {
    using namespace std::chrono;
    // steady_clock never goes back, so differences stay valid when the wall clock is changed.
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace zelko::engine
