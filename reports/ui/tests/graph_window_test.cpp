/*
 * Drives the graph window over a diary seeded with fifteen days of calories, and checks what it
 * draws and how its buttons and settings dialog change the user record. Each test fills a TUserRec
 * and builds a TwGraph over the fixture's diary and nutrient table, with kToday as both dates. It
 * then reads pixels from screenImage or printImage and fields from user(). Dialogs the window
 * opens are answered by ScriptedDialogs. A script registered with onDialog, or queued file names,
 * must be set before the click that opens them, and they are taken in the order queued.
 */
#include "reports/ui/wGraph2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "datasets/tables/other_tables.h"
#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "reports/graph_picture.h"
#include "reports/graph_values.h"
#include "reports/tests/seeded_diary.h"
#include "reports/ui/w_graphsetup.h"
#include "tests/support/temp_folder.h"

namespace zelko::reports::ui {
namespace {

using namespace std::chrono;
using test::Rec;

// Passed as both date arguments of every TwGraph here, so the seeded fifteenth is the last day the
// window can show.
const Date kToday{year(2026), March, day(15)};

// The user picks a row of a list, as a click on it would.
void Choose(QDialog& d, const char* list, int row) {
    auto* c = d.findChild<QComboBox*>(list);
    c->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks; emitting
    // it runs the dialog's handlers as a real choice would.
    emit c->activated(row);
}

// Looks the button up as QAbstractButton, so push buttons, radio buttons and check boxes all work
// by name.
void Click(QDialog& d, const char* button) {
    d.findChild<QAbstractButton*>(button)->click();
}

// Fixture shared by every test: a diary with one calorie row a day and a nutrient table holding
// two nutrients.
class GraphWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::testing::TestApplication();
        m_nutrients = datasets::tables::MakeNutrientTable(m_seed.folder());
        m_nutrients->open();
        addNutrient("Calories", "Energy", "cal");
        addNutrient("Vitamin C", "Vitamins", "vc");
        // Day d gets 1500 + 50·d calories, so the bars climb from 1550 on the first to 2250 on the
        // fifteenth; the date is built as a year-month-day string with a zero-padded day.
        for (int d = 1; d <= 15; ++d) {
            char date[16];
            std::snprintf(date, sizeof date, "202603%02d", d);
            m_seed.add({.date = date, .index = 1, .count = 1, .cal = 1500.0 + 50 * d});
        }
        // Two more rows on the last day, under indexes 10 and 50; the 300 here is what the calorie
        // summary test treats as exercise.
        m_seed.add({.date = "20260315", .index = 10, .cal = 300});
        m_seed.add({.date = "20260315", .index = 50, .count = 180, .sodium = 1500});
    }
    // Appends one nutrient row under the table lock; an ASSERT failure returns from this helper
    // only, because gtest's fatal assertions leave just the current function.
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
    // Declared after m_seed, so it is destroyed before it and the table is closed before the
    // seed's folder goes.
    std::unique_ptr<datasets::TTzDbf> m_nutrients;
    // Answers the dialogs, file pickers and messages the window opens; tests queue its answers
    // before the clicks that need them.
    gui::testing::ScriptedDialogs m_dialogs;
};

