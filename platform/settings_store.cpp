// The settings store over "LocalReg.ini".
#include "platform/settings_store.h"

#include <charconv>

#include "platform/file_patterns.h"
#include "platform/ini_file.h"

namespace zelko::platform {
namespace {

// The keys of both sections live in the same file, so the section name is what keeps "LastUser"
// apart from a window's keys.
constexpr std::string_view kSettingsSection = "settings";
constexpr std::string_view kWindowsSection = "windows";

// This is plain concatenation with no separator added: window "Main" with suffix "_X" gives the
// key "Main_X".
std::string PlacementKey(std::string_view window, std::string_view suffix) {
    return std::string(window) + std::string(suffix);
}

}  // namespace

AppSettingsStore::AppSettingsStore(std::string folder)
    : m_path(platform::JoinPath(folder, kSettingsFileName)) {}

// Goes to the file on every call, with "" as the default, so a missing key, file or read failure
// all come back empty.
std::string AppSettingsStore::read(std::string_view key) const {
    return platform::ReadIniString(m_path, kSettingsSection, key, "");
}

platform::IoResult AppSettingsStore::write(const std::vector<std::pair<std::string, std::string>>& values) {
    platform::IniFile ini;
    // The file is loaded first so the keys not being written survive the save.
    const platform::IoResult loaded = ini.load(m_path);
    // NotFound starts an empty document. Any other failure returns before anything is written, so
    // an unreadable file is never replaced.
    if (!loaded.ok() && loaded.status != platform::IoStatus::NotFound) return loaded;
    for (const auto& [key, value] : values) {
        // Returns before save, so if one value is refused none of the values reach the file.
        if (!ini.writeString(kSettingsSection, key, value)) {
            return platform::MakeIoResult(platform::IoStatus::InvalidArgument,
                                          "The setting \"" + key + "\" cannot be stored in " + m_path + ".");
        }
    }
    return ini.save(m_path);
}

platform::IoResult AppSettingsStore::write(std::string_view key, std::string_view value) {
    return write({{std::string(key), std::string(value)}});
}

platform::IoResult AppSettingsStore::saveWindowPlacement(std::string_view window, const WindowPlacement& p) {
    platform::IniFile ini;
    const platform::IoResult loaded = ini.load(m_path);
    if (!loaded.ok() && loaded.status != platform::IoStatus::NotFound) return loaded;
    // The && stops at the first refused key, and the return below then skips the save, so no
    // partial placement is written.
    const bool stored =
        ini.writeString(kWindowsSection, PlacementKey(window, "_X"), std::to_string(p.x)) &&
        ini.writeString(kWindowsSection, PlacementKey(window, "_Y"), std::to_string(p.y)) &&
        ini.writeString(kWindowsSection, PlacementKey(window, "_W"), std::to_string(p.width)) &&
        ini.writeString(kWindowsSection, PlacementKey(window, "_H"), std::to_string(p.height));
    if (!stored) {
        return platform::MakeIoResult(platform::IoStatus::InvalidArgument,
                                      "The window name \"" + std::string(window) + "\" cannot be stored.");
    }
    return ini.save(m_path);
}

std::optional<StoredPlacement> AppSettingsStore::restoreWindowPlacement(std::string_view window) const {
    platform::IniFile ini;
    // Any load failure, a missing file included, means no stored placement.
    if (!ini.load(m_path).ok()) return std::nullopt;
    StoredPlacement p;
    p.x = ini.readInt(kWindowsSection, PlacementKey(window, "_X"), 0);
    p.y = ini.readInt(kWindowsSection, PlacementKey(window, "_Y"), 0);
    // A value of 0 counts as not stored, so a saved left or top of 0 also gives nullopt.
    if (p.x == 0 || p.y == 0) return std::nullopt;
    const int width = ini.readInt(kWindowsSection, PlacementKey(window, "_W"), 0);
    const int height = ini.readInt(kWindowsSection, PlacementKey(window, "_H"), 0);
    // Width and height are independent: _W=640 with no _H gives width 640 and no height.
    if (width != 0) p.width = width;
    if (height != 0) p.height = height;
    return p;
}

// Reuses restoreWindowPlacement, so the X/Y condition is the same and the stored size is dropped.
std::optional<std::pair<int, int>> AppSettingsStore::restoreWindowPosition(std::string_view window) const {
    const std::optional<StoredPlacement> p = restoreWindowPlacement(window);
    if (!p) return std::nullopt;
    return std::make_pair(p->x, p->y);
}

int PageIndexFromText(std::string_view text, int pageCount) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars does not accept a leading '+', so it is stripped here. A '-' is left for
    // from_chars; "-1" parses and then fails the range check.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // A non-number, trailing text ("3x": end stops before 'x') or a value too big for int
    // (result_out_of_range) all give 0. " 3 " with pageCount 5 gives 3, and any pageCount of 0 or
    // less gives 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return (index >= 0 && index < pageCount) ? index : 0;
}

}  // namespace zelko::platform
