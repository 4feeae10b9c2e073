// The day shown in the daily log, below the windows: loading a person's day from the diary
// into the day table (food lines) and the values the window shows (exercise rows, personal
// values, comment), saving it back safely, and the day-table operations the food grid calls
// for each edited cell. The main window keeps only the cell-level behaviour: it hands these
// functions what its grids and fields hold and shows what they return.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/day_image.h"
#include "diary/entry_kinds.h"

namespace zelko::datasets {
class TTzDbf;
class TTzVFile;
}  // namespace zelko::datasets

namespace zelko::diary {

class SaveJournal;

// The two tables of the day: the open diary and the open day table (the diary's fields, in
// memory). The main window owns both.
struct DayTables {
    datasets::TTzDbf& diary;
    datasets::TTzVFile& day;
};

// One row of the exercise grid as its cells show it.
struct ExerciseRow {
    std::string activity;
    std::string calsPerHour;
    std::string minutes;
    std::string calsUsed;
    friend bool operator==(const ExerciseRow&, const ExerciseRow&) = default;
};

// What the window shows of a loaded day besides the food lines in the day table.
struct LoadedDay {
    std::vector<ExerciseRow> exercise;  // in key order; the grid adds its one empty row when none
    std::string weight;                 // "" when none was logged
    std::string waist;                  // "" when not above 0
    std::string metabolism;             // the day's, else the metabolism the plan shows
    std::string comment;
    std::string menuTitle;              // the menu person's day name record
    bool anyRecord = false;             // any record of the day was loaded (else the help panel shows)
    bool indexRebuilt = false;          // the index pointed outside the table and was rebuilt
    // Messages to show ("Could not read comments; ..."); loading goes on after them.
    std::vector<std::string> messages;
    // Set when the day could not be read at all (the engine's text); the day table is empty then.
    std::string failure;
};

// Loads the person's day: empties the day table and fills it with the day's food lines
// (kinds 1-4, 6, 7, numbered 1, 2, 3 ... per kind in key order; lines whose name is "d" or
// empty with no calories are skipped); exercise, personal values and the comment come back in
// the result. An index that points outside the table is rebuilt and the day read again.
// planMetabolism: the metabolism the Diet Plan page shows (for a day that logged none).
LoadedDay LoadDay(DayTables tables, int person, std::string_view date, double planMetabolism);

// What the window holds of the day besides the day table.
struct DayInputs {
    int person = 0;
    std::string date;  // "yyyymmdd"
    std::vector<ExerciseRow> exercise;  // rows without an activity are not saved
    std::string weight, waist, metabolism;
    std::string comment;
    std::optional<std::string> menuTitle;  // the menu person's day: always saved as its name record
};

// The records a save of the day writes, in order: the day table's food lines (numbered per kind
// over the whole day), the exercise rows (numbered in grid order), the comment (cut to 4000
// characters), the personal values. A value too wide for its field refuses the image with a
// message naming the limit.
struct ImageOrRefusal {
    std::optional<DayImage> image;
    std::string refusal;
};
ImageOrRefusal BuildDayImage(datasets::TTzVFile& day, const DayInputs& inputs);

struct SaveResult {
    bool saved = false;
    // When not saved: what to tell the user; the window keeps the day shown and dirty.
    std::string message;
    int journalsReplayed = 0;  // ended saves of other programs completed first
};

// Saves the day: builds its image, takes the diary's file lock for the whole save, completes
// any save another program left half-done, writes the image to the journal (synced), over the
// day's records, syncs the diary's files and removes the journal. Meal notes and kinds it does
// not own stay as they are. Nothing is written when the image is refused or the lock stays held
// elsewhere (another program's save is waited for up to two seconds). The window calls VSave first.
SaveResult SaveDay(DayTables tables, SaveJournal& journal, const DayInputs& inputs);

// Packs the diary (File/Save, opening a user): the records saves left deleted go. Returns the
// message to show when it could not be packed ("" when it was).
std::string PackDiary(datasets::TTzDbf& diary);

// Removes from the day table the lines of the meal that the food grid no longer shows (their
// subindexes are not among `shown`), then packs the day table.
void VSave(datasets::TTzVFile& day, int mealIndex, const std::vector<int>& shown);

struct CellUpdate {
    int subindex = 0;     // the line's subindex (new for a new grid row, to go into column 0)
    std::string refusal;  // set when nothing was stored: the value does not fit its field
};

// Stores one edited food-grid cell into the day table. Fields other than desc and size are read
// as quantities; fields other than count are divided by the servings (0 counts as 1), as lines
// keep values per serving. Subindex 0 appends a new line (one above the meal's largest, count
// 1) for the person and date. A line that does not exist changes nothing.
CellUpdate f_UpdateVFile(datasets::TTzVFile& day, int mealIndex, int subindex, std::string_view text,
                         std::string_view field, double servings, int person, std::string_view date);

// A numeric field of the meal's line with that subindex; 0 when there is none.
double f_GetVFileValue(datasets::TTzVFile& day, int mealIndex, int subindex, std::string_view field);

// The largest subindex of the meal's lines in the day table (0 when it has none).
int LargestSubindex(datasets::TTzVFile& day, int mealIndex);

}  // namespace zelko::diary
