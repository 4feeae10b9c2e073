// A temporary folder for tests.
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zelko::testing {
namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place and creates the folder. std::string::data() is
// writable, so the result lands in pattern. On failure the constructor throws, so a TempFolder
// never exists without its folder.
TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zelko-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

// Every call here uses the error_code overloads, so the destructor never throws. A failure only
// leaves files behind.
TempFolder::~TempFolder() {
    std::error_code ec;
    // Restore rights a test took away, so everything can be removed.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Rights are added to each entry before increment() descends into it. That way a folder a
        // test made unreadable can still be listed, and remove_all can empty it.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempFolder::file(std::string_view name) const {
    return (fs::path(m_path) / name).string();
}

void TempFolder::write(std::string_view name, std::string_view bytes) const {
    // trunc replaces any earlier content, and binary mode keeps bytes such as CRLF unchanged. If
    // the file cannot be opened, nothing is written and no error is reported.
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    // When the file is missing the buffer yields no characters, so the result is empty.
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::exists(std::string_view name) const {
    return fs::exists(file(name));
}

void TempFolder::remove(std::string_view name) const {
    fs::remove(file(name));
}

std::size_t TempFolder::entryCount() const {
    std::size_t n = 0;
    std::error_code ec;
    // Counts only the folder's direct entries, not those inside subfolders. An error ends the
    // count at the entries seen so far.
    for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

}  // namespace zelko::testing
