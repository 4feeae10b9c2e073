// Energy balance and the meter's needle.
#include "diary/cal_meter.h"

#include <algorithm>
#include <limits>

#include "recipes/number_readers.h"
#include "recipes/rounding.h"

namespace zelko::diary {

// Sums in 64 bits, so many large values cannot overflow before the result is clamped into the int
// range.
int ExerciseCalories(std::span<const std::string> calsUsed) {
    std::int64_t sum = 0;
    for (const std::string& text : calsUsed) sum += recipes::WholeValue(text);
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

CalMeter CalMeterFor(int calories, int metabolism, int exerciseCalories) {
    CalMeter m;
    // In 64 bits the difference of any three ints cannot wrap.
    m.balance = std::int64_t(calories) - (std::int64_t(metabolism) + exerciseCalories);
    // Traced: a balance of 500 gives 500 × 7 / 3500 = 1.0 pound, so y = 58 − 16 = 42, needleTop 39
    // and shapeTop 29. Any balance of 1000 or more clamps at 2, so y = 26, below 29, and needleTop
    // and shapeTop both become 26.
    m.poundsPerWeek = std::clamp(double(m.balance) * 7.0 / 3500.0, -2.0, 2.0);
    m.y = recipes::RoundToInt(58.0 - m.poundsPerWeek * 16.0);
    m.needleTop = std::min(m.y >= 29 ? m.y - 3 : 26, 91);
    m.shapeTop = std::min(m.needleTop >= 36 ? m.needleTop - 10 : 26, 65);
    return m;
}

}  // namespace zelko::diary
