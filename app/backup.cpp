// Data-folder archives through libarchive.
#include "app/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/errors.h"
#include "engine/workarea.h"
#include "platform/file_patterns.h"
#include "platform/text_case.h"

namespace zelko::app {
namespace {
namespace fs = std::filesystem;

// With this deleter, archive_free runs on every return path, including each early error return,
// for both readers and writers.
struct ArchiveDeleter {
    void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

// archive_error_string may return null when no error has been recorded, so a fixed text is used in
// its place.
std::string ArchiveError(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown error";
}

// The size check comes first, so substr never starts before the beginning of the text; for
// example, "Backup.ZIP" ends with ".zip" and gives true.
bool EndsWithNoCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           platform::EqualNoCase(std::string_view(text).substr(text.size() - end.size()), end);
}

// Holds the file lock of every table of the folder while alive, each through a work area of
// its own (opened shared, as the program opens them).
class TableLocks {
  public:
    // This closes exactly the areas that lockAll opened, including those opened before a failure
    // stopped it, and then selects again the area that was current before.
    ~TableLocks() {
        engine::HaltOffGuard quiet;
        const int previous = engine::CurrentWorkArea();
        for (int area : m_areas) {
            engine::Select(area);
            engine::Unlock();
            engine::CloseArea();
        }
        engine::SelectInternal(previous);
    }

    // Empty when every table is locked; else what stands in the way.
    std::string lockAll(const std::string& folder) {
        engine::HaltOffGuard quiet;
        const int previous = engine::CurrentWorkArea();
        std::string failure;
        // Each table file matching "*.dbf" in the folder gets a work area of its own.
        for (const std::string& name : platform::ListMatchingFiles(folder, "*.dbf")) {
            // The status is cleared before each engine call, so a nonzero value afterwards belongs
            // to that call.
            engine::EngineStatus = 0;
            engine::Select(0);
            if (engine::EngineStatus != 0) {
                failure = "too many tables are open to lock " + name;
                break;
            }
            // Whichever area Select(0) leaves current is the one in which the table is opened and
            // recorded.
            const int area = engine::CurrentWorkArea();
            // The program has these tables open under their own names: another alias.
            engine::Use(platform::JoinPath(folder, name) + " ALIAS ZELKOBACKUP" + std::to_string(area));
            if (engine::EngineStatus != 0) {
                failure = "cannot open " + name + " (" + engine::ErrorText(engine::EngineStatus) + ")";
                break;
            }
            // The area is recorded before the lock is attempted, so the destructor still unlocks
            // and closes it if locking fails.
            m_areas.push_back(area);
            if (!lockSoon()) {
                failure = name + " is being changed by another program; try again in a moment";
                break;
            }
        }
        // The caller's area is restored on every path out of the loop, whether it ends by break or
        // by finishing.
        engine::SelectInternal(previous);
        return failure;
    }

