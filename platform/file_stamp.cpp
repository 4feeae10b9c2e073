// File stamps for noticing another program's change.
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <fstream>

namespace zelko::platform {
namespace {

FileStamp StatOf(const std::string& path) {
    FileStamp s;
    struct stat st {};
    // A failed stat leaves the default stamp: exists false, size 0.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.size = static_cast<std::uint64_t>(st.st_size);
    return s;
}

std::uint64_t HashOf(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    // The FNV-1a 64-bit offset basis and prime: each byte is XORed in, then the hash multiplied.
    std::uint64_t h = 14695981039346656037ull;
    char buffer[8192];
    // The last read is short and sets failbit, but gcount still holds its count, so the tail is
    // hashed too.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
    FileStamp s = StatOf(path);
    if (!s.exists) return s;
    bool ok = false;
    s.hash = HashOf(path, &ok);
    // A file stat saw but that could not be opened gives the empty stamp.
    if (!ok) return {};
    return s;
}

bool ChangedSince(const FileStamp& before, const std::string& path) {
    const FileStamp now = StatOf(path);
    if (now.exists != before.exists) return true;
    if (!now.exists) return false;
    // A different size settles it without reading; only equal sizes cost a full read and hash.
    if (now.size != before.size) return true;
    const FileStamp read = StampOf(path);
    return read.exists != before.exists || read.hash != before.hash;
}

}  // namespace zelko::platform
