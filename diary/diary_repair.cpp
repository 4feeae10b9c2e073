/*
 * Handles the diary table at start-up: it puts back files kept by a cut-short upgrade, opens the
 * table, repairs one that will not open, converts older layouts and replays unfinished saves.
 * StartDiary runs these steps in that order and collects messages for its caller instead of
 * showing them. Repair and conversion work on the files directly, using std::filesystem and raw
 * header reads, alongside the table components. Engine calls run under RaiseEngineErrors, so
 * failures arrive as exceptions that CurrentFailureText turns into text. A conversion keeps the
 * old table and memo under "-old" names until the new pair opens, so a failure can be rolled back.
 */
#include "diary/diary_repair.h"

#include <filesystem>
#include <fstream>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/diary_tables.h"
#include "diary/engine_scope.h"
#include "diary/save_journal.h"
#include "engine/os_file.h"

namespace zelko::diary {

namespace fs = std::filesystem;
using datasets::TTzDbf;

namespace {

// Header byte holding the production-index flag, which RepairDiary clears so the table opens
// without its index.
constexpr std::uint64_t kIndexFlagOffset = 28;
// The upgrade keeps the diary's old table and memo under these names until the new pair opens.
constexpr const char* kKeptSuffix = "-old";

// An empty folder means the bare file name, which is resolved against the current directory.
std::string InFolder(const std::string& dir, const char* file) { return dir.empty() ? file : dir + "/" + file; }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The memo file beside a table, in whichever letter case it has; "" when there is none.
std::string MemoFileOf(const std::string& table) {
    // Lower case is tried first, so when both spellings exist the ".dbt" file is returned.
    for (const char* extension : {".dbt", ".DBT"}) {
        const std::string memo = datasets::CompanionFileName(table, extension);
        if (Exists(memo)) return memo;
    }
    return {};
}

void RemoveIndexFiles(const std::string& table) {
    std::error_code ec;
    // Errors go into ec and are ignored, so a file that does not exist is not a failure.
    for (const char* extension : {".MDX", ".mdx"}) fs::remove(datasets::CompanionFileName(table, extension), ec);
}

void RemoveTableFiles(const std::string& table) {
    std::error_code ec;
    fs::remove(table, ec);
    for (const char* extension : {".dbt", ".DBT"}) fs::remove(datasets::CompanionFileName(table, extension), ec);
    RemoveIndexFiles(table);
}

std::string KeptName(const std::string& file) {
    const fs::path p(file);
    // "diary.dbf" becomes "diary-old.dbf" in the same folder, and "diary.dbt" becomes
    // "diary-old.dbt".
    return (p.parent_path() / (p.stem().string() + kKeptSuffix + p.extension().string())).string();
}

void Rename(const std::string& from, const std::string& to) {
    // The throwing overload is used so that a failed step of the swap reaches Convert's rollback.
    fs::rename(from, to);  // raises with the system's reason
}

// A record whose bytes hold a control character other than CR and LF (or whose deletion flag is
// neither blank nor "*") was damaged; accented letters and other bytes above 126 are text.
bool IsDamaged(const std::string& record) {
    // The first byte is the deletion flag; an empty record counts as damaged.
    if (record.empty() || (record[0] != ' ' && record[0] != '*')) return true;
    for (std::size_t i = 1; i < record.size(); ++i) {
        const auto b = static_cast<unsigned char>(record[i]);
        if (b < 32 && b != '\n' && b != '\r') return true;
    }
    return false;
}

// Numbers of the damaged records, read straight from the file's bytes.
std::vector<std::uint32_t> DamagedRecords(const std::string& table) {
    std::ifstream in(table, std::ios::binary);
    unsigned char header[32];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) throw std::runtime_error("The diary's header cannot be read.");
    // Bytes 8-9 and 10-11 are the little-endian header and record lengths. A valid header needs
    // more than its 32 fixed bytes, and a record needs its flag plus at least one byte.
    const std::size_t headerLength = header[8] | (header[9] << 8);
    const std::size_t recordLength = header[10] | (header[11] << 8);
    if (headerLength < 33 || recordLength < 2) throw std::runtime_error("The diary's header is damaged.");
    in.seekg(std::streamoff(headerLength));
    std::vector<std::uint32_t> damaged;
    std::string record(recordLength, '\0');
    // Records are numbered from 1 in file order. The loop stops at the first short read, so a
    // trailing partial record is not checked.
    for (std::uint32_t n = 1; in.read(record.data(), std::streamsize(recordLength)); ++n)
        if (IsDamaged(record)) damaged.push_back(n);
    return damaged;
}

template <typename Make>
void Convert(const std::string& dataDir, TTzDbf& diary, Make makeConversion) {
    const std::string diaryFile = diary.DbfFileName();
    auto conversion = makeConversion(dataDir);
    const std::string conversionFile = conversion->DbfFileName();
    // Files left by an earlier conversion are removed first, so AppendFrom fills an empty table.
    RemoveTableFiles(conversionFile);
    conversion->open();
    // The append lock keeps other programs from adding to the conversion table while the copy
    // runs.
    if (!conversion->ALock()) throw std::runtime_error("The conversion table \"" + conversionFile + "\" is in use.");
    conversion->AppendFrom(diaryFile);  // the memos are copied into the conversion's own memo file
    conversion->UnLock();
    conversion->close();

    const std::string diaryMemo = MemoFileOf(diaryFile);
    const std::string conversionMemo = MemoFileOf(conversionFile);
    const std::string newMemo =
        diaryMemo.empty() ? datasets::CompanionFileName(diaryFile, fs::path(conversionMemo).extension().string()) : diaryMemo;
    diary.close();
    const std::string keptTable = KeptName(diaryFile);
    const std::string keptMemo = diaryMemo.empty() ? std::string() : KeptName(diaryMemo);
    try {
        // The old pair is kept aside, the new pair takes its names, the old index goes (the
        // diary builds a new one as it opens).
        Rename(diaryFile, keptTable);
        if (!diaryMemo.empty()) Rename(diaryMemo, keptMemo);
        Rename(conversionFile, diaryFile);
        if (!conversionMemo.empty()) Rename(conversionMemo, newMemo);
        RemoveIndexFiles(diaryFile);
        RemoveIndexFiles(conversionFile);
        diary.open();
    } catch (...) {
        // Back to the old pair, whatever part of the swap was made.
        if (diary.active()) diary.close();
        std::error_code ec;
        // There is only something to undo once the old table has been moved aside; then whatever
        // sits under the diary's names came from the conversion and is removed before the kept
        // files return.
        if (Exists(keptTable)) {
            fs::remove(diaryFile, ec);
            if (diaryMemo.empty()) fs::remove(newMemo, ec);
            if (!keptMemo.empty() && Exists(keptMemo)) {
                fs::remove(diaryMemo, ec);
                fs::rename(keptMemo, diaryMemo, ec);
            }
            fs::rename(keptTable, diaryFile, ec);
        }
        RemoveIndexFiles(diaryFile);
        diary.open();
        // The failure is rethrown after the old diary has reopened, so UpgradeDiary reports it
        // while the diary stays usable.
        throw;
    }
    std::error_code ec;
    // The kept pair is deleted only after the new diary has opened.
    fs::remove(keptTable, ec);
    if (!keptMemo.empty()) fs::remove(keptMemo, ec);
}

int FieldWidth(TTzDbf& diary, const char* name) {
    const int n = diary.FieldNo(name);
    return n ? diary.FieldLen(n) : 0;
}

}  // namespace

