// Meal and day sums of the day's food lines.
#include "diary/day_totals.h"

#include <bitset>
#include <cmath>
#include <unordered_map>

#include "catalogue/calories.h"
#include "diet/formats.h"
#include "recipes/rounding.h"
#include "recipes/text_util.h"

namespace zelko::diary {
namespace {

using catalogue::TDatabaseObject;
using recipes::RoundToInt;

// Net carbohydrates take the extra slot after the named sums, which is why `NutrientSums::values`
// holds `kSumCount + 1` entries.
constexpr int kNetCarb = kSumCount;

// Linear search used at compile time to fix the positions below; -1 for a name not in `kSumNames`.
constexpr int Pos(std::string_view name) {
    for (int i = 0; i < kSumCount; ++i) {
        if (kSumNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

// Positions of the sums the totals treat apart from plain adding.
constexpr int kCal = Pos("cal"), kGlIndex = Pos("gl_index"), kProt = Pos("prot"), kFat = Pos("fat"),
              kCarb = Pos("carb"), kFiber = Pos("fiber"), kSodium = Pos("sodium"), kChol = Pos("chol"),
              kSatfat = Pos("satfat"), kFatcal = Pos("fatcal"), kCarbcal = Pos("carbcal"),
              kProtcal = Pos("protcal"), kFatper = Pos("fatper"), kCarbper = Pos("carbper"),
              kProtper = Pos("protper"), kPoints = Pos("points");

// Lower-case name to position, built once: the totals look up every entry of every line.
const std::unordered_map<std::string_view, int>& Positions() {
    // Built on first use. The keys view `kSumNames` and `kNetCarbName`, which live for the whole
    // program, so the map's string_views never dangle.
    static const std::unordered_map<std::string_view, int> kPositions = [] {
        std::unordered_map<std::string_view, int> positions;
        for (int i = 0; i < kSumCount; ++i) positions.emplace(kSumNames[static_cast<std::size_t>(i)], i);
        positions.emplace(kNetCarbName, kNetCarb);
        return positions;
    }();
    return kPositions;
}

// The 16 vitamins and minerals of the allowance check, in its order.
constexpr std::array<std::string_view, 16> kVitamins = {"calc", "iron", "magn", "phos", "zinc", "sele",
                                                        "va",   "vd",   "ve",   "vc",   "vb1",  "vb2",
                                                        "vb3",  "vb6",  "vb8",  "vb12"};

// ASCII letters only; any other byte is kept as it is.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Finite values only: a damaged row must not turn every total into "nan".
double Finite(double x) {
    return std::isfinite(x) ? x : 0.0;
}

// Calorie parts are rounded per line before they are added.
bool IsCaloriePart(int sum) {
    return sum == kFatcal || sum == kCarbcal || sum == kProtcal;
}
// Shares are never added; they are recomputed from the summed calorie parts.
bool IsShare(int sum) {
    return sum == kFatper || sum == kCarbper || sum == kProtper;
}

// The carbohydrate-weighted mean of glycemic indexes being gathered.
struct GlycemicMean {
    double weighted = 0;
    double weight = 0;

    // Only lines with both a positive index and positive carbohydrate calories count. Example:
    // index 50 over 100 carbcal and index 70 over 300 carbcal give (5000 + 21000) / 400 = 65.
    void Add(double index, double carbcal) {
        if (carbcal > 0 && index > 0) {
            weighted += index * carbcal;
            weight += carbcal;
        }
    }
    // Gives 0 when the summed carbohydrate grams are 0, even if some weight was gathered.
    double Mean(double carbGrams) const { return carbGrams > 0 && weight > 0 ? weighted / weight : 0.0; }
};

// Shares a, b and c are taken in the order fat, carbohydrate, protein, as the calorie parts are
// passed.
void SetShares(NutrientSums& sums) {
    const catalogue::Shares shares = catalogue::ShareOfThree(
        float(sums.values[kFatcal]), float(sums.values[kCarbcal]), float(sums.values[kProtcal]));
    sums.values[kFatper] = shares.a;
    sums.values[kCarbper] = shares.b;
    sums.values[kProtper] = shares.c;
}

// Adds a line's entries (the first of each name) to sums.
void AddLine(const TDatabaseObject& line, NutrientSums& sums) {
    // Only the first entry of a name counts. An entry named "netcarb" maps to `kSumCount` and is
    // skipped by the range test, so net carbohydrates always come from carb less fiber.
    std::bitset<kSumCount> seen;
    for (int i = 0; i < line.Count(); ++i) {
        const catalogue::TDatabaseRecord& entry = line[i];
        const int sum = SumIndex(entry.name);
        if (sum < 0 || sum >= kSumCount || seen[sum]) continue;
        seen[sum] = true;
        if (sum == kGlIndex || IsShare(sum)) continue;  // means and shares, set afterwards
        const double value = Finite(entry.value);
        // Example: two lines with fatcal 12.4 each add 12 + 12 = 24, not 24.8.
        sums.values[static_cast<std::size_t>(sum)] += IsCaloriePart(sum) ? RoundToInt(value) : value;
    }
    // Net carbohydrates are floored at 0 per line, so a line with more fiber than carbohydrate
    // does not lower the meal's figure.
    sums.values[kNetCarb] += LineNetCarbs(line);
}

int Rounded(const NutrientSums& sums, int sum) {
    return RoundToInt(sums.values[static_cast<std::size_t>(sum)]);
}

}  // namespace

// Example: "FAT#45" is cut to "FAT", lowered to "fat" and found at position 3.
int SumIndex(std::string_view name) {
    if (const std::size_t hash = name.find('#'); hash != std::string_view::npos) name = name.substr(0, hash);
    char lower[16];
    // Every key is shorter than 16 characters, so a longer name cannot match anyway; returning -1
    // keeps the copy inside the buffer.
    if (name.size() > sizeof lower) return -1;
    for (std::size_t i = 0; i < name.size(); ++i) lower[i] = Lower(name[i]);
    const auto found = Positions().find(std::string_view(lower, name.size()));
    return found == Positions().end() ? -1 : found->second;
}

double NutrientSums::operator[](std::string_view name) const {
    const int sum = SumIndex(name);
    return sum < 0 ? 0.0 : values[static_cast<std::size_t>(sum)];
}

// Index 5 and any index above 7 give 0, so those records are never summed as food.
int MealSlot(int index) {
    switch (index) {
        case 1:
        case 2:
        case 3:
        case 4:
            return index;
        case 6:
            return 5;
        case 7:
            return 6;
        default:
            return 0;
    }
}

// The calories must be exactly 0; a "d" line with any calories is still shown and summed.
bool HiddenLine(std::string_view desc, double cal) {
    desc = recipes::Trim(desc);
    return (desc.empty() || desc == "d" || desc == "D") && cal == 0;
}

// A line of no servings gives 0 rather than dividing by zero.
double LineGlycemicIndex(const TDatabaseObject& line) {
    const double count = Finite(catalogue::NutrientValue("count", line));
    if (count == 0) return 0.0;
    return Finite(catalogue::NutrientValue("gl_index", line) / count);
}

double LineNetCarbs(const TDatabaseObject& line) {
    const double net =
        Finite(catalogue::NutrientValue("carb", line)) - Finite(catalogue::NutrientValue("fiber", line));
    return net > 0 ? net : 0.0;
}

// "gl_index" and "netcarb" are derived rather than read. Every other column is looked up in the
// list under the text as passed.
double LineValue(const TDatabaseObject& line, std::string_view column) {
    const int sum = SumIndex(column);
    if (sum == kGlIndex) return LineGlycemicIndex(line);
    if (sum == kNetCarb) return LineNetCarbs(line);
    return Finite(catalogue::NutrientValue(column, line));
}

// A zero value shows as an empty cell, not "0".
std::string LineCellText(const TDatabaseObject& line, std::string_view column) {
    const double value = LineValue(line, column);
    if (value == 0) return "";
    const int sum = SumIndex(column);
    if (IsCaloriePart(sum)) return std::to_string(RoundToInt(value));
    if (sum == kPoints) return diet::FormatWholeFrom100(value);
    return diet::FormatWhole1(value);
}

// Any slot outside 1-6 reads a shared all-zero set, so callers need no range check.
const NutrientSums& DayTotals::Meal(int slot) const {
    static const NutrientSums kNone;
    if (slot < 1 || slot > kMealSlots) return kNone;
    return meals[static_cast<std::size_t>(slot - 1)];
}

// Lines without a value list, lines of non-meal indexes and hidden lines are skipped before
// anything is added.
DayTotals TotalDay(std::span<const DayLine> lines) {
    DayTotals totals;
    std::array<GlycemicMean, kMealSlots> mealMeans;
    GlycemicMean dayMean;
    for (const DayLine& line : lines) {
        const int slot = MealSlot(line.index);
        if (line.values == nullptr || slot == 0) continue;
        if (HiddenLine(line.desc, catalogue::NutrientValue("cal", *line.values))) continue;
        AddLine(*line.values, totals.meals[static_cast<std::size_t>(slot - 1)]);
        const double index = LineGlycemicIndex(*line.values);
        // Rounded as `AddLine` rounds calorie parts, so the weights match the carbcal the meal
        // sums hold.
        const double carbcal = RoundToInt(Finite(catalogue::NutrientValue("carbcal", *line.values)));
        mealMeans[static_cast<std::size_t>(slot - 1)].Add(index, carbcal);
        dayMean.Add(index, carbcal);
    }
    // The meal sums go into the day before their shares and glycemic means are set. Those
    // positions are still 0 then, so no meal's percentages or mean are added into the day's.
    for (std::size_t m = 0; m < totals.meals.size(); ++m) {
        NutrientSums& meal = totals.meals[m];
        for (std::size_t i = 0; i < meal.values.size(); ++i) totals.day.values[i] += meal.values[i];
        SetShares(meal);
        meal.values[kGlIndex] = mealMeans[m].Mean(meal.values[kCarb]);
    }
    SetShares(totals.day);
    totals.day.values[kGlIndex] = dayMean.Mean(totals.day.values[kCarb]);
    return totals;
}

// Points keep two decimals (from 100); every other column is shown from tenths.
std::string MealTotalText(const DayTotals& totals, int slot, std::string_view column) {
    const double value = totals.Meal(slot)[column];
    return SumIndex(column) == kPoints ? diet::FormatWholeFrom100(value) : diet::FormatWholeFrom10(value);
}

std::string DayTotalText(const DayTotals& totals, std::string_view column) {
    const double value = totals.day[column];
    return SumIndex(column) == kPoints ? diet::FormatWholeFrom100(value) : diet::FormatWholeFrom10(value);
}

DayValues ValuesOfDay(const DayTotals& totals) {
    const NutrientSums& day = totals.day;
    DayValues v;
    v.calories = Rounded(day, kCal);
    v.sodium = Rounded(day, kSodium);
    v.cholesterol = Rounded(day, kChol);
    v.fiber = Rounded(day, kFiber);
    v.fatcal = Rounded(day, kFatcal);
    v.carbcal = Rounded(day, kCarbcal);
    v.protcal = Rounded(day, kProtcal);
    v.fatgram = Rounded(day, kFat);
    v.carbgram = Rounded(day, kCarb);
    v.protgram = Rounded(day, kProt);
    v.fatper = Rounded(day, kFatper);
    v.carbper = Rounded(day, kCarbper);
    v.protper = Rounded(day, kProtper);
    const double calories = day.values[kCal];
    const double satfat = day.values[kSatfat];
    // Saturated fat's share of calories at 9 calories a gram. Example: 20 g in 2000 calories gives
    // 20 × 9 / 2000 × 100 = 9.
    if (satfat > 0 && calories > 0) v.satfatShare = RoundToInt(satfat * 9 / calories * 100);
    // Only slots 1-5 get a share; slot 6 has none. Below 1 calorie all shares stay 0, which avoids
    // dividing by a near-zero total.
    if (calories >= 1) {
        for (std::size_t m = 0; m < v.mealShares.size(); ++m) {
            v.mealShares[m] = RoundToInt(totals.meals[m].values[kCal] / calories * 100);
        }
    }
    v.fiberGrams = day.values[kFiber];
    v.points = day.values[kPoints];
    v.netCarbs = day.NetCarbs();
    return v;
}

// Fiber is passed unrounded. The vitamins are read by name from the day's sums in the allowance
// check's order.
diet::GoalDay GoalDayOf(const DayTotals& totals, const DayValues& v, int exerciseCalories) {
    diet::GoalDay g;
    g.calories = v.calories;
    g.sodium = v.sodium;
    g.cholesterol = v.cholesterol;
    g.fiber = v.fiberGrams;
    g.satfatShare = v.satfatShare;
    g.mealShares = v.mealShares;
    g.fatcal = v.fatcal, g.carbcal = v.carbcal, g.protcal = v.protcal;
    g.fatgram = v.fatgram, g.carbgram = v.carbgram, g.protgram = v.protgram;
    g.points = v.points;
    g.exerciseCalories = exerciseCalories;
    for (std::size_t i = 0; i < kVitamins.size(); ++i) g.vitamins[i] = totals.day[kVitamins[i]];
    return g;
}

}  // namespace zelko::diary
