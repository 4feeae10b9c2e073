// Menu files on disk: exporting a menu of the diary to a fresh file, and importing a checked
// file as a new menu (replacing a menu of the same name when the user chose so).
#pragma once

#include <string>
#include <string_view>

#include "menus/menu_file_text.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::menus {

inline constexpr std::string_view kNewMenuFailed = "Error:  the new menu could not be created";

// The menu's records as a file holds them (those a menu file can carry: food lines, the name
// record and meal notes of days 1-31), the title as description.
MenuFileContent MenuOfDiary(datasets::TTzDbf& diary, int menu, std::string_view title);

// Writes the menu to a fresh file at path, atomically (a file of that name is replaced whole).
// Empty on success, else the message to show.
std::string ExportMenu(datasets::TTzDbf& diary, int menu, std::string_view title, const std::string& path);

// Reads and checks the file at path against the diary's layout (a missing, unreadable or too
// large file is refused with a message).
MenuFileRead ReadMenuFile(datasets::TTzDbf& diary, const std::string& path);

struct ImportResult {
    int menu = 0;         // the new menu's number; 0 when nothing was imported
    std::string message;  // why not
};

// Creates a new menu named by the file's description and writes its records into it (the
// year made the new menu's, the name record already written by the creation). `replace`, when
// not 0, is the menu of the same name the user chose to overwrite: it is deleted first. Call
// only with a file that read and checked out. A write that fails takes the new menu away again.
ImportResult ImportMenu(datasets::TTzDbf& diary, const MenuFileContent& content, int replace);

}  // namespace zelko::menus
