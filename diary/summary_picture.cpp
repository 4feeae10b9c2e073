// The summary picture's model: gauges, bars and their texts for each summary type.
#include "diary/summary_picture.h"

#include <algorithm>
#include <array>

#include "diet/formats.h"
#include "recipes/rounding.h"

namespace zelko::diary {
namespace {

using recipes::RoundToInt;
using std::to_string;

// Returns the text unchanged while it fits in `most` characters, else the overflow mark "^^^^";
// with most 5, "-1500" fits but "123456" does not.
std::string Limited(std::string text, std::size_t most) {
    return text.size() <= most ? text : "^^^^";
}

// A gauge of value against target, more being worse unless moreIsBetter.
Gauge TargetGauge(std::string caption, double value, int target, bool moreIsBetter = false) {
    Gauge g;
    g.caption = std::move(caption);
    g.targetText = to_string(target);
    // The pointer shows the value rounded to a whole number, so 1849.6 calories reads "1850".
    g.pointer = Limited(to_string(RoundToInt(value)), 5);
    // Without a positive target the gauge keeps its default fill of 1, and the division below
    // never meets a scale of zero or less.
    if (target <= 0) {
        g.colour = FillColour::Grey;
        return g;
    }
    // The scale's top is round(target × 1.666), which puts the target near kGaugeTargetAt: for
    // target 2000 the scale is 3332, and a value of 2000 fills round(2000 / 3332 × 55) = 33
    // pixels.
    const double scale = RoundToInt(target * 1.666);
    // The clamp means 0 calories still shows 1 pixel, and 10000 calories against 2000 (165 pixels)
    // shows 54.
    g.fill = std::clamp(RoundToInt(value / scale * kGaugeHeight), 1, kGaugeHeight - 1);
    // A value equal to the target counts as good in both directions.
    const bool good = moreIsBetter ? value >= target : value <= target;
    g.colour = good ? FillColour::Green : FillColour::Red;
    return g;
}

Gauge BalanceGauge(std::int64_t balance) {
    Gauge g;
    g.kind = GaugeKind::Balance;
    g.caption = "Energy Balance";
    g.targetText = "even";
    g.pointer = Limited(to_string(balance), 5);
    // The range is 2500 calories, so a balance of 0 fills round(1500 / 2500 × 55) = 33 pixels, the
    // height of a target gauge's target; anything at or below -1500 shows the minimum 1.
    const double range = kBalanceMaximum - kBalanceMinimum;
    g.fill = std::clamp(RoundToInt((double(balance) - kBalanceMinimum) / range * kGaugeHeight), 1,
                        kGaugeHeight - 1);
    // Only a surplus is red; an even or negative balance is green.
    g.colour = balance > 0 ? FillColour::Red : FillColour::Green;
    return g;
}

// Sets no colour, so the gauge keeps Gauge's default green; 100 calories fill round(100 / 400 ×
// 55) = 14 pixels, and negative totals clamp to 1.
Gauge ExerciseGauge(int calories) {
    Gauge g;
    g.kind = GaugeKind::Exercise;
    g.caption = "Exercise";
    g.pointer = Limited(to_string(calories), 5);
    g.fill = std::clamp(RoundToInt(double(calories) / kExerciseMaximum * kGaugeHeight), 1, kGaugeHeight - 1);
    return g;
}

// A bar's scale is twice its target, so the target falls at the bar's middle and the fill may
// reach the full kBarWidth: value 45 against target 30 fills round(45 / 60 × 33) = 25 pixels in
// red.
Bar MakeBar(std::string caption, double value, int target, std::string today) {
    Bar b;
    b.caption = std::move(caption);
    b.targetText = to_string(target);
    b.today = Limited(std::move(today), 4);
    if (target <= 0) {
        b.colour = FillColour::Grey;
        return b;
    }
    b.fill = std::clamp(RoundToInt(value / (2.0 * target) * kBarWidth), 1, kBarWidth);
    // A value equal to the target stays green.
    b.colour = value > target ? FillColour::Red : FillColour::Green;
    return b;
}

// The calorie parts as percent of the target; 0 without a target.
double PercentOfTarget(int part, int target) {
    // Example: a part of 500 calories against a target of 2000 gives 25; a target below 1 gives 0
    // instead of being divided by.
    return target >= 1 ? double(part) / target * 100.0 : 0.0;
}

// The recognised summary types in the spelling BuildSummaryPicture stores and compares against.
constexpr std::array<std::string_view, 6> kTypes = {"basic",           "healthy heart", "points",
                                                    "calorie counter", "zone",          "gram counter"};

}  // namespace

int PictureCalorieTarget(const diet::GoalSettings& plan, int calorieTarget) {
    if (!plan.Goal("calbased") || plan.Goal("calzelk")) return calorieTarget;
    const int own = plan.Value("caloverideval");
    return own < 1 ? calorieTarget : own;
}

int SummaryPointsAllowance(const diet::GoalSettings& plan, int calorieTarget) {
    if (plan.Goal("pointsmanual")) return plan.Value("pointsvalue");
    // Example: a profile target of 2000 gives round(2000 / 1800 × 38) = 42 points.
    if (plan.Goal("pointsnorm")) return RoundToInt(calorieTarget / 1800.0 * 38.0);
    return 100;
}

std::vector<NamedText> SummaryValues(const DayValues& day, std::int64_t balance, int exerciseCalories,
                                     int pictureTarget) {
    // Percentages use the picture's target handed in by the caller, not necessarily the profile's.
    const auto percent = [pictureTarget](int part) {
        return diet::FormatWhole1(PercentOfTarget(part, pictureTarget));
    };
    return {
        {"calories", to_string(day.calories)},
        {"sodium", to_string(day.sodium)},
        {"energybalance", to_string(balance)},
        {"exercise", to_string(exerciseCalories)},
        {"cholesterol", to_string(day.cholesterol)},
        {"fiber", to_string(day.fiber)},
        {"fatgram", diet::FormatWhole1(day.fatgram)},
        {"protgram", diet::FormatWhole1(day.protgram)},
        {"carbgram", diet::FormatWhole1(day.carbgram)},
        {"fatcal", diet::FormatWhole1(day.fatcal)},
        {"carbcal", diet::FormatWhole1(day.carbcal)},
        {"protcal", diet::FormatWhole1(day.protcal)},
        {"fatper", percent(day.fatcal)},
        {"carbper", percent(day.carbcal)},
        {"protper", percent(day.protcal)},
        {"points", to_string(RoundToInt(day.points))},
        {"netcarb", to_string(RoundToInt(day.netCarbs))},
    };
}

SummaryPicture BuildSummaryPicture(std::string_view summaryType, const SummaryInputs& in,
                                   const diet::GoalSettings& plan) {
    SummaryPicture p;
    p.type = "basic";
    // SameName decides the match, but p.type takes the spelling from kTypes, so the comparisons
    // below can test exact strings; a name matching none leaves "basic".
    for (const std::string_view type : kTypes) {
        if (diet::SameName(summaryType, type)) p.type = type;
    }
    const DayValues& d = in.day;
    // The calorie gauges and every percentage use this possibly overridden target, while the
    // points allowance below is worked from the profile's in.calorieTarget.
    const int target = PictureCalorieTarget(plan, in.calorieTarget);
    // These plan values are percentages of calories: the basic and zone bars compare a percentage
    // with them directly, and the calorie counter turns them into calories first.
    const int fatPart = plan.Value("calfat"), carbPart = plan.Value("calcarb"),
              protPart = plan.Value("calprot");

    if (p.type == "healthy heart") {
        p.gauges = {TargetGauge("Calories", d.calories, target),
                    TargetGauge("Fat(gr)", d.fatgram, plan.Value("gramfat")),
                    TargetGauge("Sodium", d.sodium, plan.Value("sodium")),
                    TargetGauge("Chol.", d.cholesterol, plan.Value("cholvalue")),
                    TargetGauge("Fiber", d.fiber, plan.Value("fiber"), true)};
        return p;
    }
    if (p.type == "points") {
        // Points are rounded before they reach the gauge, so fill and pointer both use the whole
        // number.
        p.gauges = {
            TargetGauge("Points", RoundToInt(d.points), SummaryPointsAllowance(plan, in.calorieTarget)),
            TargetGauge("Calories", d.calories, target),
            TargetGauge("Fat(gr)", d.fatgram, plan.Value("gramfat")),
            TargetGauge("Fiber", d.fiber, plan.Value("fiber"), true)};
        return p;
    }
    // Every remaining type (basic, calorie counter, zone, gram counter) starts with the balance
    // and calorie gauges.
    p.gauges = {BalanceGauge(in.balance), TargetGauge("Calories", d.calories, target)};
    if (p.type == "basic") {
        p.gauges.push_back(ExerciseGauge(in.exerciseCalories));
        // Basic bars compare each part's share of the target with the plan's percentage and leave
        // the Today text empty, as todayColumn stays false.
        p.bars = {MakeBar("Fat:", PercentOfTarget(d.fatcal, target), fatPart, ""),
                  MakeBar("Carb:", PercentOfTarget(d.carbcal, target), carbPart, ""),
                  MakeBar("Prot:", PercentOfTarget(d.protcal, target), protPart, "")};
        return p;
    }
    p.todayColumn = true;
    if (p.type == "calorie counter") {
        // Turns a plan percentage into calories: 30 percent of a 2000 target is 600, so 450 fat
        // calories fill round(450 / 1200 × 33) = 12 pixels in green.
        const auto part = [target](int percent) { return RoundToInt(percent / 100.0 * target); };
        p.bars = {MakeBar("Fat:", d.fatcal, part(fatPart), to_string(d.fatcal)),
                  MakeBar("Carb:", d.carbcal, part(carbPart), to_string(d.carbcal)),
                  MakeBar("Prot:", d.protcal, part(protPart), to_string(d.protcal))};
    } else if (p.type == "zone") {
        // The same comparison as the basic bars, but the Today column shows the percentage with a
        // "%" sign, still under the four-character limit.
        const auto bar = [target](const char* caption, int part, int goal) {
            const double percent = PercentOfTarget(part, target);
            return MakeBar(caption, percent, goal, diet::FormatWhole1(percent) + "%");
        };
        p.bars = {bar("Fat:", d.fatcal, fatPart), bar("Carb:", d.carbcal, carbPart),
                  bar("Prot:", d.protcal, protPart)};
    } else {  // gram counter
        // The gram counter compares grams with the plan's gram targets instead of percentages, and
        // it alone fills netCarbs.
        p.bars = {MakeBar("Fat:", d.fatgram, plan.Value("gramfat"), to_string(d.fatgram) + "g"),
                  MakeBar("Carb:", d.carbgram, plan.Value("gramcarb"), to_string(d.carbgram) + "g"),
                  MakeBar("Prot:", d.protgram, plan.Value("gramprot"), to_string(d.protgram) + "g")};
        p.netCarbs = "Net carbs: " + to_string(RoundToInt(d.netCarbs)) + " g";
    }
    return p;
}

}  // namespace zelko::diary
