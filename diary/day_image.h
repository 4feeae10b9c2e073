// The image of a saved day: every record a save writes for one person's day (food lines,
// exercise, personal values, comment), field by field. A save writes the image over the day's
// records; the save journal keeps a copy of it until the diary holds it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelko::datasets {
class TTzFileDataSet;
}

namespace zelko::diary {

struct ImageRecord {
    // Character fields by name (text as the program holds it, ANSI).
    std::vector<std::pair<std::string, std::string>> texts;
    // Numeric fields by name; a field named in neither list is written blank.
    std::vector<std::pair<std::string, double>> numbers;
    // The comments memo; nothing for a record without one.
    std::optional<std::string> memo;

    // The record's kind (its "index" number); -1 when it names none.
    int index() const {
        for (const auto& [name, value] : numbers)
            if (name == "index") return int(value);
        return -1;
    }
    friend bool operator==(const ImageRecord&, const ImageRecord&) = default;
};

struct DayImage {
    int person = 0;
    std::string date;  // "yyyymmdd"
    std::vector<ImageRecord> records;

    friend bool operator==(const DayImage&, const DayImage&) = default;
};

// Writes the image over the day's records of the diary, which the caller holds under its file
// lock: the records of the day whose kind a save owns are reused in key order (every field
// rewritten, a memo a record no longer needs freed), records the image does not need are
// deleted (left for the next pack), further records appended. Records of other kinds and
// other days are not touched. Engine failures raise. True when a memo was written or freed.
bool WriteDayImage(datasets::TTzFileDataSet& diary, const DayImage& image);

}  // namespace zelko::diary
