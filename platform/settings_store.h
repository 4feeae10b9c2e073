// The installation's settings store (AppSettingsStore) and the window placements kept in it.
// There is no registry here, so the store is always the file "LocalReg.ini" in the data folder:
// section "settings" for the values ("LastUser", "LastTab" and whatever else the installation
// keeps), section "windows" for placements under "<window>_X", "_Y", "_W", "_H". Every read and
// write goes to the file, so two programs on one folder see each other's last writes; a write
// changes only its own keys and replaces the file atomically.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io_result.h"

namespace zelko::platform {

inline constexpr std::string_view kSettingsFileName = "LocalReg.ini";
inline constexpr std::string_view kLastUserKey = "LastUser";
inline constexpr std::string_view kLastTabKey = "LastTab";

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What RestoreWindowPlacement applies: left and top, and width and height when stored and not 0.
struct StoredPlacement {
    int x = 0;
    int y = 0;
    std::optional<int> width;
    std::optional<int> height;
};

class AppSettingsStore {
  public:
    // folder: the data folder.
    explicit AppSettingsStore(std::string folder);

    const std::string& path() const { return m_path; }

    // The value of the key in "settings"; empty when the key or the file is missing or the file
    // cannot be read.
    std::string read(std::string_view key) const;
    // Writes the keys in one replacement of the file, keeping everything else in it. A file
    // that exists but cannot be read is left alone and the failure returned.
    platform::IoResult write(const std::vector<std::pair<std::string, std::string>>& values);
    platform::IoResult write(std::string_view key, std::string_view value);

    // SaveWindowPlacement: left, top, width and height of the named window.
    platform::IoResult saveWindowPlacement(std::string_view window, const WindowPlacement& placement);
    // The placement RestoreWindowPlacement applies: only when both X and Y are stored and not 0.
    // Values are read as the Windows profile functions read integers (text that is not a
    // number reads as 0).
    std::optional<StoredPlacement> restoreWindowPlacement(std::string_view window) const;
    // RestoreWindowPosition: the same condition, left and top only.
    std::optional<std::pair<int, int>> restoreWindowPosition(std::string_view window) const;

  private:
    std::string m_path;
};

// "LastTab" as a page index: a decimal integer, blanks around it allowed; anything else, and
// an index outside 0 .. pageCount - 1, gives 0.
int PageIndexFromText(std::string_view text, int pageCount);

}  // namespace zelko::platform
