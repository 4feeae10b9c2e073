// Plain-language checks of the profile page's values.
#include "diet/profile_checks.h"

#include <algorithm>
#include <cctype>

#include "recipes/number_readers.h"

namespace zelko::diet {
namespace {

struct Limits {
    double low;
    double high;
};

// Only spaces and tabs are removed. All-blank text becomes empty, which IsPlainNumber rejects.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits with at most one "."; no sign (a negative measure is never plausible).
bool IsPlainNumber(const std::string& text, bool whole) {
    // "." alone is refused, while "5." and ".5" pass. With whole set, any dot fails, so "30.0" is
    // not a valid age.
    if (text.empty() || text == ".") return false;
    int dots = 0;
    for (char c : text) {
        if (c == '.') {
            if (whole || ++dots > 1) return false;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string Whole(double v) {
    // Truncates toward zero.
    return std::to_string(static_cast<long long>(v));
}

std::string Between(const Limits& l) {
    return "from " + Whole(l.low) + " to " + Whole(l.high);
}

bool Within(double v, const Limits& l) {
    return v >= l.low && v <= l.high;
}

// "1,200"
std::string Thousands(int n) {
    std::string digits = std::to_string(n);
    // Inserts a comma every three digits from the right: 1200 gives "1,200" and 1500 gives
    // "1,500".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

}  // namespace

std::vector<FieldProblem> CheckProfileFields(const ProfileFields& f) {
    // Every limit and unit word follows the measure choice, so metric entries are checked against
    // the metric ranges.
    const bool english = UnitsOfMeasure(f.measure) == Units::English;
    const std::string length = english ? "inches" : "centimetres";
    const std::string mass = english ? "pounds" : "kilos";
    // The weight range is the one the calorie target accepts (the metabolism alone takes up to 600 pounds).
    const Limits height = english ? Limits{24, 96} : Limits{61, 244};
    const Limits weight = english ? Limits{80, 500} : Limits{36, 227};
    const Limits waist = english ? Limits{15, 80} : Limits{38, 203};
    const Limits age{1, 120};

    std::vector<FieldProblem> problems;
    const std::string a = Trimmed(f.age);
    // Age must be plain digits within 1-120, so "30.5" and "-3" both fail.
    if (!IsPlainNumber(a, true) || !Within(recipes::PlainValue(a), age)) {
        problems.push_back({CheckedField::Age, "Age must be a whole number " + Between(age)});
    }
    const std::string h = Trimmed(f.height);
    if (!IsPlainNumber(h, false) || !Within(recipes::PlainValue(h), height)) {
        problems.push_back({CheckedField::Height, "Height must be a number of " + length + " " + Between(height)});
    }
    const std::string w = Trimmed(f.weight);
    if (!IsPlainNumber(w, false) || !Within(recipes::PlainValue(w), weight)) {
        problems.push_back({CheckedField::Weight, "Weight must be a number of " + mass + " " + Between(weight)});
    }
    const std::string ws = Trimmed(f.waist);
    // Waist skips the plain-number test and is read by QuantityValue, so a mixed number such as
    // "32 1/4" is judged by its value.
    if (!Within(recipes::QuantityValue(ws), waist)) {
        problems.push_back({CheckedField::Waist, "Waist must be a number of " + length + " " + Between(waist) +
                                                     (english ? " (32 1/4 is fine)" : "")});
    }
    const std::string t = Trimmed(f.target);
    // A blank target passes; any other text must meet the weight range.
    if (!t.empty() && (!IsPlainNumber(t, false) || !Within(recipes::PlainValue(t), weight))) {
        problems.push_back({CheckedField::Target,
                            "Target weight must be a number of " + mass + " " + Between(weight) + ", or blank"});
    }
    // Each failing field adds one problem, in the order age, height, weight, waist, target. The
    // list is empty when all of them pass.
    return problems;
}

int SafeCalorieFloor(Sex sex) {
    return sex == Sex::Male ? 1500 : 1200;
}

std::string SafeFloorWarning(Sex sex, int calorieTarget) {
    // A target equal to the floor gives no warning. Example: a woman at 1100 gets "below the safe
    // minimum of 1,200 calories a day for women".
    if (calorieTarget >= SafeCalorieFloor(sex)) return {};
    return "below the safe minimum of " + Thousands(SafeCalorieFloor(sex)) + " calories a day for " +
           (sex == Sex::Male ? "men" : "women");
}

std::vector<bool> WeeklyRatesBelowFloor(const ProfileInputs& inputs, const PlanSwitches& plan) {
    const size_t count = WeeklyRateItems(inputs.units).size();
    std::vector<bool> below(count, false);
    for (size_t i = 0; i < count; ++i) {
        // Each rate works on a copy in which only weekly changes, so the caller's inputs stay
        // untouched.
        ProfileInputs rate = inputs;
        rate.weekly = static_cast<int>(i);
        const GoalsResult g = RecalcGoals(rate, plan);
        // A rate for which no target can be computed is not marked as below the floor.
        below[i] = g.calorieTarget && *g.calorieTarget < SafeCalorieFloor(inputs.sex);
    }
    return below;
}

std::string WeeklyRateItemText(Units units, int index, bool belowFloor, Sex sex) {
    const auto items = WeeklyRateItems(units);
    // An index outside the items gives empty text.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return {};
    std::string text(items[static_cast<size_t>(index)]);
    // Example for a man: the item's text followed by " (under 1,500 calories)".
    if (belowFloor) text += " (under " + Thousands(SafeCalorieFloor(sex)) + " calories)";
    return text;
}

}  // namespace zelko::diet
