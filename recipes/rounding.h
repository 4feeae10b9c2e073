// Rounding to whole numbers as the whole program does it: halves go to the even neighbour
// (2.5 gives 2, 3.5 gives 4), and results that do not fit an int are held at its limits.
#pragma once

#include <cmath>
#include <limits>

namespace zelko::recipes {

// x rounded half-to-even; NaN gives 0, values beyond the int range give INT_MIN or INT_MAX.
inline int RoundToInt(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace zelko::recipes
