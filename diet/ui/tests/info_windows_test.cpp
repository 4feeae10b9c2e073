// The BMI and body-fat information windows on their own: where the pointer goes on each scale.
#include <gtest/gtest.h>

#include "diet/ui/f_BMIInfo.h"
#include "diet/ui/f_BodyFatInfo.h"
#include "gui/testing/test_application.h"

namespace zelko::diet::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::TestApplication;

TEST(InfoWindows, BmiPointerIsHeldToTheScaleAndHiddenWithoutAValue) {
    TestApplication();
    // Values beyond the scale hold the pointer at its ends; no value shows "??" and no pointer.
    const struct {
        const char* bmi;
        bool shown;
        int y;
    } cases[] = {
        {"12.5", true, kBmiScaleTop}, {"55", true, kBmiScaleBottom}, {"??", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        TwBMIInfo info(c.bmi);
        EXPECT_EQ(info.scale()->pointer().shown, c.shown) << c.bmi;
        if (c.shown) {
            EXPECT_EQ(info.scale()->pointer().pointerY, c.y) << c.bmi;
        }
    }
    TwBMIInfo unknown("??");
    unknown.show();
    SaveScreenshot(unknown, "bmi_info_unknown");
}

TEST(InfoWindows, BodyFatScaleFollowsTheSex) {
    TestApplication();
    TwBodyFatInfo man(diet::Sex::Male, 20);
    EXPECT_EQ(man.scale()->pointer().pointerY, 154);  // 45 + (20 - 2) x 170 / 28
    man.show();
    SaveScreenshot(man, "body_fat_info_male");
    TwBodyFatInfo none(diet::Sex::Female, 0);
    EXPECT_FALSE(none.scale()->pointer().shown);
    EXPECT_EQ(none.scale()->pointer().text, "?? %");
}

}  // namespace
}  // namespace zelko::diet::ui
