// The daily goal checks and the goal box's view of their lines.
#include "diet/goal_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "diet/formats.h"
#include "recipes/number_readers.h"
#include "recipes/rounding.h"
#include "recipes/text_util.h"

namespace zelko::diet {
namespace {

using recipes::RoundToInt;
using std::to_string;

// Sums and differences of goal values in 64 bits: a value may be anything the profile holds.
using Wide = std::int64_t;

// What every check reads.
struct Day {
    // Holds references only, so a Day must not outlive the arguments GoalChecks received. It
    // bundles them so that every check has the same signature for the table below.
    const GoalSettings& s;
    const GoalDay& day;
    const GoalPerson& person;
    const AllowanceSource& allowances;
};

GoalLine CaloriesCheck(const Day& d) {
    // With "caloveride" on, the typed value is used, and an absent one reads as -1. Otherwise the
    // computed target is used, which is -1 until calculated. Either -1 fails the line. Example:
    // 1450 eaten against 1600 passes, while a day with 0 calories always fails.
    const int target = d.s.Goal("caloveride") ? d.s.Value("caloverideval") : d.person.calorieTarget;
    return {"Calories(" + to_string(d.day.calories) + "/" + to_string(target) + ")",
            target != -1 && d.day.calories > 0 && d.day.calories <= target};
}

GoalLine MealsCheck(const Day& d) {
    static constexpr std::string_view kMeals[] = {"mealbr", "meallu", "mealdi", "meals1", "meals2"};
    bool passed = true;
    for (std::size_t i = 0; i < std::size(kMeals); ++i) {
        // Wide keeps value ± 10 from overflowing near the int limits. Each share must lie strictly
        // within 10 points: a value of 25 accepts 16 to 34 but not 15 or 35. One meal outside
        // fails the whole line.
        const Wide value = d.s.Value(kMeals[i]);
        const Wide share = d.day.mealShares[i];
        if (!(share > value - 10 && share < value + 10)) passed = false;
    }
    return {"Cals by Meal (%)", passed};
}

GoalLine SatFatCheck(const Day& d) {
    const int value = d.s.Value("satfat");
    const int share = d.day.satfatShare;
    return {"SatFat(" + to_string(share) + "%/" + to_string(value) + "%)", share <= value};
}

GoalLine FiberCheck(const Day& d) {
    const int value = d.s.Value("fiber");
    // The check compares the amount as shown, so "Fiber(5/5)" never fails.
    const std::string shown = FormatWholeFrom10(d.day.fiber);
    const double amount = recipes::ReadDecimal(shown).value_or(0);
    return {"Fiber(" + shown + "/" + to_string(value) + ")", amount >= value};
}

GoalLine CholesterolCheck(const Day& d) {
    const int value = d.s.Value("cholvalue");
    const int amount = d.day.cholesterol;
    return {"Cholesterol(" + to_string(amount) + "/" + to_string(value) + ")", amount <= value};
}

GoalLine PointsCheck(const Day& d) {
    const int allowance = PointsAllowance(d.s, d.person.calorieTarget);
    // The day's points are rounded before comparing, so 38.4 against an allowance of 38 passes.
    const int points = RoundToInt(d.day.points);
    return {"Points(" + to_string(points) + "/" + to_string(allowance) + ")", points <= allowance};
}

GoalLine PercentBreakdownCheck(const Day& d) {
    const GoalLine failed{"Calorie breakdown by Percent", false};
    const Wide fat = d.s.Value("calfat"), carb = d.s.Value("calcarb"), prot = d.s.Value("calprot");
    // Percent values that do not total 100 fail the line before any day figure is read.
    if (fat + carb + prot != 100) return failed;
    const double sum = double(d.day.fatcal) + double(d.day.carbcal) + double(d.day.protcal);
    // A day with no fat, carb or protein calories fails here, which also keeps the division below
    // from dividing by zero.
    if (sum == 0) return failed;
    const auto near = [sum](int part, Wide value) {
        // Each share of the three calorie sums, rounded to a whole percent, must be within 15 of
        // its value. Example: 500, 700 and 300 calories against 30/40/30 give shares of 33, 47 and
        // 20. They are off by 3, 7 and 10, so the line passes.
        return std::llabs(Wide(RoundToInt(part / sum * 100)) - value) <= 15;
    };
    return {failed.text, near(d.day.fatcal, fat) && near(d.day.carbcal, carb) && near(d.day.protcal, prot)};
}

GoalLine GramBreakdownCheck(const Day& d) {
    const Wide fat = d.s.Value("gramfat"), carb = d.s.Value("gramcarb"), prot = d.s.Value("gramprot");
    // A value of 0 rates nothing; the others are maxima.
    const auto within = [](int grams, Wide limit) { return limit == 0 || grams <= limit; };
    // The total of at least 1 makes all-zero limits fail instead of passing every day, and so do
    // three absent values, each read as -1. Example: 20/0/0 rates only carbs, against 20 grams.
    const bool passed = fat + carb + prot >= 1 && within(d.day.fatgram, fat) &&
                        within(d.day.carbgram, carb) && within(d.day.protgram, prot);
    return {"Calorie breakdown by Grams", passed};
}

bool VitaminsPass(const Day& d) {
    // An empty age text or an empty function fails the line before any allowance is asked for.
    if (recipes::Trim(d.person.age).empty() || !d.allowances) return false;
    const int age = recipes::RoundedValue(d.person.age);
    if (age < 1 || age > 200) return false;
    // Only "m" or "male", in any case, counts as male. Any other text, including an empty one,
    // takes the female amounts.
    const bool male = SameName(d.person.sex, "m") || SameName(d.person.sex, "male");
    const std::array<float, 19> amounts = d.allowances(male ? "M" : "F", age);
    for (std::size_t i = 0; i < d.day.vitamins.size(); ++i) {
        // The negated comparison also fails a NaN total. Only as many allowance positions as
        // GoalDay::vitamins holds are compared.
        if (!(d.day.vitamins[i] >= amounts[i])) return false;
    }
    return true;
}

GoalLine VitaminsCheck(const Day& d) {
    return {"Vitamins/Minerals (RDA)", VitaminsPass(d)};
}

GoalLine SodiumCheck(const Day& d) {
    const int value = d.s.Value("sodium");
    const int amount = d.day.sodium;
    return {"Sodium(" + to_string(amount) + "mg/" + to_string(value) + "mg)", amount <= value};
}

GoalLine ExerciseCheck(const Day& d) {
    return {"Exercised Today", d.day.exerciseCalories > 0};
}

// The goals that have a line; any other goal gives none.
constexpr struct {
    // The table's order does not set the line order. GoalChecks walks the goals list in slot order
    // and looks each goal up here.
    std::string_view goal;
    GoalLine (*check)(const Day&);
} kChecks[] = {
    {"calin", CaloriesCheck},
    {"calmeals", MealsCheck},
    {"satfat", SatFatCheck},
    {"fiber", FiberCheck},
    {"cholesterol", CholesterolCheck},
    {"points", PointsCheck},
    {"calbreak", PercentBreakdownCheck},
    {"gramdiet", GramBreakdownCheck},
    {"usrda", VitaminsCheck},
    {"sodium", SodiumCheck},
    {"exercise", ExerciseCheck},
};

}  // namespace

int PointsAllowance(const GoalSettings& settings, int calorieTarget) {
    if (settings.Goal("pointsmanual")) return settings.Value("pointsvalue");
    // Example: a target of 1800 gives 38, and 2000 gives 42.2, rounded to 42. With "pointsmanual"
    // on, the target is ignored.
    return RoundToInt(calorieTarget / 1800.0 * 38.0);
}

GoalCheckResult GoalChecks(const GoalSettings& settings, const GoalDay& day, const GoalPerson& person,
                           const AllowanceSource& allowances) {
    GoalCheckResult result;
    const Day d{settings, day, person, allowances};
    // A name that appears twice in the list with both entries on gives a line for each entry.
    for (const GoalSwitch& goal : settings.goals) {
        if (!goal.on) continue;
        for (const auto& [name, check] : kChecks) {
            if (!SameName(goal.name, name)) continue;
            result.lines.push_back(check(d));
            // The points line leads the box: it trades places with the line in front.
            if (result.lines.back().text.starts_with("Points")) {
                // The front is the first line, so the line it displaces moves to the end. Example:
                // [Calories, Fiber] with Points added becomes [Points, Fiber, Calories].
                std::swap(result.lines.front(), result.lines.back());
            }
        }
    }
    const int count = static_cast<int>(result.lines.size());
    // Example: 7 lines give 3, the last offset at which five lines still fill the box. Five lines
    // or fewer leave 0.
    if (count > kGoalBoxLines) result.scrollMaximum = count - 4;
    return result;
}

GoalBoxView SetGoals(const std::vector<GoalLine>& lines, int offset) {
    GoalBoxView view;
    const int count = static_cast<int>(lines.size());
    view.scrollVisible = count > kGoalBoxLines;
    // Without a scroll bar, only offset 1 is allowed, so any requested offset is pulled back to 1.
    const int lastOffset = view.scrollVisible ? count - 4 : 1;
    if (view.scrollVisible) view.scrollMaximum = lastOffset;
    // Example: an offset of 0 becomes 1. With 7 lines, an offset of 9 becomes 3.
    view.offset = std::clamp(offset, 1, lastOffset);
    for (int i = 1; i <= kGoalBoxLines && i <= count; ++i) {
        // Both offset and i count from 1, so the index is offset - 1 + (i - 1). With 7 lines and
        // offset 3, the box shows indexes 2 to 6. With fewer than five lines, the remaining labels
        // stay empty and their marks stay None.
        const GoalLine& line = lines[static_cast<std::size_t>(view.offset + i - 2)];
        view.labels[static_cast<std::size_t>(i - 1)] = line.text;
        view.marks[static_cast<std::size_t>(i - 1)] = line.passed ? GoalMark::Pass : GoalMark::Fail;
    }
    // Every line counts, including those scrolled out of view.
    view.overallPassed = std::all_of(lines.begin(), lines.end(), [](const GoalLine& l) { return l.passed; });
    return view;
}

}  // namespace zelko::diet