std::string OpenDiary(TTzDbf& diary) {
    // Engine failures while opening become exceptions here, so both a throw and a table that stays
    // inactive yield a message.
    RaiseEngineErrors raise;
    try {
        diary.open();
        return diary.active() ? std::string() : std::string("The diary could not be opened.");
    } catch (...) {
        return CurrentFailureText();
    }
}

RepairResult RepairDiary(const std::string& dataDir, std::string_view supportAddress) {
    RepairResult result;
    RaiseEngineErrors raise;
    const std::string table = InFolder(dataDir, "diary.dbf");
    try {
        {
            // The OsFile exists only in this block, which ends before the index files are removed
            // and the records are scanned.
            engine::OsFile file;
            if (int code = file.open(table, engine::OpenMode::Compatibility()); code != 0)
                throw std::runtime_error(engine::ErrorText(code));
            const std::uint8_t noIndex = 0;
            if (int code = file.writeAt(kIndexFlagOffset, &noIndex, 1); code != 0)
                throw std::runtime_error(engine::ErrorText(code));
        }
        RemoveIndexFiles(table);
        // The damaged records are found from the raw file bytes, without going through the table
        // component.
        const std::vector<std::uint32_t> damaged = DamagedRecords(table);
        auto repair = datasets::tables::MakeDiaryRepairTable(dataDir);
        repair->open();
        // The record numbers match the component's 1-based Go positions; each record is locked on
        // its own while it is marked deleted.
        for (std::uint32_t n : damaged) {
            repair->Go(n);
            if (!repair->RLock()) throw std::runtime_error("A damaged record is locked by another program.");
            repair->DeleteRec();
            repair->UnLock();
        }
        // Pack needs the whole file locked, so it runs only when something was deleted, and it
        // removes the deleted records for good.
        if (!damaged.empty()) {
            if (!repair->FLock()) throw std::runtime_error("The diary is in use by another program.");
            repair->Pack();
            repair->UnLock();
        }
        repair->close();
        result.repaired = true;
        result.deleted = int(damaged.size());
    } catch (...) {
        // Every failure gives the same message ending with the support address, and repaired stays
        // false.
        result.message = std::string(kRepairFailedStart) + std::string(supportAddress);
    }
    return result;
}

