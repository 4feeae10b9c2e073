// Calories from fat, carbohydrate and protein, percentages, shares and points.
#include "catalogue/calories.h"

#include "recipes/rounding.h"

namespace zelko::catalogue {

using recipes::RoundToInt;

CalorieSplit SplitCalories(int cal, float prot, float carb, float fat) {
    CalorieSplit s;
    if (double(prot) + double(carb) + double(fat) == 0.0) return s;
    const float energy = prot * 4.0f + fat * 9.0f + carb * 4.0f;
    if (energy == 0.0f) return s;  // grams that cancel out (negative entries) leave nothing to share
    s.protcal = RoundToInt(double(prot) * 4.0 / energy * cal);
    s.fatcal = RoundToInt(cal * (double(fat) * 9.0 / energy));
    s.carbcal = RoundToInt(cal * (double(carb) * 4.0 / energy));

    // The largest share absorbs the rounding so that the three add up to cal.
    enum { kProt, kFat, kCarb } largest = kProt;
    if (s.protcal < s.fatcal) largest = kFat;
    if (s.carbcal > s.protcal && s.carbcal > s.fatcal) largest = kCarb;
    switch (largest) {
        case kProt: s.protcal = cal - s.fatcal - s.carbcal; break;
        case kFat: s.fatcal = cal - s.carbcal - s.protcal; break;
        case kCarb: s.carbcal = cal - s.fatcal - s.protcal; break;
    }
    return s;
}

namespace {
int PercentOf(double part, double whole) {
    if (part == 0.0 || whole == 0.0) return 0;
    return RoundToInt(part / whole * 100.0);
}
}  // namespace

CaloriePercentages CaloriePercents(int cal, int fatcal, int carbcal, int protcal) {
    if (cal == 0) return {};
    return {PercentOf(fatcal, cal), PercentOf(carbcal, cal), PercentOf(protcal, cal)};
}

Shares ShareOfThree(float a, float b, float c) {
    const double sum = double(a) + double(b) + double(c);
    return {PercentOf(a, sum), PercentOf(b, sum), PercentOf(c, sum)};
}

float PointsValue(int cal, int fatcal, int fiber) {
    if (cal == 0) return 0.0f;
    const double points = 2.0 * ((cal + fatcal / 2.0) / 100.0 - fiber / 20.0);
    return static_cast<float>(RoundToInt(points * 10.0) / 10.0);
}

}  // namespace zelko::catalogue
