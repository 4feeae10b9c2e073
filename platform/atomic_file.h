// Whole-file reading and atomic replacement. A save writes a temporary file beside the target,
// flushes it to disk and renames it over the target, so the target holds either its old or its
// new contents at every moment: a failed save never loses what was there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/io_result.h"

namespace zelko::platform {

// Files beyond this size are refused by ReadWholeFile (our INI files are a few kilobytes).
inline constexpr std::size_t kMaxReadBytes = 64u * 1024u * 1024u;

// Reads the whole file into *contents. A folder, a file larger than maxBytes or any read
// failure gives an error and leaves *contents empty.
IoResult ReadWholeFile(const std::string& path, std::string* contents,
                       std::size_t maxBytes = kMaxReadBytes);

// Replaces the file with the given bytes, or creates it. The file keeps its permission bits
// (a new file gets the process's default ones). A file without any write permission bit is
// read-only and is not replaced (ReadOnly), as Windows keeps a read-only file. A symbolic link
// is followed: its target is replaced and the link stays.
IoResult WriteFileAtomically(const std::string& path, std::string_view contents);

// Test seam for fault injection. When a hook is set it is called before each step of
// WriteFileAtomically; a non-zero return makes that step fail with that errno value.
enum class AtomicWriteStep { CreateTemp, Write, Sync, Rename };
using AtomicWriteFaultHook = std::function<int(AtomicWriteStep)>;
void SetAtomicWriteFaultHookForTesting(AtomicWriteFaultHook hook);

}  // namespace zelko::platform