UpgradeResult UpgradeDiary(const std::string& dataDir, TTzDbf& diary) {
    UpgradeResult result;
    RaiseEngineErrors raise;
    try {
        // Count is old when it is 5 wide or has 1 decimal. This is checked again after the first
        // conversion, because the diary's fields have changed by then.
        auto countIsOld = [&] {
            const int count = diary.FieldNo("count");
            return count && (diary.FieldLen(count) == 5 || diary.FieldDec(count) == 1);
        };
        if (FieldWidth(diary, "cal") == 5) {
            // The first step's layout still has the old count, so the second step always
            // follows; copying straight into the current layout gives the same diary in one copy.
            if (countIsOld()) {
                Convert(dataDir, diary, datasets::tables::MakeNewStruc2Table);
                result.steps += 2;
            } else {
                Convert(dataDir, diary, datasets::tables::MakeNewStrucTable);
                ++result.steps;
            }
        }
        // This also runs after a "newstruc" conversion, whose layout still has the old count, and
        // for a diary whose cal field is already current.
        if (countIsOld()) {
            Convert(dataDir, diary, datasets::tables::MakeNewStruc2Table);
            ++result.steps;
        }
    } catch (...) {
        result.failure = CurrentFailureText();
    }
    return result;
}

bool RestoreInterruptedUpgrade(const std::string& dataDir) {
    const std::string table = InFolder(dataDir, "diary.dbf");
    // Nothing is done unless the diary's table is missing and its kept copy exists; a present
    // table means the swap either finished or never started.
    if (Exists(table) || !Exists(KeptName(table))) return false;
    const std::string keptMemo = MemoFileOf(KeptName(table));
    std::error_code ec;
    if (!keptMemo.empty()) {
        // The kept memo goes back under the diary's name with its own extension case, replacing
        // any memo the conversion had already moved in.
        const std::string memo = datasets::CompanionFileName(table, fs::path(keptMemo).extension().string());
        fs::remove(memo, ec);
        fs::rename(keptMemo, memo, ec);
    }
    RemoveIndexFiles(table);
    fs::rename(KeptName(table), table, ec);
    // Only the last rename's outcome decides the result, because each call with ec resets it.
    return !ec;
}

bool EnsurePlaceholder(TTzDbf& diary) {
    RaiseEngineErrors raise;
    // A diary that has records, or whose append lock fails, is left alone.
    if (diary.RecCount() != 0 || !diary.ALock()) return false;
    // Another program may have appended meanwhile; the append lock keeps others out now.
    const bool empty = diary.RecCount() == 0;
    if (empty) {
        diary.ClearRecord();
        diary.SetLongField("person", 0);
        diary.SetCField("date", "00000000");
        diary.SetLongField("index", 0);
        diary.AppendRec();
    }
    diary.UnLock();
    return empty;
}

StartupResult StartDiary(const std::string& dataDir, TTzDbf& diary,
                         const std::function<bool(std::string_view)>& askRepair, std::string_view supportAddress) {
    StartupResult result;
    // Kept files are restored before the open, so a cut-short upgrade does not leave the diary
    // missing.
    RestoreInterruptedUpgrade(dataDir);
    if (!OpenDiary(diary).empty()) {
        if (!askRepair(kRepairQuestion)) {
            result.stop = true;
            result.messages.emplace_back(kCannotRunCorrupted);
            return result;
        }
        const RepairResult repair = RepairDiary(dataDir, supportAddress);
        // Running on without a diary would lose everything entered in the session.
        if (!repair.message.empty() || !OpenDiary(diary).empty()) {
            result.stop = true;
            result.messages.push_back(repair.message.empty()
                                          ? std::string(kRepairFailedStart) + std::string(supportAddress)
                                          : repair.message);
            return result;
        }
    }
    // An upgrade failure is reported but start-up goes on, because Convert reopened the old diary.
    const UpgradeResult upgrade = UpgradeDiary(dataDir, diary);
    if (!upgrade.failure.empty())
        result.messages.push_back("Your diary could not be brought to the current layout; it stays as it was.\n" +
                                  upgrade.failure);
    RaiseEngineErrors raise;
    try {
        // Journals are replayed only while the whole file is locked; if the lock fails they are
        // left for a later run.
        if (diary.active() && diary.FLock()) {
            result.journalsReplayed = ReplayJournals(diary).replayed;
            diary.UnLock();
        }
    } catch (...) {
        result.messages.push_back("A day saved by an earlier run could not be completed:\n" + CurrentFailureText());
        // Unlock errors are swallowed, so the message reported is the one about the replay.
        try {
            diary.UnLock();
        } catch (...) {
        }
    }
    return result;
}

}  // namespace zelko::diary
