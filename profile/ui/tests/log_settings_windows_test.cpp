// Daily Log Settings, Display Food Values and Summary Information on their own, on made
// nutrient rows and on the shipped nutrient table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <vector>

#include "datasets/tables/other_tables.h"
#include "gui/click_label.h"
#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "gui/text_convert.h"
#include "gui/window_messages.h"
#include "platform/settings_store.h"
#include "profile/ui/f_display.h"
#include "profile/ui/nutrient_rows.h"
#include "profile/ui/summary_info.h"
#include "profile/ui/w_usersettings.h"
#include "tests/support/catalogue_folder.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::ScriptedDialogs;
using gui::testing::TestApplication;

// Records the window messages it is sent, and the record of MSG_SETTINGS_APPLIED.
class Receiver final : public QObject {
  public:
    std::vector<int> messages;
    TUserRec applied;

  protected:
    void customEvent(QEvent* event) override {
        // Only window messages are recorded; any other custom event is ignored.
        if (event->type() != gui::WindowMessageEvent::eventType()) return;
        const auto* m = static_cast<gui::WindowMessageEvent*>(event);
        messages.push_back(m->message());
        if (m->message() == gui::MSG_SETTINGS_APPLIED)
            applied = *reinterpret_cast<const TUserRec*>(m->lParam());
        event->accept();
    }
};

// Energy gets three rows and Minerals, Amino Acids and Other one each. The 23 vitamins are more
// than a page holds, so the Vitamins page needs scrolling and drops its last entries.
std::vector<NutrientRow> MadeRows() {
    std::vector<NutrientRow> rows = {{"Energy", "cal", "Calories"},         {"Energy", "fat", "Total Fat"},
                                     {"Energy", "carb", "Carbohydrates"},   {"Minerals", "iron", "Iron"},
                                     {"Amino Acids", "tryp", "Tryptophan"}, {"Other", "caf", "Caffeine"}};
    for (int i = 1; i <= 23; ++i)
        rows.push_back({"Vitamins", "v" + std::to_string(i), "Vitamin number " + std::to_string(i)});
    return rows;
}

// Fills DisplayList from slot 0 in the order given, one "field#number" entry per slot. Callers
// pass only a few entries.
TUserRec RecordWith(std::initializer_list<const char*> entries) {
    TUserRec rec;
    std::size_t i = 0;
    for (const char* e : entries) rec.DisplayList[i++] = e;
    return rec;
}

