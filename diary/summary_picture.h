// What the "Daily Summary" picture shows for each summary type: its named values, the
// calorie target it measures against, and each gauge's and bar's fill, colour and texts. The
// window draws this model at its own pixel positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diary/day_totals.h"
#include "diet/goal_settings.h"

namespace zelko::diary {

inline constexpr int kGaugeHeight = 55;    // pixels of a gauge's frame
inline constexpr int kGaugeTargetAt = 33;  // the target's height in a gauge
inline constexpr int kBarWidth = 33;       // pixels of a bar's frame
inline constexpr int kBalanceMinimum = -1500, kBalanceMaximum = 1000;
inline constexpr int kExerciseMaximum = 400;

// The calorie target the picture measures against: the profile's target while "calbased" is
// off or "calzelk" is on, else "caloverideval" (the profile's target when that is below 1).
int PictureCalorieTarget(const diet::GoalSettings& plan, int calorieTarget);

// The points allowance of the points summary: "pointsvalue" when "pointsmanual" is on, else
// round(target / 1800 × 38) when "pointsnorm" is on, else 100.
int SummaryPointsAllowance(const diet::GoalSettings& plan, int calorieTarget);

struct NamedText {
    std::string name;
    std::string text;
    friend bool operator==(const NamedText&, const NamedText&) = default;
};

// The named values handed to the picture: "calories", "sodium", "energybalance", "exercise",
// "cholesterol", "fiber" (whole numbers), "fatgram", "protgram", "carbgram", "fatcal",
// "carbcal", "protcal" (FormatWhole1), "fatper", "carbper", "protper" (the calorie parts as
// percent of the picture's target; "0" when it is below 1), "points" (rounded) and "netcarb".
std::vector<NamedText> SummaryValues(const DayValues& day, std::int64_t balance, int exerciseCalories,
                                     int pictureTarget);

enum class FillColour { Green, Red, Grey };

enum class GaugeKind {
    Target,    // scale 0 ... round(target × 1.666), the target at kGaugeTargetAt
    Balance,   // scale kBalanceMinimum ... kBalanceMaximum, target 0 shown as "even"
    Exercise,  // scale 0 ... kExerciseMaximum with the ticks "400", "200", "0"; always green
};

struct Gauge {
    GaugeKind kind = GaugeKind::Target;
    std::string caption;     // below the frame
    std::string targetText;  // beside the target's tick
    int fill = 1;            // filled pixels from the bottom, 1 ... kGaugeHeight - 1
    FillColour colour = FillColour::Green;
    std::string pointer;  // the value beside the pointer: at most 5 characters, else "^^^^"
};

struct Bar {
    std::string caption;     // left of the frame ("Fat:")
    std::string targetText;  // above its middle
    int fill = 1;            // filled pixels from the left, 1 ... kBarWidth
    FillColour colour = FillColour::Green;
    std::string today;  // the "Today" column's text: at most 4 characters, else "^^^^"
};

struct SummaryPicture {
    std::string type;  // the summary type drawn; an unknown one draws "basic"
    std::vector<Gauge> gauges;
    std::vector<Bar> bars;
    bool todayColumn = false;
    std::string netCarbs;  // "Net carbs: N g" under the gram counter, else empty
};

struct SummaryInputs {
    DayValues day;
    std::int64_t balance = 0;
    int exerciseCalories = 0;
    int calorieTarget = -1;  // the profile's; -1 until computed
};

// The picture of a summary type ("basic", "calorie counter", "healthy heart", "points",
// "zone", "gram counter"). A gauge or bar whose target is not above 0 shows the minimum fill in
// grey: there is nothing to measure against.
SummaryPicture BuildSummaryPicture(std::string_view summaryType, const SummaryInputs& in,
                                   const diet::GoalSettings& plan);

}  // namespace zelko::diary
