// The diary at start-up: opening it, repairing a diary that will not open, bringing older
// layouts to the current one, completing saves that other runs left half-done, and the
// placeholder record of an empty diary. Each step returns what to tell the user (exact texts);
// the main window shows them and asks the repair question.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::diary {

inline constexpr std::string_view kRepairQuestion =
    "Warning:  Your Diary file appears to have some corrupted entries.\n"
    "Would you like Zelko! to attempt to repair it?";
inline constexpr std::string_view kCannotRunCorrupted =
    "Sorry, cannot run with a corrupted file.\nPlease attempt repair or contact Quillon Software.";
inline constexpr std::string_view kRepairFailedStart =
    "Sorry, unable to repair your Diary file.\nPlease contact Quillon Software at ";

// Opens the diary component; the engine's text when it could not be opened ("" on success).
std::string OpenDiary(datasets::TTzDbf& diary);

struct RepairResult {
    bool repaired = false;
    int deleted = 0;      // damaged records removed
    std::string message;  // the failure message (repair failed: start-up stops after it)
};

// Repairs "diary.dbf" in the data folder, the diary component being closed: clears the table's
// production-index flag and deletes its index file, then deletes (and packs away) every record
// that holds a control byte other than CR and LF in any field. Bytes above 126 (accented
// letters) are text, not damage. The failure message ends with the support address.
RepairResult RepairDiary(const std::string& dataDir, std::string_view supportAddress);

struct UpgradeResult {
    int steps = 0;        // layout conversions made (0, 1 or 2)
    std::string failure;  // the engine's text when a conversion failed (the old diary stands)
};

// Brings the open diary to the current layout: cal 5 wide goes through "newstruc.dbf", then count
// 5 wide or with 1 decimal through "newstruc2.dbf" (a diary needing both is copied once, straight
// into "newstruc2.dbf": the result is the same). The records are copied with their memos into
// the conversion table, which then replaces the diary's table and memo file together by rename;
// the old pair is kept until the new diary opens. The diary is open again afterwards.
UpgradeResult UpgradeDiary(const std::string& dataDir, datasets::TTzDbf& diary);

// Puts back the diary's table and memo kept by an upgrade that was cut short before the new
// ones were in place. True when it restored them.
bool RestoreInterruptedUpgrade(const std::string& dataDir);

// Appends the placeholder record (person 0, date "00000000", kind 0) to a diary without any
// record. True when it was added.
bool EnsurePlaceholder(datasets::TTzDbf& diary);

struct StartupResult {
    bool stop = false;                  // start-up ends after the messages
    std::vector<std::string> messages;  // to show, in order
    int journalsReplayed = 0;
};

// The whole start-up of the diary, in order: a kept pair of an interrupted upgrade is put back;
// the diary opens, or the user is asked (askRepair with kRepairQuestion) and it is repaired and
// opened again (No, a failed repair or a diary still closed stop start-up); older layouts are
// upgraded; saves left half-done by ended runs are completed. The placeholder comes later
// (after the catalogue is prepared): EnsurePlaceholder.
StartupResult StartDiary(const std::string& dataDir, datasets::TTzDbf& diary,
                         const std::function<bool(std::string_view question)>& askRepair,
                         std::string_view supportAddress);

}  // namespace zelko::diary