// Only the non-empty slots are kept, in order, so a comparison does not depend on how many empty
// slots the list has.
std::vector<std::string> Written(const TUserRec& rec) {
    std::vector<std::string> out;
    for (const std::string& item : rec.DisplayList) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// Clicks a check box on its indicator, as a user would.
void Tick(QCheckBox* box) {
    // The click lands 6 pixels from the left edge at half height, on the indicator. The tick then
    // goes through the box's own click handling, as a user's click would.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Boxes that the current page has no entry for are hidden, so only the captions a user sees are
// collected.
std::vector<QString> ShownCaptions(const TwDisplayOptions& w) {
    std::vector<QString> out;
    for (const QCheckBox* box : w.boxes) {
        if (!box->isHidden()) out.push_back(box->text());
    }
    return out;
}

TEST(DisplayFoodValues, PagesBoxesAndScrolling) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDisplayOptions w(dialogs, nullptr);
    // "v2" and "v20" are checked on the Vitamins page and "cal" on Energy. A width of 0 still
    // counts as checked, as boxes[0] shows.
    TUserRec rec = RecordWith({"v2#60", "v20#70", "cal#0"});
    Receiver notify;
    w.Load(&notify, MadeRows(), rec);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Display Food Values");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // fixed size
    EXPECT_TRUE(w.btSave->isDefault());
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(ShownCaptions(w), (std::vector<QString>{"Calories", "Total Fat", "Carbohydrates"}));
    EXPECT_TRUE(w.sbScroll->isHidden());
    EXPECT_TRUE(w.boxes[0]->isChecked());
    SaveScreenshot(w, "display_options_energy");

    QTest::mouseClick(w.pageButtons[1], Qt::LeftButton);
    ASSERT_EQ(w.currentPage(), 1);
    EXPECT_FALSE(w.sbScroll->isHidden());
    EXPECT_EQ(w.sbScroll->minimum(), 1);
    // The page keeps 20 of the 23 vitamins and shows 11 boxes at a time. Box i shows entry number
    // offset + i: offset 1 puts entry 1 in box 0, and offset 10 (20 − 11 + 1) puts entry 20 in box
    // 10.
    EXPECT_EQ(w.sbScroll->maximum(), 10);  // 20 entries, the 21st on left out
    EXPECT_EQ(w.boxes[0]->text(), "Vitamin number 1");
    // boxes[1] is Vitamin number 2, which the record checks.
    EXPECT_TRUE(w.boxes[1]->isChecked());
    SaveScreenshot(w, "display_options_vitamins");

    // Scrolling to the end shows the 20th entry in the last box; no flag changes on the way.
    const int before = w.options().CheckedCount();
    // Steps through each value in turn, so every scroll step rewrites the boxes. The unchanged
    // count shows that refilling the boxes sets no flag.
    for (int v = 2; v <= 10; ++v) w.sbScroll->setValue(v);
    EXPECT_EQ(w.offset(), 10);
    EXPECT_EQ(w.boxes[10]->text(), "Vitamin number 20");
    EXPECT_TRUE(w.boxes[10]->isChecked());
    EXPECT_EQ(w.options().CheckedCount(), before);
    SaveScreenshot(w, "display_options_vitamins_scrolled");
    // A tick in the scrolled view lands on the entry shown.
    Tick(w.boxes[0]);  // Vitamin number 10
    // Index 9 of page 1 is Vitamin number 10, the entry box 0 shows at offset 10.
    EXPECT_TRUE(w.options().page(1)[9].checked);
    w.sbScroll->setValue(1);
    // Scrolling back to the top keeps the tick, so flags live in the options and not in the boxes.
    EXPECT_EQ(w.options().CheckedCount(), before + 1);

    // Select None clears the scrolled-out entries of this page only.
    QTest::mouseClick(w.btSelectNone, Qt::LeftButton);
    // Every entry of the page is cleared, including those scrolled out of view. The Energy page's
    // "cal" is not touched.
    for (const DisplayEntry& e : w.options().page(1)) EXPECT_FALSE(e.checked) << e.field;
    EXPECT_TRUE(w.options().page(0)[0].checked);
    QTest::mouseClick(w.btSelectAll, Qt::LeftButton);
    for (const QCheckBox* box : w.boxes) EXPECT_TRUE(box->isChecked());

    const char* names[] = {"Minerals", "Amino Acids", "Other"};
    // Pages 2 to 4 each hold one made row (iron, tryp, caf), so exactly one box is shown and the
    // page buttons carry the page names.
    for (int p = 2; p < 5; ++p) {
        QTest::mouseClick(w.pageButtons[std::size_t(p)], Qt::LeftButton);
        EXPECT_EQ(ShownCaptions(w).size(), 1u);
        EXPECT_EQ(w.pageButtons[std::size_t(p)]->text(), names[p - 2]);
    }
}

TEST(DisplayFoodValues, SaveCopiesBackAndNotifiesCancelLeavesTheRecord) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDisplayOptions w(dialogs, nullptr);
    Receiver notify;
    // "unknown" matches no row, so it is not offered and does not come back when saving.
    TUserRec rec = RecordWith({"iron#70", "cal#50", "unknown#30"});
    const TUserRec original = rec;

    // The scripted callback drives the dialog while Execute runs and returns the dialog's result
    // as the outcome.
    dialogs.onDialog([&](QDialog&) {
        Tick(w.boxes[1]);  // Total Fat
        QTest::keyClick(&w, Qt::Key_Escape);
        return w.result();
    });
    // Escape rejects: the record keeps its list and no message is sent, so the Total Fat tick is
    // lost.
    EXPECT_EQ(w.Execute(&notify, MadeRows(), rec), QDialog::Rejected);
    EXPECT_EQ(rec.DisplayList, original.DisplayList);
    EXPECT_TRUE(notify.messages.empty());

    // The next opening starts afresh: Energy, nothing of the cancelled tick.
    dialogs.onDialog([&](QDialog&) {
        EXPECT_EQ(w.currentPage(), 0);
        EXPECT_FALSE(w.boxes[1]->isChecked());
        Tick(w.boxes[2]);  // Carbohydrates
        QTest::mouseClick(w.btSave, Qt::LeftButton);
        return w.result();
    });
    EXPECT_EQ(w.Execute(&notify, MadeRows(), rec), QDialog::Accepted);
    // Entries come back in page order, Energy before Minerals. Kept entries keep their numbers,
    // the newly ticked "carb" gets 45, and "unknown" is gone.
    EXPECT_EQ(Written(rec), (std::vector<std::string>{"cal#50", "carb#45", "iron#70"}));
    // A save sends these two messages in this order to the receiver given to Execute.
    EXPECT_EQ(notify.messages, (std::vector<int>{gui::MSG_REBUILD_COLUMNS, gui::MSG_REFRESH_LOG_DISPLAY}));
}

