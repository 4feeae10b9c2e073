// The save journal: before a save touches the diary, the day's new image goes to a journal
// file beside it ("diary.<process>.jnl"), with its length and a checksum, synced to disk and
// locked for as long as the saving program lives. When the diary holds the day the journal is
// removed. A journal whose lock anyone can take belongs to a program that ended mid-save: a
// complete one is written again over the diary, an incomplete one dropped (the old day stands),
// a finished one (empty or its mark blanked) removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/day_image.h"
#include "diary/journal_format.h"
#include "engine/os_file.h"

namespace zelko::datasets {
class TTzFileDataSet;
}

namespace zelko::diary {

class SaveJournal {
public:
    // The journal of this process for the diary file.
    explicit SaveJournal(std::string diaryFile);
    ~SaveJournal();
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    const std::string& path() const { return m_path; }
    // Writes the image (replacing an earlier one), syncs it and keeps it locked. The engine's
    // failure code, 0 on success.
    int Write(const DayImage& image);
    // Marks the journal finished (its mark blanked): the diary holds its image. The file itself
    // stays (so a save changes no folder entry and no file size) until the SaveJournal is
    // destroyed; a finished journal has nothing to replay.
    void Clear();

private:
    std::string m_path;
    engine::OsFile m_file;
};

// The journals beside the diary left by programs that ended mid-save (their lock is free),
// oldest first; `own` (this process's journal) is never among them.
std::vector<std::string> OrphanJournals(const std::string& diaryFile, const std::string& own);

struct ReplayResult {
    int replayed = 0;  // complete journals written over the diary
    int dropped = 0;   // incomplete ones removed
};

// Replays the orphan journals into the diary, which the caller holds under its file lock. The
// index is rebuilt first when there is a complete journal (the ended save may have left it
// half-written). Engine failures raise; a journal that could not be applied stays.
ReplayResult ReplayJournals(datasets::TTzFileDataSet& diary, const std::string& own = {});

// Syncs the diary's table and index files to disk (header first), and its memo file too when
// `memo` is set.
int SyncDiaryFiles(datasets::TTzFileDataSet& diary, bool memo = true);

}  // namespace zelko::diary