  private:
    // Another program holds a table's locks only for the moment of one write: the file lock is
    // tried again for a few seconds before the backup gives up.
    static bool lockSoon() {
        // Timing uses the steady clock, so changes to the wall clock do not affect it; with a 2 ms
        // pause between tries, the table is tried roughly 2500 times within 5 s.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!engine::FLock()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::vector<int> m_areas;
};

// Every regular file below the folder, relative to it, in a stable order.
std::vector<fs::path> FilesToArchive(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads stop the walk on a failure instead of throwing; if the folder
    // cannot be opened, the list stays empty.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // is_regular_file follows links, so the separate symlink test is what drops links to
        // regular files; directories and special files are skipped as well.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (EndsWithNoCase(name, ".@S@")) continue;  // a running program's semaphore
        // Entry names are relative to the folder, for example "sub/food.dbf", so the archive holds
        // no absolute paths.
        files.push_back(fs::relative(it->path(), folder, ec));
    }
    // Sorting gives the same entry order in every archive of the same folder.
    std::sort(files.begin(), files.end());
    return files;
}

bool AddFile(archive* a, const fs::path& folder, const fs::path& relative, std::string* error) {
    const fs::path full = folder / relative;
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read " + full.string();
        return false;
    }
    struct stat st {};
    ::fstat(fd, &st);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, relative.generic_string().c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    // The mask keeps at most read and write for the owner and read for the others, so 0755 becomes
    // 0644 and 0600 stays 0600; execute and special bits are dropped.
    archive_entry_set_perm(entry, st.st_mode & 0644);
    archive_entry_set_size(entry, st.st_size);
    archive_entry_set_mtime(entry, st.st_mtime, 0);
    bool ok = archive_write_header(a, entry) == ARCHIVE_OK;
    char buffer[64 * 1024];
    // Reads never go past this count, so a file that grows while being read still matches its
    // header; a file that shrinks makes read return 0, which fails the entry.
    std::int64_t left = st.st_size;  // the size written into the header: exactly that many bytes
    while (ok && left > 0) {
        const ssize_t n = ::read(fd, buffer, std::min<std::int64_t>(left, sizeof buffer));
        if (n <= 0) {
            ok = false;
            break;
        }
        // archive_write_data returns the number of bytes it took, and any other count than n is a
        // failure.
        ok = archive_write_data(a, buffer, std::size_t(n)) == n;
        left -= n;
    }
    ::close(fd);
    archive_entry_free(entry);
    if (!ok) *error = "cannot archive " + relative.string() + ": " + ArchiveError(a);
    return ok;
}

}  // namespace

// The steps run in this order: check the folder, lock every table, write a temporary archive,
// flush it to disk, then rename it over archivePath.
BackupResult BackUpDataFolder(const std::string& dataFolder, const std::string& archivePath) {
    BackupResult result;
    const fs::path folder(dataFolder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        result.error = "There is no data folder " + dataFolder + " to back up.";
        return result;
    }
    // The locks live until this function returns, so the tables stay locked while every file is
    // read, and the destructor releases them on every return path.
    TableLocks locks;
    if (std::string failure = locks.lockAll(dataFolder); !failure.empty()) {
        result.error = "The backup was not made: " + failure + ".";
        return result;
    }
    // The temporary sits in the same directory as the archive, so the final rename replaces any
    // older archive in one step.
    const std::string temporary = archivePath + ".part";
    ArchivePtr a(archive_write_new());
    // The extension test ignores case; any other name, whether "b.tar.gz" or "b.bak", gets a
    // gzip-compressed pax tar.
    if (EndsWithNoCase(archivePath, ".zip")) {
        archive_write_set_format_zip(a.get());
    } else {
        archive_write_add_filter_gzip(a.get());
        archive_write_set_format_pax_restricted(a.get());
    }
    if (archive_write_open_filename(a.get(), temporary.c_str()) != ARCHIVE_OK) {
        result.error = "The backup cannot be written to " + archivePath + ": " + ArchiveError(a.get()) + ".";
        return result;
    }
    std::string error;
    for (const fs::path& file : FilesToArchive(folder)) {
        // The loop stops at the first file that fails, and files counts only the entries added
        // before it.
        if (!AddFile(a.get(), folder, file, &error)) break;
        ++result.files;
    }
    // The close writes the end of the archive and can fail on its own, so it is attempted only
    // when every file was added.
    if (error.empty() && archive_write_close(a.get()) != ARCHIVE_OK) error = ArchiveError(a.get());
    if (error.empty()) {
        // The archive is complete on disk before it takes the name.
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        fs::rename(temporary, archivePath, ec);
        if (ec) error = ec.message();
    }
    if (!error.empty()) {
        // On any failure the temporary file is removed and the count is reset, so a failed result
        // never reports files.
        fs::remove(temporary, ec);
        result.error = "The backup cannot be written to " + archivePath + ": " + error + ".";
        result.files = 0;
        return result;
    }
    result.ok = true;
    return result;
}

