// The day's energy balance and the "Cal-Meter" that shows it as pounds gained or lost a week.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelko::diary {

// The calories used by the day's exercise: the sum of the whole parts of the "Cals Used"
// texts (unreadable text counts 0), held within the int range.
int ExerciseCalories(std::span<const std::string> calsUsed);

struct CalMeter {
    std::int64_t balance = 0;  // calories eaten less metabolism and exercise
    double poundsPerWeek = 0;  // balance × 7 / 3500, held to -2 ... 2
    int y = 58;                // round(58 - pounds × 16), the scale's point of the balance
    int needleTop = 55;        // y - 3 from y 29 on, else 26; at most 91
    int shapeTop = 45;         // needleTop - 10 from 36 on, else 26; at most 65
};

// The balance and the meter's positions; each tick of the meter is one pound.
CalMeter CalMeterFor(int calories, int metabolism, int exerciseCalories);

}  // namespace zelko::diary
