// The data work of recalculating the Daily Log page after any change to the day: totals,
// energy balance and meter, goal checks and the goal box, and the summary picture. The page
// draws the result; nothing here knows a widget.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diary/cal_meter.h"
#include "diary/day_totals.h"
#include "diary/summary_picture.h"
#include "diet/goal_checks.h"
#include "diet/goal_settings.h"

namespace zelko::diary {

struct RecalcInputs {
    std::span<const DayLine> lines;         // the day table's lines, any index
    std::span<const std::string> calsUsed;  // the exercise grid's "Cals Used" texts
    int metabolism = 0;                     // the whole part of the plan page's metabolism
    diet::GoalSettings plan;                // the profile's goals and values
    diet::GoalPerson person;                // calorie target, age and sex texts
    std::string summaryType;                // the profile's "summarytype"
    int goalOffset = 1;                     // the goal box's scroll position, kept across days
};

struct DaySummary {
    DayTotals totals;
    DayValues values;
    int exerciseCalories = 0;
    CalMeter meter;
    diet::GoalCheckResult goals;
    diet::GoalBoxView goalBox;
    std::vector<NamedText> pictureValues;
    SummaryPicture picture;
};

// The recommended allowances of the food catalogue, for the vitamins goal.
diet::AllowanceSource CatalogueAllowances();

DaySummary RecalcDay(const RecalcInputs& in, const diet::AllowanceSource& allowances = CatalogueAllowances());

}  // namespace zelko::diary
