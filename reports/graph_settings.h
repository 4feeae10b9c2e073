// The graph settings as the "Display..." dialog edits them: read from the profile's texts
// (a text no list holds shows the list's first item, an unreadable date shows today), changed
// by the user's choices, and written back as texts only when the user presses OK.
#pragma once

#include <string>
#include <vector>

#include "profile/user_rec.h"
#include "reports/graph_values.h"

namespace zelko::reports {

// The line between groups of the type and period lists; choosing it picks a real item.
inline constexpr std::string_view kSeparatorLine = "--------------------";

struct SeriesChoice {
    std::string type, data, style, colour;
};

struct GraphForm {
    SeriesChoice primary;
    bool withSecondary = false;
    SeriesChoice secondary;
    std::string period;
    bool latest = true;
    Date from{}, to{};
};

// The primary type list: "Daily Summary", a separator line, then the detail types.
std::vector<std::string> PrimaryTypeList();
// The secondary type list: the detail types only.
std::vector<std::string> SecondaryTypeList();
// The period list with separator lines between days, weeks, months and years.
std::vector<std::string> PeriodList();

// The item a choice in a list with separator lines ends on: a separator picks the item above
// it in the period list, "Daily Summary" in the type list.
std::string PeriodPicked(int row);
std::string PrimaryTypePicked(int row);

GraphForm ReadGraphForm(const profile::TUserRec& user, const std::vector<NutrientRow>& rows, Date today);

// Whether a daily summary is chosen: its style, colour, secondary, period and end date are
// not the user's to edit.
inline bool IsSummaryForm(const GraphForm& form) {
    return form.primary.type == kDailySummary;
}

// The user chose a primary type: its data list's first item, and for a daily summary today as
// both dates and the period "1 day", for a detail graph the month up to today and "1 month".
void ChoosePrimaryType(GraphForm& form, const std::string& type, const std::vector<NutrientRow>& rows,
                       Date today);
// The user chose a secondary type or item: the secondary series is switched on.
void ChooseSecondaryType(GraphForm& form, const std::string& type, const std::vector<NutrientRow>& rows);

// Why OK cannot store the form, empty when it can: a date range over ten years is refused.
std::string RangeProblem(const GraphForm& form);

// Writes every choice into the profile's graph texts.
void StoreGraphForm(const GraphForm& form, profile::TUserRec& user);

}  // namespace zelko::reports
