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

struct Check {
    std::string text;
    bool passed;
};

Check CaloriesCheck(const GoalSettings& s, const GoalDay& day, const GoalPerson& person) {
    const int target = s.Goal("caloveride") ? s.Value("caloverideval") : person.calorieTarget;
    return {"Calories(" + to_string(day.calories) + "/" + to_string(target) + ")",
            target != -1 && day.calories > 0 && day.calories <= target};
}

Check MealsCheck(const GoalSettings& s, const GoalDay& day) {
    static constexpr std::string_view kMeals[] = {"mealbr", "meallu", "mealdi", "meals1", "meals2"};
    bool passed = true;
    for (std::size_t i = 0; i < std::size(kMeals); ++i) {
        const Wide value = s.Value(kMeals[i]);
        const Wide share = day.mealShares[i];
        if (!(share > value - 10 && share < value + 10)) passed = false;
    }
    return {"Cals by Meal (%)", passed};
}

Check SatFatCheck(const GoalSettings& s, const GoalDay& day) {
    const int value = s.Value("satfat");
    return {"SatFat(" + to_string(day.satfatShare) + "%/" + to_string(value) + "%)", day.satfatShare <= value};
}

Check FiberCheck(const GoalSettings& s, const GoalDay& day) {
    const int value = s.Value("fiber");
    // The check compares the amount as shown, so "Fiber(5/5)" never fails.
    const std::string shown = FormatWholeFrom10(day.fiber);
    return {"Fiber(" + shown + "/" + to_string(value) + ")", recipes::ReadDecimal(shown).value_or(0) >= value};
}

Check CholesterolCheck(const GoalSettings& s, const GoalDay& day) {
    const int value = s.Value("cholvalue");
    return {"Cholesterol(" + to_string(day.cholesterol) + "/" + to_string(value) + ")", day.cholesterol <= value};
}

Check PointsCheck(const GoalSettings& s, const GoalDay& day, const GoalPerson& person) {
    const int allowance = PointsAllowance(s, person.calorieTarget);
    const int points = RoundToInt(day.points);
    return {"Points(" + to_string(points) + "/" + to_string(allowance) + ")", points <= allowance};
}

bool PercentBreakdownPasses(const GoalSettings& s, const GoalDay& day) {
    const Wide fat = s.Value("calfat"), carb = s.Value("calcarb"), prot = s.Value("calprot");
    if (fat + carb + prot != 100) return false;
    const double sum = double(day.fatcal) + double(day.carbcal) + double(day.protcal);
    if (sum == 0) return false;
    const auto near = [sum](int part, Wide value) {
        return std::llabs(Wide(RoundToInt(part / sum * 100)) - value) <= 15;
    };
    return near(day.fatcal, fat) && near(day.carbcal, carb) && near(day.protcal, prot);
}

bool GramBreakdownPasses(const GoalSettings& s, const GoalDay& day) {
    const Wide fat = s.Value("gramfat"), carb = s.Value("gramcarb"), prot = s.Value("gramprot");
    if (fat + carb + prot < 1) return false;
    const auto within = [](int grams, Wide limit) { return limit == 0 || grams <= limit; };
    return within(day.fatgram, fat) && within(day.carbgram, carb) && within(day.protgram, prot);
}

bool VitaminsPass(const GoalDay& day, const GoalPerson& person, const AllowanceSource& allowances) {
    if (recipes::Trim(person.age).empty() || !allowances) return false;
    const int age = recipes::RoundedValue(person.age);
    if (age < 1 || age > 200) return false;
    const std::string sex = SameName(person.sex, "m") || SameName(person.sex, "male") ? "M" : "F";
    const std::array<float, 19> amounts = allowances(sex, age);
    for (std::size_t i = 0; i < day.vitamins.size(); ++i) {
        if (!(day.vitamins[i] >= amounts[i])) return false;
    }
    return true;
}

Check SodiumCheck(const GoalSettings& s, const GoalDay& day) {
    const int value = s.Value("sodium");
    return {"Sodium(" + to_string(day.sodium) + "mg/" + to_string(value) + "mg)", day.sodium <= value};
}

// The check of one goal; false when the goal has no line.
bool CheckGoal(std::string_view goal, const GoalSettings& s, const GoalDay& day, const GoalPerson& person,
               const AllowanceSource& allowances, Check& check) {
    if (SameName(goal, "calin")) check = CaloriesCheck(s, day, person);
    else if (SameName(goal, "calmeals")) check = MealsCheck(s, day);
    else if (SameName(goal, "satfat")) check = SatFatCheck(s, day);
    else if (SameName(goal, "fiber")) check = FiberCheck(s, day);
    else if (SameName(goal, "cholesterol")) check = CholesterolCheck(s, day);
    else if (SameName(goal, "points")) check = PointsCheck(s, day, person);
    else if (SameName(goal, "calbreak")) check = {"Calorie breakdown by Percent", PercentBreakdownPasses(s, day)};
    else if (SameName(goal, "gramdiet")) check = {"Calorie breakdown by Grams", GramBreakdownPasses(s, day)};
    else if (SameName(goal, "usrda")) check = {"Vitamins/Minerals (RDA)", VitaminsPass(day, person, allowances)};
    else if (SameName(goal, "sodium")) check = SodiumCheck(s, day);
    else if (SameName(goal, "exercise")) check = {"Exercised Today", day.exerciseCalories > 0};
    else return false;
    return true;
}

}  // namespace

int PointsAllowance(const GoalSettings& settings, int calorieTarget) {
    if (settings.Goal("pointsmanual")) return settings.Value("pointsvalue");
    return RoundToInt(calorieTarget / 1800.0 * 38.0);
}

GoalCheckResult GoalChecks(const GoalSettings& settings, const GoalDay& day, const GoalPerson& person,
                           const AllowanceSource& allowances) {
    GoalCheckResult result;
    for (const GoalSwitch& goal : settings.goals) {
        if (!goal.on || goal.name.empty()) continue;
        Check check;
        if (!CheckGoal(goal.name, settings, day, person, allowances, check)) continue;
        result.lines.push_back({std::move(check.text), check.passed});
        // The points line leads the box: it trades places with the line in front.
        if (result.lines.back().text.starts_with("Points")) std::swap(result.lines.front(), result.lines.back());
    }
    const int count = static_cast<int>(result.lines.size());
    if (count > kGoalBoxLines) result.scrollMaximum = count - 4;
    return result;
}

GoalBoxView SetGoals(const std::vector<GoalLine>& lines, int offset) {
    GoalBoxView view;
    const int count = static_cast<int>(lines.size());
    view.scrollVisible = count > kGoalBoxLines;
    const int lastOffset = view.scrollVisible ? count - 4 : 1;
    if (view.scrollVisible) view.scrollMaximum = lastOffset;
    view.offset = std::clamp(offset, 1, lastOffset);
    for (int i = 1; i <= kGoalBoxLines && i <= count; ++i) {
        const GoalLine& line = lines[static_cast<std::size_t>(view.offset + i - 2)];
        view.labels[static_cast<std::size_t>(i - 1)] = line.text;
        view.marks[static_cast<std::size_t>(i - 1)] = line.passed ? GoalMark::Pass : GoalMark::Fail;
    }
    view.overallPassed = std::all_of(lines.begin(), lines.end(), [](const GoalLine& l) { return l.passed; });
    return view;
}

}  // namespace zelko::diet
