// Where the BMI and body-fat information windows put their pointer and number on the scale.
// y grows downwards; the windows draw the scale pictures and use these positions.
#pragma once

#include <string>
#include <string_view>

#include "diet/profile_choices.h"

namespace zelko::diet {

struct ScalePointer {
    bool shown = false;  // false: no pointer, only the text
    std::string text;    // the number to draw ("??" / "?? %" without a value)
    int pointerY = 0;
    int textY = 0;       // where the number is drawn
};

// The BMI text from the plan page on a scale from scaleTop to scaleBottom: the pointer at
// scaleTop + (BMI - 15) × 7.75 held to the scale, the number 18 pixels above it, or 7 below
// it when above would leave the scale. "??", an empty text or 0 give "??" and no pointer.
ScalePointer BmiScalePointer(std::string_view bmiText, int scaleTop, int scaleBottom);

// A body-fat percentage on the women's (from 10 %) or men's (from 2 %) scale: the pointer
// at 45 + (p - base) × 170 / 28 held to 45-215, the text "p %" 18 pixels above it, or 5
// below it when the pointer is above 68. 0 gives "?? %" and no pointer.
ScalePointer BodyFatScalePointer(Sex sex, int percent);

}  // namespace zelko::diet
