// Body metrics and the daily calorie target.
#include "diet/compute.h"

#include <cmath>

#include "diet/formats.h"
#include "recipes/number_readers.h"
#include "recipes/rounding.h"

namespace zelko::diet {
namespace {

using recipes::RoundToInt;

// Used both to turn a weekly rate in pounds into calories per day and to turn the net calories
// back into pounds per week.
constexpr double kCaloriesPerPound = 3500;
// Converts kilograms to pounds for the metric BMI and pounds to kilos for the weekly change shown
// in Metric.
constexpr double kPoundsPerKilo = 2.2046;

// Both ends are included: Range{24, 96} holds 24 and 96.
struct Range {
    int low, high;
    bool Holds(int x) const { return x >= low && x <= high; }
};

}  // namespace

// An activity index of -1 (none chosen) becomes level 0, which ComputeBodyMetrics treats as
// missing; only gainLose == 1 means gain.
ProfileInputs ReadProfileFields(const ProfileFields& fields) {
    ProfileInputs in;
    in.units = UnitsOfMeasure(fields.measure);
    in.sex = ReadSex(fields.sex);
    in.age = recipes::WholeValue(fields.age);
    in.height = recipes::WholeValue(fields.height);
    in.weight = recipes::WholeValue(fields.weight);
    in.waist = recipes::QuantityValue(fields.waist);
    in.activity = fields.activityIndex + 1;
    in.target = recipes::WholeValue(fields.target);
    in.gain = fields.gainLose == 1;
    in.weekly = fields.weekly;
    in.exercise = fields.exercise;
    in.style = static_cast<DietStyle>(fields.style);
    return in;
}

// Only age, height and weight are checked; waist and target weight are not. RecalcGoals applies
// its own weight limit of 80-500 pounds.
bool InputsInRange(const ProfileInputs& in) {
    const bool english = in.units == Units::English;
    const Range height = english ? Range{24, 96} : Range{61, 244};
    const Range weight = english ? Range{80, 600} : Range{36, 227};
    return Range{1, 140}.Holds(in.age) && height.Holds(in.height) && weight.Holds(in.weight);
}

BodyMetrics ComputeBodyMetrics(Units units, Sex sex, double age, double waist, int activity,
                               double weight, double height) {
    // A zero in any of these returns {0, 0}, which RecalcMetab and RecalcGoals read as no
    // metabolism.
    if (age == 0 || height == 0 || weight == 0 || activity == 0 || waist == 0) return {};
    double kilos, centimetres, waistInches, pounds;
    // The fat formula needs inches and pounds and the metabolism formula needs kilograms and
    // centimetres, so each branch fills all four.
    if (units == Units::English) {
        kilos = weight / 2.2;
        centimetres = height * 2.54;
        waistInches = waist;
        pounds = std::nearbyint(weight);
    } else {
        kilos = weight;
        centimetres = height;
        waistInches = waist * 0.3937;
        pounds = std::nearbyint(weight * 2.2064);  // not the 2.2046 used elsewhere
    }
    double metabolism, fatFraction;
    if (sex == Sex::Male) {
        // For example, a man of 180 pounds, 70 inches and 40 years: 81.82 kg and 177.8 cm give 66
        // + 1120.9 + 889 - 272 = 1803.9, rounded to 1804 before the activity amount is added; with
        // a 36 inch waist the fat is (149.4 - 98.42 - 14.76) / 180 = 0.201, or 20 percent.
        metabolism = 66 + 13.7 * kilos + 5 * centimetres - 6.8 * age;
        fatFraction = (4.15 * waistInches - 98.42 - 0.082 * pounds) / pounds;
    } else {
        metabolism = 655 + 9.6 * kilos + 1.8 * centimetres - 4.7 * age;
        fatFraction = (4.15 * waistInches - 76.76 - 0.082 * pounds) / pounds;
    }
    BodyMetrics result;
    metabolism = std::nearbyint(metabolism);
    // A negative or NaN metabolism becomes 0 before the activity amount is added.
    if (!(metabolism > 0)) metabolism = 0;
    result.metabolism = RoundToInt(metabolism + ActivityCalories(activity));
    // A weight that rounds to 0 pounds gives no estimate rather than a division by zero.
    const double fat = pounds != 0 ? std::nearbyint(fatFraction * 100) : 0;
    // A negative estimate becomes 0, which RecalcMetab shows as unknown.
    result.bodyFat = fat > 0 ? RoundToInt(fat) : 0;
    return result;
}

double ComputeBmi(Units units, double weight, double height) {
    double bmi;
    if (units == Units::English) {
        if (!(height > 0)) return 0;
        // Pounds times 703 over inches squared: 180 pounds at 70 inches gives 126540 / 4900 =
        // 25.82. In Metric, centimetres become inches and kilograms become pounds first.
        bmi = weight * 703 / (height * height);
    } else {
        const double inches = height * 0.3937;
        if (!(inches > 0)) return 0;
        bmi = weight * kPoundsPerKilo * 703 / (inches * inches);
    }
    // Rounds to one decimal by scaling by 10, so 25.82 becomes 25.8.
    return std::nearbyint(bmi * 10) / 10;
}

std::string BmiRangeText(double bmi) {
    // Tested in this order, the last match counts.
    const char* range = nullptr;
    // The ranges overlap, so a later test overrides an earlier one: 18.45 is Normal, and 24.95
    // first matches Normal and then Overweight. A NaN matches none of them and gives an empty
    // string.
    if (bmi < 18.5) range = "Underweight";
    if (bmi > 18.4 && bmi < 25) range = "Normal";
    if (bmi > 24.9 && bmi < 30) range = "Overweight";
    if (bmi > 29.9) range = "Obese";
    return range ? std::string("this BMI is in the range: ") + range : std::string();
}

std::string BodyFatRangeText(Sex sex, int percent) {
    // Upper limits of Underweight, Athletic, Fit and Acceptable, in percent.
    const bool male = sex == Sex::Male;
    const int limits[4] = {male ? 6 : 14, male ? 14 : 21, male ? 18 : 25, male ? 26 : 32};
    const int low = male ? 2 : 10;
    const int high = male ? 30 : 37;
    // The percentage is held to the scale and then checked against inclusive upper limits: a woman
    // at 23 is Fit (above 21, at most 25), and a man at 40 is held to 30 and reads Obese.
    const int p = percent < low ? low : percent > high ? high : percent;
    const char* range = "Obese";
    if (p <= limits[0]) {
        range = "Underweight";
    } else if (p <= limits[1]) {
        range = "Athletic";
    } else if (p <= limits[2]) {
        range = "Fit";
    } else if (p <= limits[3]) {
        range = "Acceptable";
    }
    return std::string("this is in the range:  ") + range;
}

MetabolismResult RecalcMetab(const ProfileInputs& in) {
    MetabolismResult r;
    r.inRange = InputsInRange(in);
    const BodyMetrics m =
        ComputeBodyMetrics(in.units, in.sex, in.age, in.waist, in.activity, in.weight, in.height);
    if (m.metabolism <= 0) {
        r.dailyMetabolism = std::to_string(m.metabolism);
    } else if (r.inRange) {
        r.metabolism = m.metabolism;
        r.metabolismCaption = std::to_string(m.metabolism);
        r.dailyMetabolism = r.metabolismCaption;
    } else {
        r.metabolismCaption = std::string(kUnknown);
    }

    r.bodyFat = m.bodyFat;
    // A fat estimate of 0 means not computable, so it shows as unknown just like inputs that are
    // out of range.
    const bool fatKnown = m.bodyFat != 0 && r.inRange;
    r.bodyFatCaption = fatKnown ? std::to_string(m.bodyFat) : std::string(kUnknown);
    // Without a percentage there is no range to name (held to the scale, a missing value
    // would read as "Underweight").
    r.bodyFatRange = fatKnown ? BodyFatRangeText(in.sex, m.bodyFat) : "this is in the range:  ???";

    // Out of range, bmi stays 0 and bmiRange stays empty.
    if (r.inRange) {
        r.bmi = ComputeBmi(in.units, in.weight, in.height);
        r.bmiCaption = FormatWhole1(r.bmi);
        r.bmiRange = BmiRangeText(r.bmi);
    } else {
        r.bmiCaption = std::string(kUnknown);
    }
    return r;
}

GoalsResult RecalcGoals(const ProfileInputs& in, const PlanSwitches& plan) {
    GoalsResult g;
    const bool english = in.units == Units::English;
    const char* unitWord = english ? " pounds)" : " kilos)";
    g.targetDescription = std::string("(target weight:  ") +
                          (in.target < 1 ? std::string("???") : std::to_string(in.target)) + unitWord;

    const std::string unknown(kUnknown);
    g.profile.changeWord = "you will lose:";
    g.profile.metabolism = unknown;
    g.plan = {unknown, unknown, unknown, unknown, unknown, unknown};

    // The upper English limit is narrower here than in InputsInRange: 500 pounds, not 600.
    const Range weightRange = english ? Range{80, 500} : Range{36, 227};
    int metabolism =
        ComputeBodyMetrics(in.units, in.sex, in.age, in.waist, in.activity, in.weight, in.height).metabolism;
    if (!weightRange.Holds(in.weight)) metabolism = 0;
    if (metabolism <= 0) return g;

    g.computed = true;
    g.metabolism = metabolism;
    g.profile.metabolism = g.plan.metabolism = std::to_string(metabolism);
    g.exerciseCalories = ExerciseCalories(in.exercise);
    g.plan.exercise = std::to_string(g.exerciseCalories);
    g.totalUsed = RoundToInt(static_cast<double>(metabolism) + g.exerciseCalories);
    g.plan.totalUsed = std::to_string(g.totalUsed);

    int target;
    // An override value is used as given, without the clamp to 0 that the computed target gets.
    if (plan.calOverride) {
        target = plan.calOverrideValue;
    } else {
        // For example, with a rate of 1 pound, losing, 300 exercise calories and a metabolism of
        // 2000: daily is -500 and the target is 150 - 500 + 2000 = 1650.
        double rate = WeeklyPounds(in.units, in.weekly);
        if (!in.gain) rate = -rate;
        const double daily = rate * kCaloriesPerPound / 7;
        const double calories =
            std::nearbyint(g.exerciseCalories / 2.0) + std::nearbyint(daily) + metabolism;
        target = calories > 0 ? RoundToInt(calories) : 0;
    }
    g.calorieTarget = target;

    switch (in.style) {
        case DietStyle::Points:
            // Points scale by 38 per 1800 calories, so a target of 1650 gives 34.83, rounded to
            // 35.
            g.mainFigure = plan.pointsManual ? plan.pointsValue : RoundToInt(target / 1800.0 * 38);
            break;
        case DietStyle::CarbGrams:
            g.mainFigure = plan.gramCarb;
            break;
        default:
            g.mainFigure = target;
            break;
    }
    g.profile.calories = g.plan.caloriesPerDay = std::to_string(g.mainFigure);

    // Continuing the example: 1650 - 2000 - 300 = -650, shown as "-650 lost".
    g.net = RoundToInt(static_cast<double>(target) - metabolism - g.exerciseCalories);
    if (g.net < 0) {
        g.plan.net = std::to_string(g.net) + " lost";
    } else if (g.net > 0) {
        g.plan.net = std::to_string(g.net) + " gained";
    } else {
        g.plan.net = "0";
    }

    // The rate list of Metric units stands for pounds too; the labels there read kilos, so
    // the change and the weeks are shown in kilos.
    double change = static_cast<double>(g.net) * 7 / kCaloriesPerPound;
    if (!english) change /= kPoundsPerKilo;
    g.weeklyChange = change;
    if (change != 0) {
        // The magnitude is shown, for example "1.3", while the sign goes into changeWord.
        g.profile.weeklyChange = g.plan.weeklyChange = FormatFixed(std::fabs(change), 1);
        g.profile.changeWord = change < 0 ? "you will lose:" : "you will gain:";
    } else {
        g.profile.weeklyChange = g.plan.weeklyChange = "n/a";
    }

    const bool losing = !in.gain;
    // When the weight equals the target, the person is neither moving towards it nor away from it,
    // so the weeks caption stays empty.
    const bool towards = losing ? in.target < in.weight : in.weight < in.target;
    const bool away = losing ? in.weight < in.target : in.target < in.weight;
    if (in.target < 1) {
        // No target weight given: there is nothing to count weeks to.
    } else if (away || (towards && change == 0)) {
        g.profile.weeks = "--";
    } else if (towards) {
        // Weeks are the distance over the weekly change: from 180 to 160 at 1.3 a week gives
        // 15.38, shown as "15".
        g.weeksToTarget = std::fabs((static_cast<double>(in.weight) - in.target) / std::fabs(change));
        g.profile.weeks = std::to_string(RoundToInt(*g.weeksToTarget));
    }
    return g;
}

}  // namespace zelko::diet
