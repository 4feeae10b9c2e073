// The operating-system seam for the engine's small file helpers and its clock: the directory of
// temporary files, unique temporary files, free space, directory listings matched against
// wildcard patterns, erasing a file and the millisecond tick count.
// Failures come back as the engine's DOS-style codes (see DosCodeFromErrno); 0 is success.
// File names are used exactly as given; only wildcard patterns ignore letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::engine {

// $TMPDIR when it is set and not empty, else "/tmp"; without a trailing "/".
std::string TempDirectory();

// Creates an empty file named directory + "/" + prefix + six unique characters and stores its
// name in *path. 0 or a code.
int CreateUniqueFile(const std::string& directory, std::string_view prefix, std::string* path);

// Free space available to the caller on the file system that holds path, in kilobytes.
int FreeSpaceKB(const std::string& path, std::uint64_t* kilobytes);

// True when the name holds "*" or "?".
bool HasWildcards(std::string_view name);

// Matches a file name against a pattern of "*" (any run of characters) and "?" (one character)
// without regard to letter case (Windows-1252 letters, accented ones too). The one matcher of
// file-name patterns of the whole program. As on the original platform, a pattern ending in ".*" also
// matches names without an extension ("*.*" matches every name).
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Splits a path at its last "/" into the directory ("" when there is none; "/" for the root)
// and the last component.
void SplitPath(std::string_view path, std::string* directory, std::string* name);

// Joins a directory from SplitPath and a name into a path usable for file operations.
std::string JoinPath(std::string_view directory, std::string_view name);

enum class ListKind : std::uint8_t {
    Plain,  // regular files whose names do not start with "." (no hidden or special files)
    All,    // every entry that is not a directory, hidden ones included
};

// Names in the directory ("" = the current one) that match the pattern, in directory order.
// 0 when something matched, 2 when nothing did, 3 when the directory does not exist, or the
// code of the failure to read it.
int ListFiles(const std::string& directory, std::string_view pattern, ListKind kind,
              std::vector<std::string>* names);

// True when the path names an existing entry that is not a directory.
bool IsFile(const std::string& path);

// Moves the file to the new name, replacing a file of that name. 0 or a code.
int RenameFile(const std::string& from, const std::string& to);

// Removes the file. 0 or a code (5 for a directory).
int EraseFile(const std::string& path);

// Milliseconds of a monotonic clock; only differences mean something.
std::uint64_t TickCount();

}  // namespace zelko::engine
