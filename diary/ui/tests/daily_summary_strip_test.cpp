// The goal box, the Cal-Meter and the summary box side by side, fed by the day's recalculation
// from real diary lines: what the Daily Log page shows below its grids for each summary type.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

#include "diary/day_recalc.h"
#include "diary/tests/line_lists.h"
#include "diary/ui/f_summary.h"
#include "diary/ui/goal_box.h"
#include "diet/tests/goal_test_plans.h"
#include "gui/testing/test_application.h"

namespace zelko::diary::ui {
namespace {

using diary::testing::DiaryList;
using gui::testing::SaveScreenshot;
using gui::testing::TestApplication;

// A day that meets some goals and misses others: calories under the target, saturated fat at
// its limit, cholesterol under it, exercise done; too much sodium and too little fiber.
struct Day {
    catalogue::TDatabaseObject oats = DiaryList(1, {{"cal", 300}, {"carb", 54}, {"prot", 10}, {"fat", 5},
                                                    {"fiber", 8}, {"sodium", 100}});
    catalogue::TDatabaseObject soup = DiaryList(2, {{"cal", 225}, {"fat", 10}, {"carb", 22}, {"prot", 12},
                                                    {"sodium", 900}, {"chol", 45}, {"satfat", 4}});
    catalogue::TDatabaseObject steak = DiaryList(1, {{"cal", 700}, {"fat", 40}, {"carb", 30}, {"prot", 55},
                                                     {"sodium", 800}, {"chol", 160}, {"satfat", 16},
                                                     {"fiber", 5}});
    std::vector<DayLine> lines = {{1, "Oatmeal", &oats}, {2, "Lentil soup", &soup}, {3, "Steak", &steak}};
    std::vector<std::string> calsUsed = {"250"};
};

struct Strip {
    QWidget widget;
    GoalBox* goals = new GoalBox(&widget);
    CalMeterView* meter = new CalMeterView(&widget);
    SummaryBox* summary = new SummaryBox(nullptr, &widget);

    Strip() {
        auto* row = new QHBoxLayout(&widget);
        row->addWidget(goals, 1);
        row->addWidget(meter);
        row->addWidget(summary);
        widget.resize(900, 140);
    }
    void show(const DaySummary& s) {
        goals->SetGoals(s.goals.lines);
        meter->setMeter(s.meter);
        summary->view()->setPicture(s.picture);
    }
};

TEST(DailySummaryStrip, EachSummaryTypeFromARecalculatedDay) {
    TestApplication();
    const Day day;
    RecalcInputs in;
    in.lines = day.lines;
    in.calsUsed = day.calsUsed;
    in.metabolism = 1900;
    in.plan = diet::testing::Plan({"calin", "calzelk", "fiber", "sodium", "cholesterol", "satfat", "exercise"});
    in.person = {1800, "40", "F"};
    Strip strip;
    strip.widget.show();
    for (const char* type : {"basic", "calorie counter", "healthy heart", "points", "zone", "gram counter"}) {
        SCOPED_TRACE(type);
        in.summaryType = type;
        in.goalOffset = strip.goals->offset();
        const DaySummary s = RecalcDay(in);
        strip.show(s);

        EXPECT_EQ(strip.summary->view()->picture().type, type);
        ASSERT_EQ(s.goals.lines.size(), 6u);  // "calzelk" has no line of its own
        EXPECT_TRUE(strip.goals->scrollBar()->isVisible());
        EXPECT_EQ(strip.goals->label(0)->text().toStdString(), s.goals.lines[0].text);
        EXPECT_TRUE(strip.goals->overallFail()->isVisible());
        // 1450 eaten, 1900 + 250 used: 700 under, 1.4 pounds a week lost.
        EXPECT_EQ(strip.meter->meter().balance, -700);
        std::string name = std::string("daily_summary_") + type;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        SaveScreenshot(strip.widget, name);
    }
    // The passing and failing lines of this day, in slot order.
    const DaySummary s = RecalcDay(in);
    const std::vector<diet::GoalLine> lines = {
        {"Calories(1450/1800)", true}, {"SatFat(15%/15%)", true},       {"Fiber(13/25)", false},
        {"Sodium(2700mg/1400mg)", false}, {"Exercised Today", true}, {"Cholesterol(250/300)", true}};
    EXPECT_EQ(s.goals.lines, lines);
}

}  // namespace
}  // namespace zelko::diary::ui
