/*
 * Moves menus between the diary table and menu files. MenuOfDiary gathers one menu's records from
 * its TAG1 range. ExportMenu turns those records into text with MenuFileText and writes the file
 * atomically. ReadMenuFile loads a size-capped file and passes it to ReadMenuText. ImportMenu
 * creates a fresh menu and appends each record to it. Every failure comes back as a message string
 * rather than an exception, and an import that fails partway deletes the menu it created.
 */
#include "menus/menu_file.h"

#include "datasets/UTzFDS.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "menus/memo_text.h"
#include "menus/menu_store.h"
#include "platform/atomic_file.h"
#include "recipes/table_locks.h"

namespace zelko::menus {

using datasets::TTzDbf;

namespace {

constexpr int kTagTAG1 = 1;

}  // namespace

MenuFileContent MenuOfDiary(TTzDbf& diary, int menu, std::string_view title) {
    diary::RaiseEngineErrors raise;
    MenuFileContent content;
    content.description = std::string(title);
    const std::vector<diary::FieldInfo> layout = diary::FieldsOf(diary);
    const int person = diary.FieldNo("person"), date = diary.FieldNo("date"), index = diary.FieldNo("index"),
              memo = diary.FieldNo("comments");
    diary.SetOrderTo(kTagTAG1);
    // The range key is "999", the menu's year and "01", so the read covers that menu's January
    // days.
    diary.ReadRange("999" + MenuYear(menu) + "01", [&](const datasets::TRangeRow& row) {
        MenuFileRecord record;
        record.date = row.text(date);
        record.index = int(row.number(index));
        // A row of another person, a date that is not a menu day, or a kind that menu files do not
        // carry is skipped; returning true keeps the range read going.
        if (int(row.number(person)) != diary::kMenuPerson || !MenuDayOfDate(record.date) || !IsMenuFileKind(record.index))
            return true;
        // texts and numbers are indexed like the layout: field i of the layout is read from column
        // i + 1 of the row.
        record.texts.resize(layout.size());
        record.numbers.resize(layout.size());
        for (std::size_t i = 0; i < layout.size(); ++i) {
            if (layout[i].name == "date") continue;  // kept in record.date
            if (layout[i].type == 'C')
                record.texts[i] = diary::Trimmed(row.text(int(i) + 1));
            else if (layout[i].type == 'N' || layout[i].type == 'F')
                record.numbers[i] = row.number(int(i) + 1);
        }
        // Only meal-note kinds carry a memo; when the comments field number is 0 the note is
        // stored as empty text.
        if (record.index >= diary::kFirstMealNote)
            record.memo = memo ? ReadMemoBlock(diary, row.memoBlock(memo), diary::kMaxCommentLength) : "";
        content.records.push_back(std::move(record));
        return true;
    });
    return content;
}

std::string ExportMenu(TTzDbf& diary, int menu, std::string_view title, const std::string& path) {
    std::string text;
    try {
        // A read failure throws under RaiseEngineErrors and is reported with CurrentFailureText;
        // in that case no file is written.
        text = MenuFileText(MenuOfDiary(diary, menu, title), diary::FieldsOf(diary));
    } catch (...) {
        return "The menu could not be read:\n" + diary::CurrentFailureText();
    }
    // The file is written only after the whole text has been built, so a failed read never leaves
    // a partial file.
    const platform::IoResult written = platform::WriteFileAtomically(path, text);
    if (!written.ok()) return "The menu file \"" + path + "\" could not be written.";
    return {};
}

MenuFileRead ReadMenuFile(TTzDbf& diary, const std::string& path) {
    std::string bytes;
    // A file that cannot be read, or is larger than kMaxMenuFileBytes, is refused here before any
    // parsing.
    if (!platform::ReadWholeFile(path, &bytes, kMaxMenuFileBytes).ok())
        return {false, {}, "The menu file \"" + path + "\" could not be read, or is too large to be a menu file."};
    return ReadMenuText(bytes, diary::FieldsOf(diary));
}

ImportResult ImportMenu(TTzDbf& diary, const MenuFileContent& content, int replace) {
    ImportResult result;
    // The menu to be replaced goes first; if it cannot be deleted, no new menu is created.
    if (replace && !DeleteMenu(diary, replace)) {
        result.message = "The menu \"" + MenuName(diary, replace) + "\" could not be deleted; nothing was imported.";
        return result;
    }
    const int menu = NewMenu(diary, content.description);
    if (!menu) {
        result.message = kNewMenuFailed;
        return result;
    }
    diary::RaiseEngineErrors raise;
    try {
        const std::vector<diary::FieldInfo> layout = diary::FieldsOf(diary);
        for (const MenuFileRecord& record : content.records) {
            if (record.index == diary::kPersonal) continue;  // the new menu has its name record
            diary.ClearRecord();
            // The loop stops at the shorter of the layout and record.texts, so fields beyond a
            // short record stay as ClearRecord left them.
            for (std::size_t i = 0; i < layout.size() && i < record.texts.size(); ++i) {
                const diary::FieldInfo& f = layout[i];
                // person and date are not copied from the file; both are set below for the new
                // menu.
                if (f.name == "person" || f.name == "date") continue;
                if (f.type == 'C')
                    diary.SetCField(f.name, record.texts[i]);
                else if (f.type == 'N' || f.type == 'F')
                    diary::SetNumber(diary, f, record.numbers[i]);
            }
            diary.SetLongField("person", diary::kMenuPerson);
            // The file's year is swapped for the new menu's year and the month and day are kept: a
            // date of "20010105" with MenuYear "2002" becomes "20020105".
            diary.SetCField("date", MenuYear(menu) + record.date.substr(4));
            // Only records that carry a memo (meal notes) set the comments field.
            if (record.memo) {
                const std::string stored = StoredMemoText(diary, *record.memo);
                diary.SetBlobField("comments", stored.data(), stored.size());
            }
            // When an append fails, the pending record is cancelled and the partly filled new menu
            // is deleted, so no half-imported menu stays behind.
            if (!recipes::WriteLocked(diary, &TTzDbf::ALock, &TTzDbf::AppendRec)) {
                diary.cancel();
                DeleteMenu(diary, menu);
                result.message = "The diary is in use by another program; the menu was not imported.";
                return result;
            }
        }
    } catch (...) {
        result.message = "The menu could not be imported:\n" + diary::CurrentFailureText();
        // Unlocking and cancelling have their own try, so DeleteMenu still runs when they fail.
        try {
            diary.UnLock();
            diary.cancel();
        } catch (...) {
        }
        DeleteMenu(diary, menu);
        return result;
    }
    // The new menu's number is set only after every record has been written; on any earlier return
    // it stays 0.
    result.menu = menu;
    return result;
}

}  // namespace zelko::menus
