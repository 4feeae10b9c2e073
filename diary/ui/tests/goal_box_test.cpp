// The goal box: its lines, marks, overall mark and scroll bar, and the scroll position kept
// across recalculations.
#include "diary/ui/goal_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "gui/testing/test_application.h"

namespace zelko::diary::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::TestApplication;

// Makes count goals named "Goal 1", "Goal 2" and so on; every third one fails (i % 3 == 0), so of
// seven lines Goal 3 and Goal 6 fail and the rest pass.
std::vector<diet::GoalLine> Lines(int count) {
    std::vector<diet::GoalLine> lines;
    for (int i = 1; i <= count; ++i) lines.push_back({"Goal " + std::to_string(i), i % 3 != 0});
    return lines;
}

// Collects the text of every row in order, empty rows included, so a comparison also checks that
// the rows after the last goal are blank (five rows in the expectations below).
QStringList Shown(const GoalBox& box) {
    QStringList texts;
    for (int i = 0; i < diet::kGoalBoxLines; ++i) texts << box.label(i)->text();
    return texts;
}

// An empty goal list counts as a pass overall, while every row stays blank and unmarked.
TEST(GoalBox, NoLinesIsAnOverallPassWithoutMarks) {
    TestApplication();
    GoalBox box;
    box.show();
    box.SetGoals({});
    EXPECT_TRUE(box.overallPass()->isVisible());
    EXPECT_FALSE(box.overallFail()->isVisible());
    EXPECT_FALSE(box.scrollBar()->isVisible());
    for (int i = 0; i < diet::kGoalBoxLines; ++i) {
        EXPECT_TRUE(box.label(i)->text().isEmpty());
        EXPECT_FALSE(box.passMark(i)->isVisible());
        EXPECT_FALSE(box.failMark(i)->isVisible());
    }
    // The marks are our pictures, carried in the program.
    EXPECT_FALSE(box.overallPass()->pixmap().isNull());
    EXPECT_FALSE(box.passMark(0)->pixmap().isNull());
    EXPECT_FALSE(box.failMark(0)->pixmap().isNull());
}

// Fiber fails, so the overall mark is the fail mark even though two lines pass; three lines fit
// without a scroll bar.
TEST(GoalBox, LinesShowTheirMarksAndTheOverallMark) {
    TestApplication();
    GoalBox box;
    box.show();
    box.SetGoals({{"Calories(1500/1800)", true}, {"Fiber(12/25g)", false}, {"Sodium(900/2400mg)", true}});
    EXPECT_EQ(Shown(box), QStringList({"Calories(1500/1800)", "Fiber(12/25g)", "Sodium(900/2400mg)", "", ""}));
    EXPECT_TRUE(box.passMark(0)->isVisible());
    EXPECT_FALSE(box.failMark(0)->isVisible());
    EXPECT_TRUE(box.failMark(1)->isVisible());
    EXPECT_FALSE(box.passMark(1)->isVisible());
    EXPECT_FALSE(box.passMark(3)->isVisible());
    EXPECT_FALSE(box.failMark(3)->isVisible());
    EXPECT_TRUE(box.overallFail()->isVisible());
    EXPECT_FALSE(box.overallPass()->isVisible());
    EXPECT_FALSE(box.scrollBar()->isVisible());
}

// With five rows and seven lines the scroll offset runs from 1 to 3 (7 - 5 + 1). With six lines it
// is held to 2. With three lines there is no bar. When seven come back, the earlier 3 returns, so
// the box keeps the user's offset apart from the one it shows.
TEST(GoalBox, SixLinesScrollAndTheOffsetSurvivesRecalculation) {
    TestApplication();
    GoalBox box;
    box.resize(260, 120);
    box.show();
    box.SetGoals(Lines(5));
    EXPECT_FALSE(box.scrollBar()->isVisible());

    box.SetGoals(Lines(7));
    ASSERT_TRUE(box.scrollBar()->isVisible());
    EXPECT_EQ(box.scrollBar()->minimum(), 1);
    EXPECT_EQ(box.scrollBar()->maximum(), 3);
    EXPECT_EQ(Shown(box).front(), "Goal 1");

    box.scrollBar()->setValue(3);
    EXPECT_EQ(box.offset(), 3);
    EXPECT_EQ(Shown(box), QStringList({"Goal 3", "Goal 4", "Goal 5", "Goal 6", "Goal 7"}));
    EXPECT_TRUE(box.failMark(0)->isVisible());  // goal 3 failed
    SaveScreenshot(box, "goal_box_scrolled");

    // The day is recalculated: the same lines come back, still scrolled.
    box.SetGoals(Lines(7));
    EXPECT_EQ(box.offset(), 3);
    EXPECT_EQ(Shown(box).front(), "Goal 3");

    // A day with fewer lines shows what there is; the user's place returns with the lines.
    box.SetGoals(Lines(6));
    EXPECT_EQ(box.offset(), 2);
    EXPECT_EQ(box.scrollBar()->maximum(), 2);
    box.SetGoals(Lines(3));
    EXPECT_FALSE(box.scrollBar()->isVisible());
    EXPECT_EQ(Shown(box).front(), "Goal 1");
    box.SetGoals(Lines(7));
    EXPECT_EQ(box.offset(), 3);
}

// A click on the box and a click on a row label must each emit goalWindowRequested once, so the
// labels may not swallow the click.
TEST(GoalBox, AClickAsksForTheGoalWindow) {
    TestApplication();
    GoalBox box;
    box.show();
    box.SetGoals(Lines(2));
    QSignalSpy asked(&box, &GoalBox::goalWindowRequested);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(box.label(0), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(asked.count(), 2);
}

}  // namespace
}  // namespace zelko::diary::ui
