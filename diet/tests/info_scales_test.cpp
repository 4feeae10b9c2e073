// Pointer and number positions of the BMI and body-fat information windows.
#include "diet/info_scales.h"

#include <gtest/gtest.h>

namespace zelko::diet {
namespace {

TEST(BmiScalePointer, PlacesAndClampsThePointer) {
    struct Case {
        const char* text;
        bool shown;
        int pointerY, textY;
    } const cases[] = {
        {"25", true, 178, 160},     // 100 + 10 × 7.75 = 177.5, to even
        {"15", true, 100, 107},     // at the top the number goes below
        {"17.3", true, 118, 100},
        {"17.2", true, 117, 124},
        {"10", true, 100, 107},     // held to the scale
        {"60", true, 300, 282},
        {"??", false, 0, 0},
        {"", false, 0, 0},
        {"0", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The scale runs from 100 to 300. Values beyond it are held to the ends: 10 gives 100 and
        // 60 gives 300.
        const ScalePointer p = BmiScalePointer(c.text, 100, 300);
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.text, c.shown ? c.text : "??");
        if (c.shown) {
            // The number sits 18 above the pointer if that stays at or below the top, otherwise 7
            // below it. Pointer 118 puts text at 100, but pointer 117 puts it at 124.
            EXPECT_EQ(p.pointerY, c.pointerY);
            EXPECT_EQ(p.textY, c.textY);
        }
    }
}

TEST(BodyFatScalePointer, WomenAndMenScales) {
    struct Case {
        Sex sex;
        int percent;
        int pointerY, textY;
    } const cases[] = {
        {Sex::Female, 10, 45, 50},
        {Sex::Female, 13, 63, 68},     // 45 + 18.2
        {Sex::Female, 14, 69, 51},     // 45 + 24.3: from 68 the text goes above
        {Sex::Female, 29, 160, 142},
        {Sex::Female, 38, 215, 197},   // 45 + 170
        {Sex::Female, 50, 215, 197},
        {Sex::Female, 5, 45, 50},
        {Sex::Male, 2, 45, 50},
        {Sex::Male, 16, 130, 112},
        {Sex::Male, 30, 215, 197},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // The pointer runs from 45 to 215. Women start at 10 percent and men at 2, each reaching
        // 215 after 28 more percent; values outside are held to the ends.
        const ScalePointer p = BodyFatScalePointer(c.sex, c.percent);
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(p.text, std::to_string(c.percent) + " %");
        EXPECT_EQ(p.pointerY, c.pointerY);
        EXPECT_EQ(p.textY, c.textY);
    }
    const ScalePointer none = BodyFatScalePointer(Sex::Male, 0);
    EXPECT_FALSE(none.shown);
    EXPECT_EQ(none.text, "?? %");
}

}  // namespace
}  // namespace zelko::diet
