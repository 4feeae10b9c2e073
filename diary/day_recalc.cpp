// One recalculation of the day's figures.
#include "diary/day_recalc.h"

#include "catalogue/allowances.h"

namespace zelko::diary {

// Adapts the catalogue lookup to the allowance source the goal checks take, keeping only the
// `.value` of what `RecommendedAllowances` returns for a sex text and an age.
diet::AllowanceSource CatalogueAllowances() {
    return [](std::string_view sex, int age) { return catalogue::RecommendedAllowances(sex, age).value; };
}

// Each step feeds the next: the totals give the day values, the exercise texts give the exercise
// calories, and the meter, the goal checks and the summary picture are all built from those. The
// goal box comes from the checked goal lines scrolled to the kept offset.
DaySummary RecalcDay(const RecalcInputs& in, const diet::AllowanceSource& allowances) {
    DaySummary s;
    s.totals = TotalDay(in.lines);
    s.values = ValuesOfDay(s.totals);
    s.exerciseCalories = ExerciseCalories(in.calsUsed);
    s.meter = CalMeterFor(s.values.calories, in.metabolism, s.exerciseCalories);
    s.goals =
        diet::GoalChecks(in.plan, GoalDayOf(s.totals, s.values, s.exerciseCalories), in.person, allowances);
    s.goalBox = diet::SetGoals(s.goals.lines, in.goalOffset);
    // The picture's value list uses the target `PictureCalorieTarget` picks from the plan, while
    // the picture inputs below carry the person's own calorie target unchanged.
    const int pictureTarget = PictureCalorieTarget(in.plan, in.person.calorieTarget);
    s.pictureValues = SummaryValues(s.values, s.meter.balance, s.exerciseCalories, pictureTarget);
    SummaryInputs picture;
    picture.day = s.values;
    picture.balance = s.meter.balance;
    picture.exerciseCalories = s.exerciseCalories;
    picture.calorieTarget = in.person.calorieTarget;
    s.picture = BuildSummaryPicture(in.summaryType, picture, in.plan);
    return s;
}

}  // namespace zelko::diary
