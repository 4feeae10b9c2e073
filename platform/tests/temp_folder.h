// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zelko::platform::testing {

class TempFolder {
public:
    // mkdtemp fills in the XXXXXX and creates the folder; failure throws so no object exists
    // without its folder.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelko-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Adding owner permissions first lets remove_all clear a folder that a test made
        // unreadable or unwritable. Both calls report into ec, so the destructor never throws.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // Copying is disabled so that only one object removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

    void write(std::string_view name, std::string_view bytes) const {
        // trunc replaces any earlier contents; binary keeps the bytes exactly as given.
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view name) const {
        std::ifstream in(file(name), std::ios::binary);
        // Returns the whole file; a file that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }
    // Number of entries in the folder, to see that no temporary file was left behind.
    std::size_t entryCount() const {
        std::size_t n = 0;
        // Hidden entries count too, so a leftover dot-named temporary file shows up.
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_path)) ++n;
        return n;
    }

private:
    std::string m_path;
};

}  // namespace zelko::platform::testing
