// The daily-log settings as the settings window shows them, and the column chooser's model:
// which nutrient columns the daily log shows, page by page, and how wide they are. Plain data
// in, plain data out; the windows bind check boxes and choices to it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/user_rec.h"

namespace zelko::profile {

// The choices of the settings window, in their list order.
inline constexpr std::array<std::string_view, 4> kMealChoices{"Three", "Four", "Five", "Six"};
inline constexpr std::array<std::string_view, 2> kDailyTotalsChoices{"Yes", "No"};
inline constexpr std::array<std::string_view, 6> kSummaryChoices{
    "Basic", "Calorie Counter", "Healthy Heart", "Points", "Zone", "Gram Counter"};

// What the settings window shows for a profile.
struct LogSettingsChoice {
    std::string meals = "Five";       // one of kMealChoices
    std::string dailyTotals = "Yes";  // "Yes" or "No"
    std::string summary = "Basic";    // one of kSummaryChoices
};

// "dailymeals" compared without regard to case (anything unknown shows "Five"); "Yes" only for
// "showdaytotals" exactly "true"; the kind whose lower-cased text equals "summarytype" exactly,
// else "Basic".
LogSettingsChoice ReadLogSettings(const TUserRec& rec);
// The reverse on Save: "dailymeals" as shown, "showdaytotals" "true"/"false", "summarytype" the
// kind lower-cased. A choice outside the lists is written as its default ("Five", "basic").
void WriteLogSettings(const LogSettingsChoice& choice, TUserRec& rec);

// One row of the nutrient table, as read in the order of its class-and-number tag.
struct NutrientRow {
    std::string classname;
    std::string tagname;
    std::string nutrdesc;
};

// One nutrient the chooser offers.
struct DisplayEntry {
    std::string description;
    std::string field;
    bool checked = false;
    int width = 45;
};

// The column chooser's pages and flags. Load, let the user tick, then Save into a record.
class DisplayOptions {
  public:
    static constexpr int kPageCount = 5;
    static constexpr int kPageEntries = 20;  // rows of a class after the 20th are left out
    static constexpr int kBoxes = 11;        // check boxes shown at once
    static constexpr int kDefaultWidth = 45;
    static constexpr int kMinColumns = 2;
    static const std::array<std::string_view, kPageCount> kPageNames;  // "Energy" ... "Other"

    // Fills the pages from the rows (trimmed class, field and description; rows of another class,
    // without a field name, with a "#" in it or repeating one already offered are skipped) and
    // checks the entries named in the record's display list, taking their widths.
    void Load(const std::vector<NutrientRow>& rows, const TUserRec& rec);

    const std::vector<DisplayEntry>& page(int page) const {
        return m_pages.at(static_cast<std::size_t>(page));
    }
    void SetChecked(int page, int entry, bool checked);
    // Select All / Select None: every entry of the page, shown or scrolled out of view.
    void SetAll(int page, bool checked);
    int CheckedCount() const;

    // Why Save must refuse (more than the display list holds, or fewer than two columns, which
    // the next loading of the profile would replace by the default columns); nothing when it may.
    std::optional<std::string> SaveProblem() const;
    // Empties the record's display list and writes the checked entries page by page as
    // field#width (at most the list's 60 slots).
    void Save(TUserRec& rec) const;

  private:
    std::array<std::vector<DisplayEntry>, kPageCount> m_pages;
};

// A display entry's width: the part after the first "#" when it is a whole number from 1 to 999,
// else kDefaultWidth (no "#", "0", "abc", "-5", "99999").
int DisplayWidth(std::string_view entry);
// The part of a display entry before its first "#" (the whole entry without one).
std::string_view DisplayField(std::string_view entry);

// The scroll bar beside the boxes: shown from 12 entries, from 1 to count - 10.
struct ChooserScroll {
    bool visible = false;
    int maximum = 1;
};
ChooserScroll ScrollFor(int entryCount);

}  // namespace zelko::profile
