// The engine's small file helpers: whether a file is present, erasing files by name or
// pattern, a unique temporary file, free disk space. Patterns use "*" and "?" in their last
// component and match names without regard to letter case; names without wildcards are used
// exactly as given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko::engine {

// True when a file matches the name or pattern; hidden and read-only files count,
// directories do not.
bool FileFound(std::string_view nameOrPattern);

// Erases one file, or every plain file (not hidden, not a directory) that matches a pattern.
// One file: a failure reports its code with "Error erasing <name>". A pattern: EngineStatus
// keeps the listing's result (2 when nothing matched, 3 when the folder is missing; nothing is
// reported then); when n files could not be erased, code 5 is reported with
// "Could not erase <n> files like <pattern>".
void EraseFiles(std::string_view nameOrPattern);

// Creates an empty file with a unique name starting "TZP" in the directory of temporary files
// and returns its full name. On failure reports the code with
// "Error requesting unique file name [UniqueFilename]" and returns "".
std::string UniqueFilename();

// Kilobytes free to the caller on the file system of the directory ("" = the current one);
// 2147483647 when that cannot be told, and at most that.
std::int64_t DiskFreeKB(std::string_view directory);
// Drive by number: 0 is the current directory's; lettered drives do not exist here, so any
// other number gives 2147483647.
std::int64_t DiskFreeKB(int drive);

}  // namespace zelko::engine