TEST(DisplayFoodValues, SaveRefusesTooFewOrTooManyColumnsAndStaysOpen) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDisplayOptions w(dialogs, nullptr);
    Receiver notify;
    TUserRec rec = RecordWith({"cal#45", "fat#45"});
    dialogs.onDialog([&](QDialog&) {
        // Select None and one tick leave a single checked column, below the minimum of two.
        QTest::mouseClick(w.btSelectNone, Qt::LeftButton);
        Tick(w.boxes[0]);
        QTest::mouseClick(w.btSave, Qt::LeftButton);
        // A refused save leaves the dialog open with no result set and sends no message.
        EXPECT_EQ(w.result(), QDialog::Rejected);  // still open: nothing closed it
        EXPECT_TRUE(notify.messages.empty());
        QTest::keyClick(&w, Qt::Key_Escape);
        return w.result();
    });
    EXPECT_EQ(w.Execute(&notify, MadeRows(), rec), QDialog::Rejected);
    EXPECT_EQ(dialogs.messages(), (std::vector<QString>{"Please choose at least two columns."}));
    EXPECT_EQ(Written(rec), (std::vector<std::string>{"cal#45", "fat#45"}));

    // Four pages of 20 rows each: selecting all on every page checks 80, over the limit of 60.
    std::vector<NutrientRow> many;
    for (const char* page : {"Energy", "Vitamins", "Minerals", "Amino Acids"}) {
        for (int i = 0; i < 20; ++i) many.push_back({page, page + std::to_string(i), "n"});
    }
    dialogs.clear();
    dialogs.onDialog([&](QDialog&) {
        for (int p = 0; p < 4; ++p) {
            QTest::mouseClick(w.pageButtons[std::size_t(p)], Qt::LeftButton);
            QTest::mouseClick(w.btSelectAll, Qt::LeftButton);
        }
        QTest::mouseClick(w.btSave, Qt::LeftButton);
        // The current page is the last one clicked (Amino Acids). Clearing its 20 entries leaves
        // 60, which the second save accepts.
        QTest::mouseClick(w.btSelectNone, Qt::LeftButton);  // 60 left
        QTest::mouseClick(w.btSave, Qt::LeftButton);
        return w.result();
    });
    EXPECT_EQ(w.Execute(&notify, many, rec), QDialog::Accepted);
    EXPECT_EQ(dialogs.messages(),
              (std::vector<QString>{
                  "You can show at most 60 columns; please clear some of the 80 checked items."}));
    EXPECT_EQ(Written(rec).size(), 60u);
}

// Closing stores the window's position in the settings store, and a new window built on the same
// store starts there.
TEST(DisplayFoodValues, PositionIsRestoredWhenCreated) {
    TestApplication();
    zelko::testing::TempFolder folder;
    platform::AppSettingsStore store(folder.path());
    ScriptedDialogs dialogs;
    TUserRec rec = RecordWith({"cal#45", "fat#45"});
    {
        TwDisplayOptions w(dialogs, &store);
        w.Load(nullptr, MadeRows(), rec);
        w.show();
        w.move(140, 90);
        w.reject();
    }
    TwDisplayOptions again(dialogs, &store);
    EXPECT_EQ(again.pos(), QPoint(140, 90));
}

