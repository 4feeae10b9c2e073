// Menu files (".mnu", INI format): section [Menu] with "description" and "foodcount", section
// [Foods] with one diary record per key "1" ... "foodcount" and, for a meal note, its text under
// "<n>note". A record is "#!#" + value for every field from the date on, in table order (the
// memo's place repeats the field before it); values are escaped as the recipe files escape them.
// The reader checks the whole file first: bytes in, a menu or one clear message out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/diary_fields.h"

namespace zelko::menus {

// Files beyond this size are refused unread (a full 31-day menu takes well under 1 MB).
inline constexpr std::size_t kMaxMenuFileBytes = 4u * 1024u * 1024u;
// More entries than a full menu can hold (31 days of 6 meals of 99 foods and 6 notes).
inline constexpr int kMaxMenuEntries = 31 * 6 * 100 + 1;

// One record of a menu file: its date as stored and its values by field, in the layout's order
// (the memo field's value is empty; a note's text is in memo).
struct MenuFileRecord {
    std::string date;
    int index = 0;
    std::vector<std::string> texts;  // by field of the layout (character fields), trimmed
    std::vector<double> numbers;     // by field of the layout (numeric fields)
    std::optional<std::string> memo;
    friend bool operator==(const MenuFileRecord&, const MenuFileRecord&) = default;
};

struct MenuFileContent {
    std::string description;
    std::vector<MenuFileRecord> records;
};

struct MenuFileRead {
    bool ok = false;
    MenuFileContent menu;
    std::string message;  // why the file was refused
};

// The kinds a menu file carries: food lines, the name record (50) and meal notes (80-85).
bool IsMenuFileKind(int index);

// Reads a menu file's bytes against the diary's layout (person first, then date ...).
MenuFileRead ReadMenuText(std::string_view bytes, const std::vector<diary::FieldInfo>& layout);

// The file's bytes for the menu.
std::string MenuFileText(const MenuFileContent& menu, const std::vector<diary::FieldInfo>& layout);

// The suggested export name: the title lower-cased, only its letters a-z and digits, at most 8
// of them, then ".mnu"; empty when the title has none.
std::string SuggestedMenuFileName(std::string_view title);

// A note's text in its key: CR "<13>", LF "<10>", TAB "<9>"; and the way back.
std::string EncodeNote(std::string_view text);
std::string DecodeNote(std::string_view text);

}  // namespace zelko::menus
