// Loading, checking and saving the goal window's controls.
#include "diet/goal_form.h"

#include <cstdint>
#include <string_view>

#include "recipes/number_readers.h"

namespace zelko::diet {
namespace {

// Same order as GoalForm::meals, so index i pairs a meal field with its value name.
constexpr std::string_view kMealValues[] = {"mealbr", "meallu", "mealdi", "meals1", "meals2"};

// Validation and copying both read fields through here, so the same text always gives the same
// number in both.
int Read(const std::string& text) {
    return recipes::WholeValue(text);
}

// The bounds are inclusive: Outside(5, 5, 100) is false.
bool Outside(int value, int low, int high) {
    return value < low || value > high;
}

}  // namespace

GoalForm GoalFormFrom(const GoalSettings& s) {
    // A value absent from the lists shows as "-1", which is what Value returns.
    const auto text = [&s](std::string_view name) { return std::to_string(s.Value(name)); };
    GoalForm f;
    f.calin = s.Goal("calin");
    f.zelkCalories = s.Goal("calzelk");
    f.ownCalories = s.Goal("caloveride");
    f.caloverideval = text("caloverideval");
    f.calmeals = s.Goal("calmeals");
    for (std::size_t i = 0; i < f.meals.size(); ++i) f.meals[i] = text(kMealValues[i]);
    f.satfat = s.Goal("satfat");
    f.satfatValue = text("satfat");
    f.fiber = s.Goal("fiber");
    f.fiberValue = text("fiber");
    f.cholesterol = s.Goal("cholesterol");
    f.cholValue = text("cholvalue");
    f.points = s.Goal("points");
    f.normPoints = s.Goal("pointsnorm");
    f.ownPoints = s.Goal("pointsmanual");
    f.pointsValue = text("pointsvalue");
    f.calbreak = s.Goal("calbreak");
    f.calfat = text("calfat");
    f.calcarb = text("calcarb");
    f.calprot = text("calprot");
    f.gramdiet = s.Goal("gramdiet");
    f.gramfat = text("gramfat");
    f.gramcarb = text("gramcarb");
    f.gramprot = text("gramprot");
    f.usrda = s.Goal("usrda");
    f.sodium = s.Goal("sodium");
    f.sodiumValue = text("sodium");
    f.exercise = s.Goal("exercise");
    return f;
}

std::string ValidateGoalForm(const GoalForm& f) {
    std::string messages;
    const auto fail = [&messages](std::string_view message) {
        messages += message;
        messages += '\n';
    };
    // Checked only when the own-calories radio is on: 299 fails and 300 passes.
    if (f.ownCalories && Read(f.caloverideval) < 300) fail("Please enter a valid # of calories");
    // Sums in 64 bits: three or five values near the int limit must not wrap to 100.
    if (std::int64_t(Read(f.calfat)) + Read(f.calcarb) + Read(f.calprot) != 100) {
        // This fires whether or not "calbreak" is ticked. Example: 30 + 40 + 30 passes, and 30 +
        // 40 + 35 fails.
        fail("Please ensure that \"Fat + Carbs + Pro\" add up to 100");
    }
    // The range counts only when the box is ticked, and both ends, 5 and 100, pass.
    if (f.fiber && Outside(Read(f.fiberValue), 5, 100)) {
        fail("Please ensure that \"Fiber\" is between 5 and 100 (25 recommended)");
    }
    if (f.cholesterol && Outside(Read(f.cholValue), 5, 5000)) {
        fail("Please ensure that \"Cholesterol\" is between 5 and 5000 (300 recommended)");
    }
    // Checked only when the own-points radio is on.
    if (f.ownPoints && Outside(Read(f.pointsValue), 10, 1000)) fail("Please enter a valid # for Points");
    if (f.gramdiet) {
        // 0 is allowed, since the gram check reads a limit of 0 as not rated.
        if (Outside(Read(f.gramfat), 0, 1000)) fail("Please enter a valid # for Grams of Fat");
        if (Outside(Read(f.gramprot), 0, 1000)) fail("Please enter a valid # for Grams of Protein");
        if (Outside(Read(f.gramcarb), 0, 1000)) fail("Please enter a valid # for Grams of Carbohydrates");
    }
    if (f.calmeals) {
        std::int64_t sum = 0;
        // Example: 20 + 30 + 40 + 5 + 5 = 100 passes.
        for (const std::string& meal : f.meals) sum += Read(meal);
        if (sum != 100) fail("Please ensure that \"calories per meal\" values add up to 100");
    }
    const int satfat = Read(f.satfatValue);
    // Above 100 fails whether or not the box is ticked, while 0 or less fails only when it is
    // ticked. An unticked field showing "-1" therefore passes.
    if ((f.satfat && satfat <= 0) || satfat > 100) {
        fail("Please ensure that \"Saturated Fat percent\" is between 1 and 100");
    }
    const int sodium = Read(f.sodiumValue);
    // The same pattern applies: over 10000 always fails, and 0 or less fails only when ticked.
    if ((f.sodium && sodium <= 0) || sodium > 10000) {
        fail("Please ensure that \"Sodium Intake\" is between 1 and 10000");
    }
    // Messages accumulate, so several failures are reported together.
    return messages;
}

void CopyGoalForm(const GoalForm& f, GoalSettings& s) {
    // SetGoal skips names absent from the lists, so missing slots are left as they are.
    s.SetGoal("calin", f.calin);
    s.SetGoal("calzelk", f.zelkCalories);
    s.SetGoal("caloveride", f.ownCalories);
    s.SetGoal("calmeals", f.calmeals);
    s.SetGoal("satfat", f.satfat);
    s.SetGoal("usrda", f.usrda);
    s.SetGoal("sodium", f.sodium);
    s.SetGoal("exercise", f.exercise);
    s.SetGoal("fiber", f.fiber);
    s.SetGoal("cholesterol", f.cholesterol);
    s.SetGoal("points", f.points);
    s.SetGoal("pointsnorm", f.normPoints);
    s.SetGoal("pointsmanual", f.ownPoints);
    s.SetGoal("calbreak", f.calbreak);
    s.SetGoal("gramdiet", f.gramdiet);

    // Values are written whether or not their goal is on, so typed numbers survive unticking.
    // Nothing here checks the numbers; ValidateGoalForm does that.
    s.SetValue("caloverideval", Read(f.caloverideval));
    for (std::size_t i = 0; i < f.meals.size(); ++i) s.SetValue(kMealValues[i], Read(f.meals[i]));
    s.SetValue("satfat", Read(f.satfatValue));
    s.SetValue("sodium", Read(f.sodiumValue));
    s.SetValue("fiber", Read(f.fiberValue));
    s.SetValue("cholvalue", Read(f.cholValue));
    s.SetValue("pointsvalue", Read(f.pointsValue));
    s.SetValue("calprot", Read(f.calprot));
    s.SetValue("calfat", Read(f.calfat));
    s.SetValue("calcarb", Read(f.calcarb));
    s.SetValue("gramprot", Read(f.gramprot));
    s.SetValue("gramfat", Read(f.gramfat));
    s.SetValue("gramcarb", Read(f.gramcarb));
}

}  // namespace zelko::diet
