#include "diary/save_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <stdexcept>

#include "catalogue/value_list.h"
#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/workarea.h"

namespace zelko::diary {

namespace fs = std::filesystem;

namespace {

// The journal's lock: one byte no reader or writer of the journal's content needs.
constexpr std::uint64_t kLockOffset = 0x7FFFFFF0;

std::string ReadAll(const engine::OsFile& file) {
    std::uint64_t size = 0;
    if (file.size(&size) != 0 || size > (std::uint64_t(1) << 31)) return {};
    std::string bytes(std::size_t(size), '\0');
    std::size_t got = 0;
    if (file.readAt(0, bytes.data(), bytes.size(), &got) != 0) return {};
    bytes.resize(got);
    return bytes;
}

// An empty journal, or one whose mark was blanked: its save finished.
bool IsFinished(std::string_view bytes) {
    return bytes.empty() || (bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\0\0\0\0", 4));
}

// Makes the journal's directory entry durable too (best effort).
void SyncFolder(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int SyncFile(const std::string& path) {
    engine::OsFile file;
    if (file.open(path, engine::OpenMode{engine::OpenMode::Access::ReadOnly, engine::OpenMode::Share::Compat}) != 0)
        return 0;  // no such companion file
    return file.flush();
}

}  // namespace

SaveJournal::SaveJournal(std::string diaryFile)
    : m_path(datasets::CompanionFileName(diaryFile, "." + std::to_string(::getpid()) + ".jnl")) {}

SaveJournal::~SaveJournal() {
    if (!m_file.isOpen()) return;
    // A journal still holding an image stays for the next start to complete.
    if (IsFinished(ReadAll(m_file))) {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    m_file.close();
}

int SaveJournal::Write(const DayImage& image) {
    if (!m_file.isOpen()) {
        if (int code = m_file.create(m_path); code != 0) return code;
        if (int code = m_file.lock(kLockOffset, 1); code != 0) {
            m_file.close();
            return code;
        }
        SyncFolder(m_path);
    }
    // Written over the earlier journal in place: a file that does not shrink needs no size change
    // synced, only its data.
    const std::string bytes = EncodeJournal(image);
    if (int code = m_file.writeAt(0, bytes.data(), bytes.size()); code != 0) return code;
    return m_file.flush();
}

void SaveJournal::Clear() {
    // The mark is blanked, not synced: should that be lost, the image replayed is the one the
    // diary holds.
    static const char blank[4] = {0, 0, 0, 0};
    if (m_file.isOpen()) m_file.writeAt(0, blank, sizeof blank);
}

std::vector<std::string> OrphanJournals(const std::string& diaryFile, const std::string& own) {
    const fs::path diary(diaryFile);
    const fs::path folder = diary.has_parent_path() ? diary.parent_path() : fs::path(".");
    const std::string prefix = catalogue::LowerAscii(diary.stem().string()) + ".";
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = catalogue::LowerAscii(entry.path().filename().string());
        if (!name.starts_with(prefix) || !name.ends_with(".jnl") || !entry.is_regular_file(ec)) continue;
        const std::string path = (folder / entry.path().filename()).string();
        if (path == own) continue;
        engine::OsFile probe;
        if (probe.open(path, engine::OpenMode::Compatibility()) != 0 || probe.lock(kLockOffset, 1) != 0) continue;
        found.emplace_back(entry.last_write_time(ec), path);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

ReplayResult ReplayJournals(datasets::TTzFileDataSet& diary, const std::string& own) {
    ReplayResult result;
    bool reindexed = false;
    for (const std::string& path : OrphanJournals(diary.DbfFileName(), own)) {
        engine::OsFile file;
        // Held locked while it is applied, so no other program replays it at the same time.
        if (file.open(path, engine::OpenMode::Compatibility()) != 0 || file.lock(kLockOffset, 1) != 0) continue;
        const std::string bytes = ReadAll(file);
        const std::optional<DayImage> image = DecodeJournal(bytes);
        if (IsFinished(bytes)) {
            // A finished save's journal: nothing to do.
        } else if (image) {
            if (!reindexed) {
                diary.Reindex();
                reindexed = true;
            }
            WriteDayImage(diary, *image);
            if (int code = SyncDiaryFiles(diary); code != 0) throw std::runtime_error(engine::ErrorText(code));
            ++result.replayed;
        } else {
            ++result.dropped;
        }
        std::error_code ec;
        fs::remove(path, ec);
    }
    if (result.replayed + result.dropped > 0) SyncFolder(diary.DbfFileName());
    return result;
}

int SyncDiaryFiles(datasets::TTzFileDataSet& diary, bool memo) {
    const std::string file = diary.DbfFileName();
    if (engine::TWorkArea* area = engine::AreaAt(diary.workArea())) {
        // The header (record count, end mark) goes to the file; the syncs follow below.
        if (!engine::FlushDbf(*area, false)) return engine::EngineStatus ? engine::EngineStatus : 29;
    }
    std::vector<std::string> files = {file};
    for (const char* extension : {".MDX", ".mdx", ".DBT", ".dbt"}) {
        if (!memo && (extension[1] == 'D' || extension[1] == 'd')) continue;
        const std::string companion = datasets::CompanionFileName(file, extension);
        std::error_code ec;
        if (fs::exists(companion, ec)) files.push_back(companion);
    }
    // The files are synced at the same time: each sync mostly waits for the disk, and the waits
    // overlap. The other threads only sync descriptors of their own; the engine is not touched.
    std::vector<std::future<int>> syncs;
    for (std::size_t i = 1; i < files.size(); ++i)
        syncs.push_back(std::async(std::launch::async, [path = files[i]] { return SyncFile(path); }));
    int code = SyncFile(files[0]);
    for (auto& sync : syncs) {
        const int other = sync.get();
        if (code == 0) code = other;
    }
    return code;
}

}  // namespace zelko::diary