TEST(DisplayFoodValues, ShippedNutrientTableAndAMissingOne) {
    TestApplication();
    ScriptedDialogs dialogs;
    TwDisplayOptions w(dialogs, nullptr);
    TUserRec rec = RecordWith({"cal#45", "fat#45"});
    zelko::testing::TempFolder empty;
    // A table made on an empty folder has no file to read. Execute reports it in one message,
    // rejects, and creates no file.
    auto missing = datasets::tables::MakeNutrientTable(empty.path());
    EXPECT_EQ(w.Execute(nullptr, *missing, rec), QDialog::Rejected);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("The nutrient table (zelknutr.dbf) cannot be read"));
    EXPECT_FALSE(empty.exists("zelknutr.dbf"));

    // The rest needs the shipped data; without it the test is skipped with the reason given.
    if (const auto reason = zelko::testing::CatalogueMissingReason()) GTEST_SKIP() << *reason;
    auto shipped = datasets::tables::MakeNutrientTable(zelko::testing::ShippedBuildFolder());
    shipped->ReadOnly = true;
    shipped->setActive(true);
    const auto rows = ReadNutrientRows(*shipped);
    ASSERT_TRUE(rows);
    w.Load(nullptr, *rows, rec);
    int offered = 0;
    // Every page of the shipped table must have between 1 and 20 entries, and there must be at
    // least 52 in total.
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) {
        EXPECT_GT(w.options().page(p).size(), 0u) << p;
        EXPECT_LE(w.options().page(p).size(), 20u) << p;
        offered += static_cast<int>(w.options().page(p).size());
    }
    EXPECT_GE(offered, 52);
    // Pictures of every page of the shipped table, and the longest scrolled to its end.
    w.show();
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) {
        w.ShowPage(p);
        std::string name(DisplayOptions::kPageNames[std::size_t(p)]);
        std::replace(name.begin(), name.end(), ' ', '_');
        SaveScreenshot(w, "display_options_shipped_" + name);
        // Only pages with more entries than boxes show the scroll bar. At its maximum, the last
        // box shows the page's last entry.
        if (w.sbScroll->isVisible()) {
            w.sbScroll->setValue(w.sbScroll->maximum());
            EXPECT_EQ(w.boxes[10]->text(), gui::toQt(w.options().page(p).back().description));
            SaveScreenshot(w, "display_options_shipped_" + name + "_scrolled");
        }
    }
    EXPECT_EQ(w.options().page(0)[0].field, "cal");
    // Only "cal" and "fat" from the record match shipped rows, so two entries are checked.
    EXPECT_EQ(w.options().CheckedCount(), 2);
    shipped->setActive(false);
}

