// Engine-wide settings read by every engine operation (TEngineSettings).
#pragma once

#include <cstdint>
#include <optional>

namespace zelko::engine {

enum class TDateFormat : std::uint8_t { American, ANSI, British, Italian, German };

// How a table file is opened: access and sharing.
struct OpenMode {
    enum class Access : std::uint8_t { ReadWrite, ReadOnly };
    enum class Share : std::uint8_t {
        DenyNone,  // others may open the file too
        DenyAll,   // exclusive: no other open of the file, here or in another process
        Compat,    // sharing off: no share check, no byte-range locks
    };
    Access access = Access::ReadWrite;
    Share share = Share::DenyNone;

    static constexpr OpenMode Shared() { return {Access::ReadWrite, Share::DenyNone}; }
    static constexpr OpenMode Exclusive() { return {Access::ReadWrite, Share::DenyAll}; }
    static constexpr OpenMode ReadOnlyShared() { return {Access::ReadOnly, Share::DenyNone}; }
    static constexpr OpenMode Compatibility() { return {Access::ReadWrite, Share::Compat}; }
    friend constexpr bool operator==(OpenMode, OpenMode) = default;
};

struct TEngineSettings {
    bool SharingOn = true;
    std::uint64_t LockOffsetBase = 0x40000000;
    std::uint64_t FileLockLength = 0x3FFFFFFF;
    bool HideDeleted = false;
    bool AnsiTables = false;
    bool AutoFixRecCount = false;
    bool FlushEveryWrite = false;
    std::uint8_t DefaultMemoVersion = 0x8B;
    std::uint16_t MemoBlockSize = 512;
    OpenMode DefaultOpenMode = OpenMode::Shared();
    std::optional<OpenMode> OpenModeOverride;
    // Date and number texts; the application sets them from the locale at start-up.
    bool Century = true;
    TDateFormat DateFormat = TDateFormat::American;
    char DecimalChar = '.';
    int CenturyWindowStart = 1956;  // current local year minus 70
};

extern TEngineSettings Settings;

}  // namespace zelko::engine
