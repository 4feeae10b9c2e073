#include "reports/ui/wGraph2.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "datasets/tables/other_tables.h"
#include "gui/testing/test_application.h"
#include "reports/graph_picture.h"
#include "reports/graph_values.h"
#include "reports/tests/seeded_diary.h"

namespace zelko::reports::ui {
namespace {

using namespace std::chrono;
using test::Rec;

const Date kToday{year(2026), March, day(15)};

class GraphWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::testing::TestApplication();
        m_nutrients = datasets::tables::MakeNutrientTable(m_seed.folder());
        m_nutrients->open();
        addNutrient("Calories", "Energy", "cal");
        addNutrient("Vitamin C", "Vitamins", "vc");
        for (int d = 1; d <= 15; ++d) {
            char date[16];
            std::snprintf(date, sizeof date, "202603%02d", d);
            m_seed.add({.date = date, .index = 1, .count = 1, .cal = 1500.0 + 50 * d});
        }
        m_seed.add({.date = "20260315", .index = 10, .cal = 300});
        m_seed.add({.date = "20260315", .index = 50, .count = 180, .sodium = 1500});
    }
    void addNutrient(const char* desc, const char* cls, const char* tag) {
        auto& n = *m_nutrients;
        n.ClearRecord();
        n.SetCField("nutrdesc", desc);
        n.SetCField("classname", cls);
        n.SetCField("tagname", tag);
        ASSERT_TRUE(n.ALock());
        n.AppendRec();
        n.UnLock();
    }

    test::SeededDiary m_seed;
    std::unique_ptr<datasets::TTzDbf> m_nutrients;
};

TEST_F(GraphWindow, DetailBarGraphOnBothImages) {
    profile::TUserRec user;
    user.gr_type1 = "Detail:  Energy";
    user.gr_data1 = "Calories";
    user.gr_style1 = "Bar Graph";
    user.gr_color1 = "Blue";
    user.gr_time = "Date Range";
    user.gr_date_from = "3/1/2026";
    user.gr_date_to = "3/15/2026";
    TwGraph w(user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    const QImage& s = w.screenImage();
    ASSERT_EQ(s.size(), QSize(548, 314));
    EXPECT_EQ(s.pixelColor(5, 5), QColor(192, 192, 192));
    EXPECT_EQ(s.pixelColor(60, 100), QColor(0, 0, 0));   // the frame
    EXPECT_EQ(s.pixelColor(300, 240), QColor(0, 0, 0));
    const int x15 = DayX(15, 15);
    EXPECT_EQ(s.pixelColor(x15, 230), QColor(0, 0, 255));  // the last day's bar
    const QImage& p = w.printImage();
    ASSERT_EQ(p.size(), QSize(2056, 1179));
    EXPECT_EQ(p.pixelColor(3, 3), QColor(255, 255, 255));
    EXPECT_EQ(p.pixelColor(225, 375), QColor(0, 0, 0));  // x 60 × 3.75
    EXPECT_EQ(p.pixelColor(int(std::lround(x15 * 3.75)), int(std::lround(230 * 3.75))), QColor(0, 0, 255));
    EXPECT_FALSE(w.findChild<QPushButton*>("cbPrevDay")->isVisibleTo(&w));
    gui::testing::SaveScreenshot(w, "graph_detail_bars");
}

TEST_F(GraphWindow, CalorieSummaryStepsDaysAndHandsTheRecordBack) {
    profile::TUserRec user;
    user.gr_type1 = "Daily Summary";
    user.gr_data1 = "Calorie Summary";
    TwGraph w(user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    EXPECT_EQ(w.user().gr_time, "Date Range");
    EXPECT_EQ(w.user().gr_date_from, "3/15/2026");
    // Metabolism 1500 and exercise 300: the lime bar sits on the green one.
    const QImage& s = w.screenImage();
    bool lime = false, green = false;
    for (int y = 50; y < 240; ++y) {
        lime = lime || s.pixelColor(90, y) == QColor(0, 255, 0);
        green = green || s.pixelColor(90, y) == QColor(0, 128, 0);
    }
    EXPECT_TRUE(lime);
    EXPECT_TRUE(green);
    gui::testing::SaveScreenshot(w, "graph_calorie_summary");
    w.findChild<QPushButton*>("cbPrevDay")->click();
    EXPECT_EQ(w.user().gr_date_from, "3/14/2026");
    w.findChild<QPushButton*>("cbClose")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.user().gr_date_from, "3/14/2026");
}

TEST_F(GraphWindow, VitaminChartAndLongLineGraph) {
    profile::TUserRec user;
    user.gr_type1 = "Daily Summary";
    user.gr_data1 = "Vitamins / Minerals";
    user.sex = "F";
    user.age = 30;
    TwGraph summary(user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    gui::testing::SaveScreenshot(summary, "graph_vitamins");

    user.gr_type1 = "Detail:  Energy";
    user.gr_data1 = "Calories";
    user.gr_time = "Latest";
    user.gr_period = "5 years";
    user.gr_graph2 = "Yes";
    user.gr_type2 = "Detail:  Personal";
    user.gr_data2 = "Weight";
    TwGraph five(user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    gui::testing::SaveScreenshot(five, "graph_five_years");
    EXPECT_EQ(five.screenImage().pixelColor(480, 100), QColor(0, 0, 0));
}

}  // namespace
}  // namespace zelko::reports::ui
