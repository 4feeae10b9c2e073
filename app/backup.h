// Backing up and restoring the whole data folder as one archive (tar.gz, or zip when the file
// name ends in ".zip"). A backup is consistent: it is taken while holding the file lock of every
// table in the folder, so no other program (or other copy of Zelko!) writes a record, an index
// entry or a memo in the middle of it. A restore unpacks into a new folder only, never over
// the folder in use, and refuses anything that would land outside that folder.
#pragma once

#include <string>

namespace zelko::app {

struct BackupResult {
    bool ok = false;
    int files = 0;      // files archived, or restored
    std::string error;  // when not ok: what failed, in words for the user
};

// Writes the archive of dataFolder to archivePath (through a temporary file beside it, so an
// older archive of that name stays whole until the new one is complete). Index semaphore files
// are left out: they belong to the programs running at the time.
BackupResult BackUpDataFolder(const std::string& dataFolder, const std::string& archivePath);

// Unpacks the archive into targetFolder, which must not exist or be empty (it is made).
// Absolute paths, ".." and links in the archive are refused before anything is written.
BackupResult RestoreDataFolder(const std::string& archivePath, const std::string& targetFolder);

}  // namespace zelko::app