// A bar graph over the fifteen seeded days: the screen image sits on grey, the print image on
// white at about 3.75 times the size (548 × 3.75 ≈ 2055), so screen points map to print points by
// that factor.
TEST_F(GraphWindow, DetailBarGraphOnBothImages) {
    profile::TUserRec user;
    user.gr_type1 = "Detail:  Energy";
    user.gr_data1 = "Calories";
    user.gr_style1 = "Bar Graph";
    user.gr_color1 = "Blue";
    user.gr_time = "Date Range";
    user.gr_date_from = "3/1/2026";
    user.gr_date_to = "3/15/2026";
    TwGraph w(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    const QImage& s = w.screenImage();
    ASSERT_EQ(s.size(), QSize(548, 314));
    EXPECT_EQ(s.pixelColor(5, 5), QColor(192, 192, 192));
    EXPECT_EQ(s.pixelColor(60, 100), QColor(0, 0, 0));   // the frame
    EXPECT_EQ(s.pixelColor(300, 240), QColor(0, 0, 0));
    // x of the fifteenth bar out of fifteen days; at y 230 it must be the chosen blue on both
    // images.
    const int x15 = DayX(15, 15);
    EXPECT_EQ(s.pixelColor(x15, 230), QColor(0, 0, 255));  // the last day's bar
    const QImage& p = w.printImage();
    ASSERT_EQ(p.size(), QSize(2056, 1179));
    EXPECT_EQ(p.pixelColor(3, 3), QColor(255, 255, 255));
    EXPECT_EQ(p.pixelColor(225, 375), QColor(0, 0, 0));  // x 60 × 3.75
    EXPECT_EQ(p.pixelColor(int(std::lround(x15 * 3.75)), int(std::lround(230 * 3.75))), QColor(0, 0, 255));
    // The day-stepping buttons stay hidden for a detail graph over a date range.
    EXPECT_FALSE(w.findChild<QPushButton*>("cbPrevDay")->isVisibleTo(&w));
    gui::testing::SaveScreenshot(w, "graph_detail_bars");
}

// A daily summary opens on the latest day whatever the record held: the window writes Date Range
// and today's date back into the record before any click.
TEST_F(GraphWindow, CalorieSummaryStepsDaysAndHandsTheRecordBack) {
    profile::TUserRec user;
    user.gr_type1 = "Daily Summary";
    user.gr_data1 = "Calorie Summary";
    TwGraph w(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    EXPECT_EQ(w.user().gr_time, "Date Range");
    EXPECT_EQ(w.user().gr_date_from, "3/15/2026");
    // Metabolism 1500 and exercise 300: the lime bar sits on the green one.
    const QImage& s = w.screenImage();
    // Scans one column from y 50 to 239 and only needs each colour somewhere in it, so the check
    // does not depend on bar heights.
    bool lime = false, green = false;
    for (int y = 50; y < 240; ++y) {
        lime = lime || s.pixelColor(90, y) == QColor(0, 255, 0);
        green = green || s.pixelColor(90, y) == QColor(0, 128, 0);
    }
    EXPECT_TRUE(lime);
    EXPECT_TRUE(green);
    gui::testing::SaveScreenshot(w, "graph_calorie_summary");
    // Previous day moves the start back by one; Close accepts the window, and the stepped date
    // stays in the record handed back.
    w.findChild<QPushButton*>("cbPrevDay")->click();
    EXPECT_EQ(w.user().gr_date_from, "3/14/2026");
    w.findChild<QPushButton*>("cbClose")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.user().gr_date_from, "3/14/2026");
}

// The vitamin chart needs sex and age for its allowances; only screenshots are taken of it.
TEST_F(GraphWindow, VitaminChartAndLongLineGraph) {
    profile::TUserRec user;
    user.gr_type1 = "Daily Summary";
    user.gr_data1 = "Vitamins / Minerals";
    user.sex = "F";
    user.age = 30;
    TwGraph summary(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    gui::testing::SaveScreenshot(summary, "graph_vitamins");

    user.gr_type1 = "Detail:  Energy";
    user.gr_data1 = "Calories";
    user.gr_time = "Latest";
    user.gr_period = "5 years";
    user.gr_graph2 = "Yes";
    user.gr_type2 = "Detail:  Personal";
    user.gr_data2 = "Weight";
    // Five latest years with weight as a second graph; the black pixel at x 480 is that graph's
    // axis on the right.
    TwGraph five(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    gui::testing::SaveScreenshot(five, "graph_five_years");
    EXPECT_EQ(five.screenImage().pixelColor(480, 100), QColor(0, 0, 0));
}

// The settings dialog: Cancel must leave the record and the picture as they were, and OK must
// store every choice and redraw.
TEST_F(GraphWindow, DisplayCancelKeepsEverythingAndOkStoresAndRedraws) {
    profile::TUserRec user;
    user.gr_type1 = "Detail:  Energy";
    user.gr_data1 = "Calories";
    user.gr_style1 = "Bar Graph";
    user.gr_color1 = "Blue";
    user.gr_time = "Date Range";
    user.gr_period = "3 months";
    user.gr_date_from = "3/1/2026";
    user.gr_date_to = "3/15/2026";
    TwGraph w(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    // Kept as a copy so it can be compared after the dialog closes.
    const QImage before = w.screenImage();

    // Opening shows the stored choices without the type's resets; choosing the summary resets.
    m_dialogs.onDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Display Settings for Graph");
        auto* period = d.findChild<QComboBox*>("cbPeriod");
        EXPECT_EQ(period->currentText(), "3 months");
        EXPECT_TRUE(period->isEnabled());
        EXPECT_TRUE(d.findChild<QRadioButton*>("rbDateRange")->isChecked());
        EXPECT_EQ(d.findChild<QDateEdit*>("edDateFrom")->date(), QDate(2026, 3, 1));
        EXPECT_FALSE(d.findChild<QLabel*>("lNote1")->isVisibleTo(&d));
        // Picking the separator settles on the daily summary, which forces the Calorie Summary
        // item, a one-day period and the latest date, and disables the other graph controls.
        Choose(d, "cbType1", 1);  // the separator line: the daily summary
        EXPECT_EQ(d.findChild<QComboBox*>("cbType1")->currentText(), "Daily Summary");
        EXPECT_EQ(d.findChild<QComboBox*>("cbData1")->currentText(), "Calorie Summary");
        EXPECT_FALSE(period->isEnabled());
        EXPECT_EQ(period->currentText(), "1 day");
        for (const char* off : {"cbStyle1", "cbColor1", "chkGraph2", "cbType2", "cbData2", "edDateTo"}) {
            EXPECT_FALSE(d.findChild<QWidget*>(off)->isEnabled()) << off;
        }
        EXPECT_TRUE(d.findChild<QLabel*>("lNote1")->isVisibleTo(&d));
        EXPECT_TRUE(d.findChild<QLabel*>("lNote2")->isVisibleTo(&d));
        EXPECT_EQ(d.findChild<QDateEdit*>("edDateFrom")->date(), QDate(2026, 3, 15));
        gui::testing::SaveScreenshot(d, "graph_settings_summary");
        Click(d, "btCancel");
        return d.result();
    });
    // Opens the dialog, which the script above answers.
    w.findChild<QPushButton*>("cbDisplay")->click();
    EXPECT_EQ(w.user().gr_type1, "Detail:  Energy");
    EXPECT_EQ(w.user().gr_period, "3 months");
    EXPECT_EQ(w.user().gr_date_from, "3/1/2026");
    // The pictures compare equal, so Cancel did not redraw.
    EXPECT_EQ(w.screenImage(), before);

    // A period switches "Latest:" on, a date "Date Range:", a secondary item the check box.
    m_dialogs.onDialog([](QDialog& d) {
        // Choosing the separator settles on the entry above it, as currentText shows, and switches
        // the Latest button on.
        Choose(d, "cbPeriod", 5);  // the line under "3 weeks"
        EXPECT_EQ(d.findChild<QComboBox*>("cbPeriod")->currentText(), "3 weeks");
        EXPECT_TRUE(d.findChild<QRadioButton*>("rbLatest")->isChecked());
        // A date set afterwards flips the choice back to Date Range, so the last control touched
        // decides gr_time, as the checks after OK show.
        d.findChild<QDateEdit*>("edDateFrom")->setDate(QDate(2026, 3, 10));
        EXPECT_TRUE(d.findChild<QRadioButton*>("rbDateRange")->isChecked());
        // Row 2 of the second item list is Waist; picking a second item ticks the Graph 2 box.
        Choose(d, "cbData2", 2);
        EXPECT_TRUE(d.findChild<QCheckBox*>("chkGraph2")->isChecked());
        // Row 0 of the style list is Line Graph.
        Choose(d, "cbStyle1", 0);
        gui::testing::SaveScreenshot(d, "graph_settings_detail");
        Click(d, "btOK");
        return d.result();
    });
    w.findChild<QPushButton*>("cbDisplay")->click();
    EXPECT_EQ(w.user().gr_period, "3 weeks");
    EXPECT_EQ(w.user().gr_time, "Date Range");
    EXPECT_EQ(w.user().gr_date_from, "3/10/2026");
    EXPECT_EQ(w.user().gr_graph2, "Yes");
    EXPECT_EQ(w.user().gr_data2, "Waist");
    EXPECT_EQ(w.user().gr_style1, "Line Graph");
    EXPECT_NE(w.screenImage(), before);
    EXPECT_EQ(w.screenImage().pixelColor(480, 100), QColor(0, 0, 0));  // the secondary axis
}

// OK is refused while the range spans more than ten years, here from 1990, and a single message
// says so.
TEST_F(GraphWindow, DisplayRefusesRangesOverTenYears) {
    profile::TUserRec user;
    user.gr_type1 = "Detail:  Energy";
    user.gr_time = "Date Range";
    user.gr_date_from = "1/1/1990";
    user.gr_date_to = "3/15/2026";
    TwGraph w(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    m_dialogs.onDialog([](QDialog& d) {
        // result stays Rejected, the value of a dialog not yet closed, after the refused OK.
        Click(d, "btOK");
        EXPECT_EQ(d.result(), QDialog::Rejected);  // still open
        // 2020 up to the fifteenth is within ten years, so the second OK closes the dialog and
        // stores the date in month/day/year form.
        d.findChild<QDateEdit*>("edDateFrom")->setDate(QDate(2020, 1, 1));
        Click(d, "btOK");
        return d.result();
    });
    w.findChild<QPushButton*>("cbDisplay")->click();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages()[0].contains("10 years"));
    EXPECT_EQ(w.user().gr_date_from, "1/1/2020");
}

// Save picture writes the print image, not the screen one, and reports a failure by message.
TEST_F(GraphWindow, SavePictureWritesThePrintImageOrSaysWhy) {
    profile::TUserRec user;
    user.gr_type1 = "Detail:  Energy";
    TwGraph w(m_dialogs, user, 1, m_seed.diary(), *m_nutrients, kToday, kToday, 1500);
    EXPECT_FALSE(w.findChild<QPushButton*>("cbPrint")->isEnabled());
    zelko::testing::TempFolder folder;
    // Three answers for the file picker, used by three clicks in turn: a name without extension, a
    // path in a folder that does not exist, and Cancel.
    m_dialogs.fileName(QString::fromStdString(folder.file("graph")));
    m_dialogs.fileName(QString::fromStdString(folder.file("missing/graph.png")));
    m_dialogs.fileName(std::nullopt);
    auto* save = w.findChild<QPushButton*>("cbSavePicture");
    save->click();
    // The first name got .png added, and the file has the print image's size and frame pixel.
    const QImage written(QString::fromStdString(folder.file("graph.png")));
    EXPECT_EQ(written.size(), QSize(2056, 1179));
    EXPECT_EQ(written.pixelColor(225, 375), QColor(0, 0, 0));
    EXPECT_TRUE(m_dialogs.messages().empty());
    // The second click fails on the missing folder; its one message names the path.
    save->click();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages()[0].contains("could not be saved"));
    EXPECT_TRUE(m_dialogs.messages()[0].contains("missing/graph.png"));
    save->click();  // cancelled: nothing more
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
    // All three queued answers were consumed, so each click asked for a file.
    EXPECT_TRUE(m_dialogs.scriptUsedUp());
}

}  // namespace
}  // namespace zelko::reports::ui
