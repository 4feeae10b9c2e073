/*
 * Keeps menus inside the open diary: menu N is the menu person's records dated in the year 1900 +
 * N, and it exists while a name record of kind diary::kPersonal dated its day 1 does. Two helpers
 * look up records with ReadRange on tag 1: one finds the name record, the other collects every
 * record of the menu's year. The public functions build on them. Lookups try the numbers 1 to
 * kMaxMenus in turn, and writes go through recipes::WriteLocked under a record or append lock.
 * Each function that touches the diary first sets up diary::RaiseEngineErrors, so engine failures
 * arrive as exceptions. The writing functions catch these, release any lock quietly and answer
 * false or 0.
 */
#include "menus/menu_store.h"

#include <cstdio>

#include "datasets/UTzFDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "recipes/table_locks.h"

namespace zelko::menus {

using datasets::TTzDbf;

namespace {

// The index order that is selected before every range read in this file; the range keys built here
// are read against it.
constexpr int kTagTAG1 = 1;

bool IsValidMenu(int menu) { return menu >= 1 && menu <= kMaxMenus; }

// The key of the menu's name record: the menu person, day 1, kind 50.
std::string NameKey(int menu) { return diary::DayKey(diary::kMenuPerson, MenuDate(menu, 1)) + "50"; }

// The record number of the menu's name record; 0 when there is none.
std::uint32_t NameRecord(TTzDbf& diary, int menu, std::string* name = nullptr) {
    // Without this check a number outside 1-90 would still form a date and be looked up as if it
    // were a menu.
    if (!IsValidMenu(menu)) return 0;
    diary.SetOrderTo(kTagTAG1);
    const int person = diary.FieldNo("person"), date = diary.FieldNo("date"), index = diary.FieldNo("index"),
              desc = diary.FieldNo("desc");
    const std::string day1 = MenuDate(menu, 1);
    std::uint32_t found = 0;
    // A range is read by key prefix, so person, kind and date are checked again. Returning false
    // stops the read at the first match, so when there are duplicates the first one in key order
    // wins.
    diary.ReadRange(NameKey(menu), [&](const datasets::TRangeRow& row) {
        if (int(row.number(person)) != diary::kMenuPerson || int(row.number(index)) != diary::kPersonal ||
            row.text(date) != day1)
            return true;
        found = row.recNo();
        // The name is kept trimmed, which lets FindMenuNamed compare a trimmed name with a trimmed
        // name.
        if (name) *name = diary::Trimmed(row.text(desc));
        return false;
    });
    return found;
}

// The record numbers of every record of the menu's year, in key order.
std::vector<std::uint32_t> MenuRecords(TTzDbf& diary, int menu) {
    std::vector<std::uint32_t> records;
    diary.SetOrderTo(kTagTAG1);
    const int person = diary.FieldNo("person");
    // The prefix for menu 3 is "9991903". It matches records of any month of that year, not only
    // January, and each of them is deleted with the menu.
    diary.ReadRange("999" + MenuYear(menu), [&](const datasets::TRangeRow& row) {
        if (int(row.number(person)) == diary::kMenuPerson) records.push_back(row.recNo());
        return true;
    });
    return records;
}

// Builds the new record in the buffer from a cleared state. The result is whatever WriteLocked
// reports for the append under the append lock.
bool AppendNameRecord(TTzDbf& diary, int menu, std::string_view name) {
    diary.ClearRecord();
    diary.SetLongField("person", diary::kMenuPerson);
    diary.SetCField("date", MenuDate(menu, 1));
    diary.SetLongField("index", diary::kPersonal);
    diary.SetLongField("subindex", 1);
    diary.SetCField("desc", name);
    return recipes::WriteLocked(diary, &TTzDbf::ALock, &TTzDbf::AppendRec);
}

// Deletes the records under their record locks and packs; false when a lock was refused.
bool DeleteRecords(TTzDbf& diary, const std::vector<std::uint32_t>& records) {
    for (std::uint32_t record : records) {
        diary.Go(record);
        // Stops at the first refused lock, and the records before it stay deleted. That partial
        // delete is what NewMenu clears out before it reuses the number.
        if (!recipes::WriteLocked(diary, &TTzDbf::RLock, &TTzDbf::DeleteRec)) return false;
    }
    // Packs only when something was deleted and the file lock was granted. A refused file lock
    // still returns true: the records stay deleted but unpacked.
    if (!records.empty() && recipes::LockBriefly(diary, &TTzDbf::FLock)) {
        diary.Pack();
        diary.UnLock();
    }
    return true;
}

// Used in catch blocks. A failure here is swallowed so that the caller's false or 0 stands.
void UnlockQuietly(TTzDbf& diary) {
    try {
        diary.UnLock();
    } catch (...) {
    }
}

}  // namespace

std::string MenuYear(int menu) { return std::to_string(1900 + menu); }

std::string MenuDate(int menu, int day) {
    char text[16];
    // Menu 2, day 31 gives "19020131". The 16-byte buffer leaves room for numbers wider than the
    // format expects.
    std::snprintf(text, sizeof text, "%04d01%02d", 1900 + menu, day);
    return text;
}

int MenuOfDate(std::string_view date) {
    // The month must be "01" and the day must be 1-31. "19030105" gives 3, while "19910101" gives
    // 91, which is out of range and so returns 0.
    if (date.size() != 8 || date.substr(4, 2) != "01" || !MenuDayOfDate(date)) return 0;
    int year = 0;
    for (char c : date.substr(0, 4)) {
        if (c < '0' || c > '9') return 0;
        year = year * 10 + (c - '0');
    }
    return IsValidMenu(year - 1900) ? year - 1900 : 0;
}

int MenuDayOfDate(std::string_view date) {
    if (date.size() != 8 || date.substr(4, 2) != "01") return 0;
    const char a = date[6], b = date[7];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    // The day "00" or "32" falls outside 1-31 and gives 0.
    const int day = (a - '0') * 10 + (b - '0');
    return day >= 1 && day <= kMaxMenuDays ? day : 0;
}

bool MenuExists(TTzDbf& diary, int menu) {
    diary::RaiseEngineErrors raise;
    return NameRecord(diary, menu) != 0;
}

std::string MenuName(TTzDbf& diary, int menu) {
    diary::RaiseEngineErrors raise;
    std::string name;
    // A name record with an empty name is reported the same way as a missing menu.
    if (!NameRecord(diary, menu, &name) || name.empty()) return std::string(kUnnamedMenu);
    return name;
}

int FirstMenu(TTzDbf& diary) {
    diary::RaiseEngineErrors raise;
    for (int menu = 1; menu <= kMaxMenus; ++menu)
        if (NameRecord(diary, menu)) return menu;
    return 0;
}

bool SetMenuName(TTzDbf& diary, int menu, std::string_view name) {
    if (!IsValidMenu(menu)) return false;
    diary::RaiseEngineErrors raise;
    try {
        const std::uint32_t record = NameRecord(diary, menu);
        // When there is no name record, setting the name creates the menu.
        if (!record) return AppendNameRecord(diary, menu, name);
        diary.Go(record);
        diary.SetCField("desc", name);
        return recipes::WriteLocked(diary, &TTzDbf::RLock, &TTzDbf::ReplaceRec);
    } catch (...) {
        UnlockQuietly(diary);
        return false;
    }
}

int NewMenu(TTzDbf& diary, std::string_view name) {
    diary::RaiseEngineErrors raise;
    try {
        for (int menu = 1; menu <= kMaxMenus; ++menu) {
            // The first number without a name record is taken, even when a leftover record of that
            // year still exists.
            if (NameRecord(diary, menu)) continue;
            // Records an interrupted delete left would otherwise reappear in the new menu.
            if (!DeleteRecords(diary, MenuRecords(diary, menu))) return 0;
            return AppendNameRecord(diary, menu, name) ? menu : 0;
        }
    } catch (...) {
        UnlockQuietly(diary);
    }
    return 0;
}

bool DeleteMenu(TTzDbf& diary, int menu) {
    if (!IsValidMenu(menu)) return false;
    diary::RaiseEngineErrors raise;
    try {
        return DeleteRecords(diary, MenuRecords(diary, menu));
    } catch (...) {
        UnlockQuietly(diary);
        return false;
    }
}

std::vector<MenuListEntry> ListMenus(TTzDbf& diary) {
    diary::RaiseEngineErrors raise;
    std::vector<MenuListEntry> menus;
    for (int menu = 1; menu <= kMaxMenus; ++menu) {
        std::string name;
        if (NameRecord(diary, menu, &name)) menus.push_back({menu, name.empty() ? std::string(kUnnamedMenu) : name});
    }
    return menus;
}

int FindMenuNamed(TTzDbf& diary, std::string_view name) {
    diary::RaiseEngineErrors raise;
    const std::string wanted = diary::Trimmed(name);
    for (int menu = 1; menu <= kMaxMenus; ++menu) {
        std::string stored;
        if (NameRecord(diary, menu, &stored) && stored == wanted) return menu;
    }
    return 0;
}

}  // namespace zelko::menus