// The archive is read twice: the first pass only checks every entry, and the second pass writes
// them, so a rejected archive leaves nothing on disk.
BackupResult RestoreDataFolder(const std::string& archivePath, const std::string& targetFolder) {
    BackupResult result;
    const fs::path target(targetFolder);
    std::error_code ec;
    // Only two cases are accepted: a target that does not exist, or an existing directory that is
    // empty; an existing file or a non-empty directory is refused.
    if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec))) {
        result.error =
            "The backup is restored into a new, empty folder only; " + targetFolder + " is not empty.";
        return result;
    }

    // First pass: every entry is a plain file or folder that stays inside the target.
    {
        ArchivePtr a(archive_read_new());
        archive_read_support_filter_all(a.get());
        archive_read_support_format_all(a.get());
        if (archive_read_open_filename(a.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK) {
            result.error = "Cannot read the backup " + archivePath + ": " + ArchiveError(a.get()) + ".";
            return result;
        }
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
            const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
            const fs::path path(name);
            const auto type = archive_entry_filetype(entry);
            // An entry passes only if its name is non-empty and relative and it is a regular file
            // or a directory; symlinks, devices and every other type are refused.
            bool safe = !name.empty() && path.is_relative() && (type == AE_IFREG || type == AE_IFDIR);
            // Any ".." component is refused, even one such as "a/../b" whose result would stay
            // inside the target.
            for (const fs::path& part : path) safe = safe && part != "..";
            if (!safe) {
                result.error =
                    "The file " + archivePath + " is not a Zelko! backup: it holds \"" + name + "\".";
                return result;
            }
        }
        // Only a clean end of the archive is accepted; a warning or an error status from the
        // header loop is reported as damage.
        if (status != ARCHIVE_EOF) {
            result.error = "The backup " + archivePath + " is damaged: " + ArchiveError(a.get()) + ".";
            return result;
        }
    }

    // This also makes any missing parent folders; an existing empty folder is no error.
    fs::create_directories(target, ec);
    if (ec) {
        result.error = "Cannot make the folder " + targetFolder + ": " + ec.message() + ".";
        return result;
    }
    ArchivePtr in(archive_read_new());
    archive_read_support_filter_all(in.get());
    archive_read_support_format_all(in.get());
    ArchivePtr out(archive_write_disk_new());
    // Entries were checked above; each is written at the target folder joined with its name.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                  ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                  ARCHIVE_EXTRACT_NO_OVERWRITE);
    std::string error;
    if (archive_read_open_filename(in.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK)
        error = ArchiveError(in.get());
    archive_entry* entry = nullptr;
    while (error.empty() && archive_read_next_header(in.get(), &entry) == ARCHIVE_OK) {
        // The disk writer resolves a relative name against the process's current directory, so
        // each name is prefixed with the target folder.
        const std::string destination = (target / archive_entry_pathname(entry)).string();
        archive_entry_set_pathname(entry, destination.c_str());
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
            error = ArchiveError(out.get());
            break;
        }
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        int status = ARCHIVE_OK;
        // Blocks are copied with their offsets until the reader stops returning ARCHIVE_OK;
        // ARCHIVE_EOF is the normal end of an entry.
        while ((status = archive_read_data_block(in.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (archive_write_data_block(out.get(), block, size, offset) != ARCHIVE_OK) {
                error = ArchiveError(out.get());
                break;
            }
        }
        if (error.empty() && status != ARCHIVE_EOF) error = ArchiveError(in.get());
        if (error.empty() && archive_write_finish_entry(out.get()) != ARCHIVE_OK)
            error = ArchiveError(out.get());
        // Only regular files are counted; directory entries are not.
        if (error.empty() && archive_entry_filetype(entry) == AE_IFREG) ++result.files;
    }
    // Closing the disk writer also completes the work it deferred, and it runs before a failed
    // target is removed.
    archive_write_close(out.get());
    if (!error.empty()) {
        // Nothing half restored is left for the user to mistake for a data folder.
        fs::remove_all(target, ec);
        result.error = "The backup " + archivePath + " could not be restored: " + error + ".";
        result.files = 0;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace zelko::app
