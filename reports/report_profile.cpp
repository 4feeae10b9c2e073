/*
 * Draws the personal profile report and the diet goals report onto the first page, and turns a
 * stored user record into the inputs and switches the diet calculation takes. Both drawing
 * functions pass InputsOfProfile and SwitchesOfProfile to diet::RecalcGoals, so the figures shown
 * are computed from the profile at drawing time. DrawGoalsReport also passes the same inputs to
 * diet::RecalcMetab. Stored indexes (activity, style, weekly rate, exercise program) are
 * range-checked before lookup and fall back to "Unknown" or an empty value.
 */
#include "reports/report_profile.h"

#include <array>
#include <cmath>
#include <string>

#include "diet/formats.h"
#include "diet/profile_choices.h"

namespace zelko::reports {
namespace {

// Labels end at x 200 and values start at x 209, leaving a 9-unit gap between the two columns that
// Row draws.
constexpr int kLabelRight = 200;
constexpr int kValueLeft = 209;

// Indexed by the record's 0-based activity value, so a stored 0 shows "Level 1". DrawProfileReport
// shows an empty value for anything outside 0 to 4.
constexpr std::array<const char*, 5> kActivityTexts{
    "Level 1, Sedentary",
    "Level 2, Low Activity (occasional stairs or walking short distances)",
    "Level 3, Medium Activity (stairs or walking frequently)",
    "Level 4, High Activity (a lot of lifting, walking, etc.)",
    "Level 5, Very High Activity (construction or hard labor)",
};

// Maps a stored style index to its display name, for example 0 to "Calorie Counting". Negative
// indexes and indexes of 5 or more give "Unknown".
std::string DietName(int style) {
    static constexpr std::array<const char*, 5> kNames{"Calorie Counting", "Healthy Heart", "Weight Watchers",
                                                       "Carb Counting (Atkins)", "Zone"};
    return style >= 0 && style < int(kNames.size()) ? kNames[std::size_t(style)] : "Unknown";
}

// Draws one label and value pair at height y in size 10. The label is right-aligned against
// kLabelRight and the value is left-aligned at kValueLeft.
void Row(ReportPage& p, int y, std::string label, std::string value) {
    p.rightText(kLabelRight, y, 10, std::move(label));
    p.text(kValueLeft, y, 10, std::move(value));
}

// True only when the record's measure code reads as metric. Every other code gets the English
// captions and unit words.
bool Metric(const profile::TUserRec& user) {
    return diet::UnitsOfMeasure(user.measure) == diet::Units::Metric;
}

}  // namespace

// Copies the record into the calculation's inputs. Height, weight, age and target are cut to whole
// numbers by int(), while waist, weekly and exercise are passed as stored.
diet::ProfileInputs InputsOfProfile(const profile::TUserRec& u) {
    diet::ProfileInputs in;
    in.units = diet::UnitsOfMeasure(u.measure);
    in.sex = diet::ReadSex(u.sex);
    in.age = int(u.age);
    in.height = int(u.height);
    in.weight = int(u.weight);
    in.waist = u.waist;
    // The record keeps activity 0-based, matching kActivityTexts, but the calculation receives it
    // one higher. A stored 2 ("Level 3") is passed as 3.
    in.activity = u.activity + 1;
    in.target = int(u.target);
    // Only a gainlose of exactly 1 means gaining. 0 and any other value mean losing, as in the
    // "Gain"/"Lose" caption below.
    in.gain = u.gainlose == 1;
    in.weekly = u.weekly;
    in.exercise = u.exercise;
    in.style = diet::DietStyle(u.style);
    return in;
}

// Reads the manual overrides from the record's named goal flags and values. The key strings must
// match the names the record stores them under.
diet::PlanSwitches SwitchesOfProfile(const profile::TUserRec& u) {
    diet::PlanSwitches s;
    s.calOverride = u.GetGoal("caloveride");
    s.calOverrideValue = u.GetValue("caloverideval");
    s.pointsManual = u.GetGoal("pointsmanual");
    s.pointsValue = u.GetValue("pointsvalue");
    s.gramCarb = u.GetValue("gramcarb");
    return s;
}

void DrawProfileReport(const profile::TUserRec& u, ReportPages& pages) {
    ReportPage& p = pages.at(0);
    const bool metric = Metric(u);
    // Used only to pick the list of weekly rate captions below.
    const diet::Units units = metric ? diet::Units::Metric : diet::Units::English;
    Row(p, 10, "Sex:", diet::ReadSex(u.sex) == diet::Sex::Male ? "Male" : "Female");
    Row(p, 40, "Age:", diet::FormatWhole1(u.age));
    Row(p, 70, metric ? "Height (cm):" : "Height (inches):", diet::FormatWhole1(u.height));
    Row(p, 100, metric ? "Weight (kilos):" : "Weight (pounds):", diet::FormatWhole1(u.weight));
    Row(p, 130, metric ? "Waist Measurement (cm):" : "Waist Measurement (inches):", diet::FormatWhole1(u.waist));
    Row(p, 160, "General Activity Level:",
        u.activity >= 0 && u.activity < 5 ? kActivityTexts[std::size_t(u.activity)] : "");

    p.text(10, 210, 12, "Your Diet Goals");
    p.line(1, 230, 700, 230);
    Row(p, 250, "Type of Diet:", DietName(u.style));
    Row(p, 280, "Target Weight:", diet::FormatWhole1(u.target) + (metric ? " kilos" : " pounds"));
    const auto rates = diet::WeeklyRateItems(units);
    // weekly indexes the rate captions for the chosen units. Outside that list the rate is blank,
    // so the row reads "Lose  per week".
    const std::string rate = u.weekly >= 0 && u.weekly < int(rates.size()) ? std::string(rates[std::size_t(u.weekly)]) : "";
    Row(p, 310, "Target Weight Change:", std::string(u.gainlose == 1 ? "Gain" : "Lose") + " " + rate + " per week");
    const auto programs = diet::ExerciseProgramItems();
    Row(p, 350, "Exercise Program:",
        u.exercise >= 0 && u.exercise < int(programs.size()) ? std::string(programs[std::size_t(u.exercise)]) : "");
    // The calorie target is recomputed. When the calculation yields none, the stored calorietarget
    // is used, and a negative result shows diet::kUnknown. For example, no computed target with a
    // stored -1 shows kUnknown, while 1800 shows "1800".
    const diet::GoalsResult goals = diet::RecalcGoals(InputsOfProfile(u), SwitchesOfProfile(u));
    const int target = goals.calorieTarget.value_or(u.calorietarget);
    Row(p, 390, "Target Calories / Day:", target < 0 ? std::string(diet::kUnknown) : std::to_string(target));
}

// Recomputes goals and metabolism from one set of inputs, then draws the plan summary, the
// calories in and out breakdown, and metabolism and BMI. The plan's fields are joined straight
// onto text, so they arrive already formatted by the calculation.
void DrawGoalsReport(const profile::TUserRec& u, ReportPages& pages) {
    ReportPage& p = pages.at(0);
    const bool metric = Metric(u);
    const diet::ProfileInputs in = InputsOfProfile(u);
    const diet::GoalsResult g = diet::RecalcGoals(in, SwitchesOfProfile(u));
    const diet::MetabolismResult m = diet::RecalcMetab(in);

    Row(p, 10, "Diet Type:", DietName(u.style));
    // The unit words follow the diet style: points for Points, grams of carbs for CarbGrams, and
    // calories for every other style.
    const char* per = in.style == diet::DietStyle::Points      ? " points per day"
                      : in.style == diet::DietStyle::CarbGrams ? " grams of carbs per day"
                                                               : " calories per day";
    Row(p, 40, "Eat:", g.plan.caloriesPerDay + per);
    // The direction comes from the sign of weeklyChange. A change of 0 or less reads as "lost per
    // week".
    const bool gain = g.weeklyChange > 0;
    const char* change = metric ? (gain ? " kilos gained per week" : " kilos lost per week")
                                : (gain ? " pounds gained per week" : " pounds lost per week");
    Row(p, 70, "Change:", g.plan.weeklyChange + change);
    Row(p, 100, "it will take:", g.profile.weeks + " weeks to reach your target weight");

    p.text(10, 145, 12, "How your plan works");
    p.line(1, 165, 700, 165);
    p.text(10, 180, 10, "Calories In");
    // Uses its own columns at 250 and 260, right of Row's, so the plan figures line up with the
    // short rules drawn from x 258 to 294.
    const auto planRow = [&](int y, std::string label, std::string value) {
        p.rightText(250, y, 10, std::move(label));
        p.text(260, y, 10, std::move(value));
    };
    planRow(210, "Each day, you will eat:", g.plan.caloriesPerDay + " calories");
    // A short rule under the figure column that closes each group like a sum line.
    p.line(258, 225, 294, 225);
    p.text(10, 240, 10, "Calories Out");
    planRow(270, "Daily Metabolism:", g.plan.metabolism);
    planRow(300, "Calories from Exercise:", g.plan.exercise);
    planRow(330, "Total used per day:", g.plan.totalUsed);
    p.line(258, 345, 294, 345);
    p.text(10, 360, 10, "Net Calories");
    planRow(390, "Net Calories per day:", g.plan.net);
    p.line(258, 405, 294, 405);
    planRow(410, metric ? "Equivalent kilos per week:" : "Equivalent pounds per week:", g.plan.weeklyChange);

    p.text(10, 470, 12, "Your metabolism and BMI");
    p.line(1, 490, 700, 490);
    // The caption is preferred. Without one, the numeric metabolism is formatted by
    // std::to_string.
    const std::string uses = m.metabolismCaption.value_or(std::to_string(m.metabolism));
    Row(p, 515, "You use up:", uses + " calories every day (not including exercise)");
    Row(p, 535, "Your BMI:", m.bmiCaption);
    Row(p, 555, "Your estimated body fat:", m.bodyFatCaption + "%");
}

}  // namespace zelko::reports
