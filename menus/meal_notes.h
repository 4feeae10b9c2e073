// Meal notes: a free text per meal and day (a person's or a menu day's), kept in the diary as
// a record of kind 80 + the meal's tab position with the text in its comments memo.
#pragma once

#include <string>
#include <string_view>

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::menus {

inline constexpr std::string_view kNoteDesc = "Meal Note";
inline constexpr std::string_view kNoteReadFailure =
    "Could not read comments; there is a problem with your Diary.DBT file.";
inline constexpr std::string_view kNoteWriteFailure =
    "Could not set comments, there is a problem with your diary.DBT file.";

struct NoteRead {
    std::string text;     // at most 4000 characters; empty when the meal has no note
    std::string message;  // the read failure, with whatever was read kept
};

// The note of the meal at tab position `tab` (0-5) on the person's day "yyyymmdd".
NoteRead ReadMealNote(datasets::TTzDbf& diary, int person, std::string_view date, int tab);

// Writes the note (cut to 4000 characters) into the meal's note record, or a new one. Returns
// the message to show; empty when it was written.
std::string SaveMealNote(datasets::TTzDbf& diary, int person, std::string_view date, int tab, std::string_view text);

}  // namespace zelko::menus
