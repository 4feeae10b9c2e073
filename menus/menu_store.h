// Menus stored in the diary: menu N (1-90) is the diary's menu person (999) in the year
// 1900 + N, its day D (1-31) that year's D January. A menu exists while its name record (kind
// 50 on day 1) does. These functions name, create, list and delete menus on the open diary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::menus {

inline constexpr int kMaxMenus = 90;
inline constexpr int kMaxMenuDays = 31;
// What a menu without a name (or a missing menu) is called.
inline constexpr std::string_view kUnnamedMenu = "{unnamed menu}";

// "yyyymmdd" of the menu's day: 1 January of 1900 + menu, plus day - 1.
std::string MenuDate(int menu, int day);
// The menu's year as text ("1903" for menu 3).
std::string MenuYear(int menu);
// The menu number (1-90) of a menu date, 0 for any other date.
int MenuOfDate(std::string_view date);
// The menu day (1-31) of a menu date, 0 for any other date.
int MenuDayOfDate(std::string_view date);

// The menu has a name record.
bool MenuExists(datasets::TTzDbf& diary, int menu);
// The menu's name, trimmed; "{unnamed menu}" when it is empty or the menu does not exist.
std::string MenuName(datasets::TTzDbf& diary, int menu);
// The smallest menu number with a name record; 0 when there is none.
int FirstMenu(datasets::TTzDbf& diary);
// Replaces the name record's name, or creates the record. False when the diary stayed locked.
bool SetMenuName(datasets::TTzDbf& diary, int menu, std::string_view name);
// Creates the name record of the smallest free number and returns that number; records a
// delete left behind in that year go first. 0 when all 90 exist or the diary stayed locked.
int NewMenu(datasets::TTzDbf& diary, std::string_view name);
// Deletes every record of the menu (each under its record lock), then packs the diary under
// its file lock (when another program keeps it open the records stay deleted, unseen). False
// when a record could not be locked: the menu may then be partly deleted (NewMenu cleans up).
bool DeleteMenu(datasets::TTzDbf& diary, int menu);

struct MenuListEntry {
    int number = 0;
    std::string name;  // as MenuName gives it
    friend bool operator==(const MenuListEntry&, const MenuListEntry&) = default;
};
// Every existing menu in number order (all 90 numbers are looked at).
std::vector<MenuListEntry> ListMenus(datasets::TTzDbf& diary);
// The smallest menu whose trimmed name equals the trimmed name; 0 when none.
int FindMenuNamed(datasets::TTzDbf& diary, std::string_view name);

}  // namespace zelko::menus
