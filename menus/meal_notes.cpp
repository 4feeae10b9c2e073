/*
 * Reads and writes one meal's note in the diary table. NoteRecord looks up the note's record under
 * TAG1 by the day key plus the note kind and reports its record number and memo block.
 * ReadMealNote turns that block into ANSI text through ReadMemoBlock. SaveMealNote either moves to
 * the found record or fills a blank one, sets the memo, and writes it under a lock. Both hold a
 * RaiseEngineErrors while they work and catch every failure, turning it into one of the fixed
 * messages, so nothing is thrown to the caller.
 */
#include "menus/meal_notes.h"

#include "datasets/UTzFDS.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "menus/memo_text.h"
#include "recipes/table_locks.h"

namespace zelko::menus {

using datasets::TTzDbf;

namespace {

constexpr int kTagTAG1 = 1;

// Tab positions count from the first note kind: tab 0 is kind kFirstMealNote, and the last valid
// tab is kLastMealNote - kFirstMealNote; a negative tab or one past that is rejected.
bool IsMealTab(int tab) { return tab >= 0 && tab <= diary::kLastMealNote - diary::kFirstMealNote; }

// The note record of the meal (its number, 0 for none) and its memo block.
std::uint32_t NoteRecord(TTzDbf& diary, int person, std::string_view date, int tab, std::int32_t* block) {
    // The range key below is the day key followed by the kind, so the table must be in TAG1 order
    // before the read.
    diary.SetOrderTo(kTagTAG1);
    const int kind = diary::kFirstMealNote + tab;
    const int personField = diary.FieldNo("person"), dateField = diary.FieldNo("date"),
              indexField = diary.FieldNo("index"), memoField = diary.FieldNo("comments");
    std::uint32_t found = 0;
    // The callback returns true to move on to the next row and false to stop; a row whose person,
    // date and index do not all match is passed over, and the first full match ends the search.
    diary.ReadRange(diary::DayKey(person, date) + std::to_string(kind), [&](const datasets::TRangeRow& row) {
        if (int(row.number(personField)) != person || row.text(dateField) != date ||
            int(row.number(indexField)) != kind)
            return true;
        found = row.recNo();
        *block = row.memoBlock(memoField);
        return false;
    });
    return found;
}

}  // namespace

NoteRead ReadMealNote(TTzDbf& diary, int person, std::string_view date, int tab) {
    NoteRead read;
    if (!IsMealTab(tab)) return read;
    diary::RaiseEngineErrors raise;
    std::int32_t block = 0;
    try {
        // A meal with no note record gives empty text and no message.
        if (!NoteRecord(diary, person, date, tab, &block)) return read;
        read.text = ReadMemoBlock(diary, block, diary::kMaxCommentLength);
    } catch (...) {
        read.message = kNoteReadFailure;
    }
    return read;
}

std::string SaveMealNote(TTzDbf& diary, int person, std::string_view date, int tab, std::string_view text) {
    if (!IsMealTab(tab)) return {};
    diary::RaiseEngineErrors raise;
    try {
        std::int32_t block = 0;
        const std::uint32_t record = NoteRecord(diary, person, date, tab, &block);
        // The text is cut to kMaxCommentLength before it is converted, so the memo written never
        // holds more than that many bytes.
        const std::string stored = StoredMemoText(diary, std::string(text.substr(0, diary::kMaxCommentLength)));
        if (record) {
            diary.Go(record);
        } else {
            // A new record gets the person, date, kind and a subindex of 0, which is what
            // NoteRecord matches on the next read.
            diary.ClearRecord();
            diary.SetLongField("person", person);
            diary.SetCField("date", date);
            diary.SetLongField("index", diary::kFirstMealNote + tab);
            diary.SetLongField("subindex", 0);
            diary.SetCField("desc", kNoteDesc);
        }
        diary.SetBlobField("comments", stored.data(), stored.size());
        // A found record is replaced under a record lock; a new one is appended under ALock.
        const bool written = record ? recipes::WriteLocked(diary, &TTzDbf::RLock, &TTzDbf::ReplaceRec)
                                    : recipes::WriteLocked(diary, &TTzDbf::ALock, &TTzDbf::AppendRec);
        if (!written) {
            diary.cancel();
            return std::string(kNoteWriteFailure);
        }
        return {};
    } catch (...) {
        // The clean-up has its own try so that a failure while unlocking cannot escape; the write
        // failure message is returned either way.
        try {
            diary.UnLock();
            diary.cancel();
        } catch (...) {
        }
        return std::string(kNoteWriteFailure);
    }
}

}  // namespace zelko::menus
