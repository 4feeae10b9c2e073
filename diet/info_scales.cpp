// Where the BMI and body-fat information windows put their pointer and number.
#include "diet/info_scales.h"

#include <algorithm>
#include <cmath>

#include "recipes/number_readers.h"
#include "recipes/rounding.h"

namespace zelko::diet {

ScalePointer BmiScalePointer(std::string_view bmiText, int scaleTop, int scaleBottom) {
    ScalePointer p;
    const float bmi = recipes::PlainValue(bmiText);
    if (bmi == 0) {
        p.text = "??";
        return p;
    }
    p.shown = true;
    p.text = std::string(bmiText);
    // Example: a BMI of 23 on a scale from 40 gives 40 + 8 × 7.75 = 102.
    const int y = recipes::RoundToInt(scaleTop + (bmi - 15.0) * 7.75);
    // max keeps the clamp range valid when scaleBottom lies above scaleTop.
    p.pointerY = std::clamp(y, scaleTop, std::max(scaleTop, scaleBottom));
    p.textY = p.pointerY - 18 >= scaleTop ? p.pointerY - 18 : p.pointerY + 7;
    return p;
}

ScalePointer BodyFatScalePointer(Sex sex, int percent) {
    ScalePointer p;
    if (percent == 0) {
        p.text = "?? %";
        return p;
    }
    p.shown = true;
    p.text = std::to_string(percent) + " %";
    const int base = sex == Sex::Male ? 2 : 10;
    // Example: a man at 16 % and a woman at 24 % both land at 45 + 85 = 130.
    const int y = recipes::RoundToInt(45 + std::nearbyint((static_cast<double>(percent) - base) * 170 / 28));
    p.pointerY = std::clamp(y, 45, 215);
    // Example: a pointer at 45 puts its text at 50. A pointer at 68 or further down gets its text
    // 18 above.
    p.textY = p.pointerY >= 68 ? p.pointerY - 18 : p.pointerY + 5;
    return p;
}

}  // namespace zelko::diet
