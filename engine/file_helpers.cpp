// File helpers on top of the OS seam, reporting through the engine's error routine.
#include "file_helpers.h"

#include <vector>

#include "errors.h"
#include "os_misc.h"

namespace zelko::engine {

namespace {

constexpr std::int64_t kUnknownFreeKB = 2147483647;

}  // namespace

bool FileFound(std::string_view nameOrPattern) {
    // An empty name is never found.
    if (nameOrPattern.empty()) return false;
    if (!HasWildcards(nameOrPattern)) return IsFile(std::string(nameOrPattern));
    std::string directory, pattern;
    SplitPath(nameOrPattern, &directory, &pattern);
    // ListFiles returns 0 when at least one file matched; no names are collected.
    return ListFiles(directory, pattern, ListKind::All, nullptr) == 0;
}

void EraseFiles(std::string_view nameOrPattern) {
    EngineStatus = 0;
    std::string name(nameOrPattern);
    if (!HasWildcards(name)) {
        int code = EraseFile(name);
        if (code != 0) ReportError(code, "Error erasing " + name);
        return;
    }
    std::string directory, pattern;
    SplitPath(name, &directory, &pattern);
    std::vector<std::string> names;
    // The listing's code stays in EngineStatus. Failed erasures are only counted and reported
    // together, without changing it.
    EngineStatus = ListFiles(directory, pattern, ListKind::Plain, &names);
    int failures = 0;
    for (const std::string& file : names)
        if (EraseFile(JoinPath(directory, file)) != 0) ++failures;
    if (failures > 0)
        ReportError(5, "Could not erase " + std::to_string(failures) + " files like " + name);
}

std::string UniqueFilename() {
    EngineStatus = 0;
    std::string path;
    int code = CreateUniqueFile(TempDirectory(), "TZP", &path);
    if (code != 0) {
        ReportError(code, "Error requesting unique file name [UniqueFilename]");
        // The empty name signals failure after the error is reported.
        return "";
    }
    return path;
}

std::int64_t DiskFreeKB(std::string_view directory) {
    std::uint64_t kilobytes = 0;
    if (FreeSpaceKB(std::string(directory), &kilobytes) != 0) return kUnknownFreeKB;
    // Free space is clamped to the same value returned when it cannot be read, so a very large
    // disk and an unknown one look alike.
    return kilobytes < std::uint64_t(kUnknownFreeKB) ? std::int64_t(kilobytes) : kUnknownFreeKB;
}

// Only drive 0 is looked up, through the current directory's file system.
std::int64_t DiskFreeKB(int drive) { return drive == 0 ? DiskFreeKB(std::string_view{}) : kUnknownFreeKB; }

}  // namespace zelko::engine
