// What a file looked like when it was read: its size and a hash of its bytes. A later look tells
// whether someone else has changed it since: a file rewritten with the same bytes (or only
// touched) counts as unchanged. Modification times are not trusted: the kernel stamps files
// with a coarse clock, so two saves milliseconds apart can carry the same time.
#pragma once

#include <cstdint>
#include <string>

namespace zelko::platform {

struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;  // FNV-1a of the bytes
};

// The file's stamp now; exists is false when it cannot be read.
FileStamp StampOf(const std::string& path);

// Whether the file is no longer what before described: gone, come, or other bytes (another size
// settles it without reading the file).
bool ChangedSince(const FileStamp& before, const std::string& path);

}  // namespace zelko::platform
