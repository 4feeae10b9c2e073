// A folder under the system's temporary folder for one test, removed with everything in it at
// the end (rights a test took away are given back first).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelko::testing {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const;
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;  // empty when missing
    bool exists(std::string_view name) const;
    void remove(std::string_view name) const;
    // Entries directly in the folder, to see that no temporary file was left behind.
    std::size_t entryCount() const;

  private:
    std::string m_path;
};

}  // namespace zelko::testing
