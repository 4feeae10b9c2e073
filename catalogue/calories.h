// Calories from fat, carbohydrate and protein, their percentages, gram shares and points:
// the derived values every display of a food, a meal or a day shows.
#pragma once

namespace zelko::catalogue {

struct CalorieSplit {
    int fatcal = 0;
    int carbcal = 0;
    int protcal = 0;
    friend bool operator==(const CalorieSplit&, const CalorieSplit&) = default;
};

struct CaloriePercentages {
    int fatper = 0;
    int carbper = 0;
    int protper = 0;
    friend bool operator==(const CaloriePercentages&, const CaloriePercentages&) = default;
};

struct Shares {
    int a = 0;
    int b = 0;
    int c = 0;
    friend bool operator==(const Shares&, const Shares&) = default;
};

// Splits the whole calories cal in the energy ratio of the grams (4 per gram of protein and
// carbohydrate, 9 per gram of fat). The three parts add up to cal: the largest share takes
// the rounding. All 0 when the grams add up to 0.
CalorieSplit SplitCalories(int cal, float prot, float carb, float fat);

// Each part as a whole percentage of cal; all 0 when cal is 0.
CaloriePercentages CaloriePercents(int cal, int fatcal, int carbcal, int protcal);

// a, b and c as whole percentages of their sum; a zero part or a zero sum gives 0.
Shares ShareOfThree(float a, float b, float c);

// The points value of a serving: 2 × ((cal + fatcal ÷ 2) ÷ 100 − fiber ÷ 20) with cal and
// fiber as whole numbers, to one decimal; 0 when cal is 0.
float PointsValue(int cal, int fatcal, int fiber);

}  // namespace zelko::catalogue