TEST(DailyLogSettings, OpeningShowsTheRecordAndSaveHandsBackTheCopy) {
    TestApplication();
    ScriptedDialogs dialogs;
    int summaryOpened = 0;
    TUserRec* chooserRecord = nullptr;
    SettingsLinks links;
    // Links stand in for the windows the settings dialog opens: a counter for Summary Information,
    // and a chooser that records which record it was given and changes its first entry.
    links.summaryInfo = [&] { ++summaryOpened; };
    links.changeFields = [&](QObject*, TUserRec& record) {
        chooserRecord = &record;
        record.DisplayList[0] = "prot#45";
        return int(QDialog::Accepted);
    };
    TwSettings w(dialogs, links);
    EXPECT_EQ(w.windowTitle(), "Daily Log Settings");
    // With no dietGoals link the goals button is disabled; the next test sets one and sees it
    // enabled.
    EXPECT_FALSE(w.cbDietGoals->isEnabled());  // no goal window linked
    EXPECT_FALSE(w.findChild<QLabel*>("imDiagram")->pixmap().isNull());

    Receiver main;
    TUserRec rec;
    rec.dailymeals = "two";
    rec.showdaytotals = "TRUE";
    rec.summarytype = "zone";
    rec.DisplayList[0] = "cal#45";
    dialogs.onDialog([&](QDialog&) {
        // These expectations fix what the three choices show for the stored values "two", "TRUE"
        // and "zone".
        EXPECT_EQ(w.cbMeals->currentText(), "Five");
        EXPECT_EQ(w.cbDailyTotals->currentText(), "No");
        EXPECT_EQ(w.cbDailySummary->currentText(), "Zone");
        SaveScreenshot(w, "daily_log_settings");
        QTest::mouseClick(w.lbDailyGraphs, Qt::LeftButton);
        QTest::mouseClick(w.cbFields, Qt::LeftButton);
        w.cbMeals->setCurrentText("Three");
        w.cbDailyTotals->setCurrentText("Yes");
        QTest::mouseClick(w.btSave, Qt::LeftButton);
        return w.result();
    });
    EXPECT_EQ(w.Execute(&main, rec), QDialog::Accepted);
    EXPECT_EQ(summaryOpened, 1);
    // The chooser gets the dialog's copy of the record and not the caller's, so its change stays
    // out of rec.
    EXPECT_EQ(chooserRecord, &w.copy());
    EXPECT_EQ(rec.DisplayList[0], "cal#45");  // the main record is the receiver's to replace
    // Save sends a single MSG_SETTINGS_APPLIED carrying the copy; replacing the main record is
    // left to the receiver.
    ASSERT_EQ(main.messages, (std::vector<int>{gui::MSG_SETTINGS_APPLIED}));
    EXPECT_EQ(main.applied.dailymeals, "Three");
    // The stored form is lowercase "true", though the record came in as "TRUE".
    EXPECT_EQ(main.applied.showdaytotals, "true");
    EXPECT_EQ(main.applied.summarytype, "zone");
    EXPECT_EQ(main.applied.DisplayList[0], "prot#45");

    // Cancel drops the copy with the chooser's change; the next opening starts from the record.
    main.messages.clear();
    dialogs.onDialog([&](QDialog&) {
        QTest::mouseClick(w.cbFields, Qt::LeftButton);
        w.cbMeals->setCurrentText("Six");
        QTest::mouseClick(w.btCancel, Qt::LeftButton);
        return w.result();
    });
    // Cancel sends nothing, and the copy with the chooser's change and "Six" is dropped.
    EXPECT_EQ(w.Execute(&main, rec), QDialog::Rejected);
    EXPECT_TRUE(main.messages.empty());
    dialogs.onDialog([&](QDialog&) {
        // Each opening copies the record again, so the choices and the display list show the
        // record's values.
        EXPECT_EQ(w.cbMeals->currentText(), "Five");
        EXPECT_EQ(w.copy().DisplayList[0], "cal#45");
        return int(QDialog::Rejected);
    });
    w.Execute(&main, rec);
}

TEST(DailyLogSettings, DietGoalsOpenOnTheCopy) {
    TestApplication();
    ScriptedDialogs dialogs;
    SettingsLinks links;
    // The goals window gets the copy: the goal it sets reaches the applied record but not rec.
    links.dietGoals = [](TUserRec& record) { record.SetGoal("fiber", true); };
    TwSettings w(dialogs, links);
    Receiver main;
    TUserRec rec;
    SetDefaultGoalsAndValues(rec);
    rec.SetGoal("fiber", false);
    dialogs.onDialog([&](QDialog&) {
        EXPECT_TRUE(w.cbDietGoals->isEnabled());
        QTest::mouseClick(w.cbDietGoals, Qt::LeftButton);
        QTest::mouseClick(w.btSave, Qt::LeftButton);
        return w.result();
    });
    w.Execute(&main, rec);
    EXPECT_FALSE(rec.GetGoal("fiber"));
    EXPECT_TRUE(main.applied.GetGoal("fiber"));
}

TEST(SummaryInformation, TextsAndNonModal) {
    TestApplication();
    TwSummaryInfo w;
    w.showInfo();
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), "Summary Information");
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>()) texts << label->text();
    // The heading is split across literals differently here, but the pieces join into the same
    // text as the dialog's.
    for (const char* text :
         {"Each  Daily Summary style provides easy to understand graphs that give a quick overview of the "
          "foods eaten "
          "for the day.",
          "A simple summary of basic calorie information",
          "For people in the Weight Watchers program.  Calculates \"Points\" used for food items.",
          "For people on the Atkins Diet or people tracking  Fat/Protein/Carbohydrates by grams.",
          "Gram Counter"}) {
        EXPECT_TRUE(texts.contains(text)) << text;
    }
    SaveScreenshot(w, "summary_information");
    // OK accepts, and accepting a dialog hides it.
    QTest::mouseClick(w.findChild<QPushButton*>("btOK"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace zelko::profile::ui
