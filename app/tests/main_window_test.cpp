// The main window's frame: size limits, the commands enabled per page, window messages, the
// date panel, help and About, and pictures of the four pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "diary/ui/daily_log_page.h"
#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "app/tools_page.h"
#include "gui/window_messages.h"
#include "platform/ini_file.h"
#include "profile/ui/profile_page.h"
#include "tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

// Each dimension is clamped on its own: asking 608x800 raises only the width, to 609x800, and
// 900x425 raises only the height to 426. Sizes at or above the limits pass unchanged.
TEST(MainWindow, RefusesSizesBelowTheLimits) {
    MainHarness h;
    TwMain& w = h.start();
    EXPECT_EQ(w.minimumSize(), QSize(609, 426));
    const struct {
        QSize asked;
        QSize got;
    } cases[] = {
        {{500, 300}, {609, 426}}, {{608, 800}, {609, 800}},   {{900, 425}, {900, 426}},
        {{609, 426}, {609, 426}}, {{1200, 900}, {1200, 900}},
    };
    for (const auto& c : cases) {
        w.resize(c.asked);
        // The zero wait lets the queued resize be handled before the size is read back.
        QTest::qWait(0);
        EXPECT_EQ(w.size(), c.got) << c.asked.width() << "x" << c.asked.height();
    }
}

// Commands of parts not yet working stay in the menus but disabled, both as actions and as buttons
// on the tools page. Every other command is enabled.
TEST(MainWindow, CommandsOfLaterPartsAreThereButDisabled) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    TwMain& w = h.start();
    const MainActions& a = w.actions();
    for (QAction* action : {a.printBlankPocket, a.vitamins, a.menuBuilder}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    for (QAction* action : {a.newUser, a.openUser, a.save, a.exit, a.helpContents, a.about, a.logSettings,
                            a.printBlank, a.foodDatabase, a.exerciseDatabase, a.graphs, a.recipes}) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_FALSE(a.importMenu->isVisible());
    // The edit menu holds twelve actions, and the loop below checks each of them on every page.
    EXPECT_EQ(a.edit.size(), 12u);
    for (int page = 0; page < TwMain::kPageCount; ++page) {
        w.Output()->setCurrentIndex(page);
        for (QAction* action : a.edit) {
            // The daily log's own commands work on its page; those of windows still to come do not.
            const QString name = action->objectName();
            const bool later = name == "acPasteFromMenu";
            // They are enabled only on the daily log page, and even there Undo stays off until
            // something has been changed.
            const bool expected = page == TwMain::kPageDailyLog && !later && name != "acUndo";
            EXPECT_EQ(action->isEnabled(), expected) << page << name.toStdString();
        }
    }
    // The tools page buttons follow the same rule as the matching actions.
    ToolsPage* tools = w.toolsPage();
    EXPECT_FALSE(tools->btMenuBuilder->isEnabled());
    for (QPushButton* b : {tools->btSettings, tools->btFoodDatabase, tools->btExerciseDatabase, tools->btGraphs,
                           tools->btRecipes}) {
        EXPECT_TRUE(b->isEnabled());
    }
    // Mnemonics and shortcuts of the commands that work.
    EXPECT_EQ(a.save->text(), "&Save");
    // Shortcuts are compared with the platform's standard key sequences, so the check holds
    // whatever keys a platform binds to Save and Help.
    EXPECT_EQ(a.save->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(a.helpContents->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(a.exit->text(), "E&xit");
}

// Both features are switched on before start, so only the page decides whether print and the edit
// menu are enabled. The page order 2, 3, 0, 1, 2 checks each change, including leaving the daily
// log and coming back to it.
TEST(MainWindow, PageChangesEnablePrintAndTheEditMenu) {
    MainHarness h;
    h.features.printing = true;
    h.features.logEditing = true;
    TwMain& w = h.start();
    const struct {
        int page;
        bool print;
        bool edit;
    } cases[] = {{2, true, true}, {3, false, false}, {0, true, false}, {1, true, false}, {2, true, true}};
    for (const auto& c : cases) {
        // The click lands at the centre of the tab's rectangle, so the change goes through the tab
        // bar as a user's would rather than through setCurrentIndex.
        QTest::mouseClick(w.Output()->tabBar(), Qt::LeftButton, {},
                          w.Output()->tabBar()->tabRect(c.page).center());
        ASSERT_EQ(w.Output()->currentIndex(), c.page);
        EXPECT_EQ(w.actions().print->isEnabled(), c.print) << c.page;
        for (QAction* action : w.actions().edit) {
            // Paste from Menu needs menus too, Undo a change.
            const QString name = action->objectName();
            const bool expected = c.edit && name != "acPasteFromMenu" && name != "acUndo";
            EXPECT_EQ(action->isEnabled(), expected) << c.page << action->objectName().toStdString();
        }
    }
}

// SendWindowMessage returns whether the main window handled the message. It is checked for each
// message and is false for a number the window does not know.
TEST(MainWindow, WindowMessagesFromOtherWindows) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    TwMain& w = h.start();
    DailyLogPage* log = w.dailyLogPage();

    // A log change marks the day unsaved and brings the daily log page forward.
    EXPECT_TRUE(gui::SendWindowMessage(&w, gui::MSG_LOG_CHANGED));
    EXPECT_TRUE(w.DayDirty());
    EXPECT_EQ(w.Output()->currentIndex(), TwMain::kPageDailyLog);

    // Each wParam chooses a tab of the log and, with it, the panel beside it. The last case relies
    // on the one before having left tab 1, since an unknown tab changes nothing.
    const struct {
        std::intptr_t wParam;
        int tab;
        int panel;
    } tabs[] = {{gui::kExerciseTabParam, 6, DailyLogPage::ExercisePanel},
                {7, 7, DailyLogPage::PersonalPanel},
                {1, 1, DailyLogPage::FoodPanel},
                {42, 1, DailyLogPage::FoodPanel}};  // no such tab: stays
    for (const auto& c : tabs) {
        EXPECT_TRUE(gui::SendWindowMessage(&w, gui::MSG_SHOW_LOG_TAB, c.wParam));
        EXPECT_EQ(log->pgDailyLog->currentIndex(), c.tab) << c.wParam;
        EXPECT_EQ(log->panels->currentIndex(), c.panel) << c.wParam;
    }
    EXPECT_EQ(log->sgExercise->columnCount(), 4);

    // The settings window hands back its copy of the profile, which is saved at once.
    profile::TUserRec changed = w.user();
    changed.dailywidth = {240, 50, 90};
    changed.summarytype = "zone";
    EXPECT_TRUE(
        gui::SendWindowMessage(&w, gui::MSG_SETTINGS_APPLIED, 0, reinterpret_cast<std::intptr_t>(&changed)));
    EXPECT_EQ(w.user().summarytype, "zone");
    EXPECT_FALSE(w.ProfileDirty());
    // The first width of dailywidth is written under the key dailywidth_1 and is applied at once
    // to column 1 of the food grid.
    EXPECT_EQ(platform::ReadIniString(h.folder.file("user001._zk"), "Display", "dailywidth_1", ""), "240");
    EXPECT_EQ(log->sgFood->columnWidth(1), 240);

    // Unlike the settings message, the profile from the selector is taken but not saved, so the
    // profile is left marked changed.
    changed.foodselwidth = {300, 120};
    EXPECT_TRUE(gui::SendWindowMessage(&w, gui::MSG_PROFILE_FROM_SELECTOR, 0,
                                       reinterpret_cast<std::intptr_t>(&changed)));
    EXPECT_EQ(w.user().foodselwidth[0], 300);
    EXPECT_TRUE(w.ProfileDirty());

    EXPECT_FALSE(gui::SendWindowMessage(&w, 1099));  // not a message of the main window
}

// The clock starts on 1 March 2024, so stepping back crosses the leap day to 29 February, then to
// 28 February. Stepping forward twice returns to 1 March.
TEST(MainWindow, DatePanelStepsDayByDay) {
    MainHarness h;
    h.clock.set(
        std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{1}});
    TwMain& w = h.start();
    DailyLogPage* log = w.dailyLogPage();
    w.Output()->setCurrentIndex(TwMain::kPageDailyLog);
    const struct {
        QPushButton* button;
        const char* weekday;
        const char* date;
    } steps[] = {{log->btPrevDay, "Thu.", "Feb 29, 2024"},
                 {log->btPrevDay, "Wed.", "Feb 28, 2024"},
                 {log->btNextDay, "Thu.", "Feb 29, 2024"},
                 {log->btNextDay, "Fri.", "Mar 1, 2024"}};
    for (const auto& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(log->lbWeekday->text(), s.weekday);
        EXPECT_EQ(log->lbDate->text(), s.date);
    }
    // Two steps back and two forward leave the shown date equal to the clock's today.
    EXPECT_EQ(w.CurrentDate(), h.clock.today());
    EXPECT_TRUE(log->btCalendar->isEnabled());
}

TEST(MainWindow, HelpContentsOpensTheHelpPagesInTheBrowser) {
    MainHarness h;
    TwMain& w = h.start();

    // Without a HelpFiles folder nothing opens, and a single message names the folder the pages
    // were looked for in.
    w.actions().helpContents->trigger();
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].contains(QString::fromStdString(h.folder.file("HelpFiles"))));

    std::filesystem::create_directories(h.folder.file("HelpFiles"));
    h.folder.write("HelpFiles/help_index.html", "<html></html>");
    h.dialogs.clear();
    // The window must be active for the F1 key to reach its Help shortcut.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].kind, Shown::Kind::Url);
    EXPECT_EQ(
        h.dialogs.shown()[0].text,
        QUrl::fromLocalFile(QString::fromStdString(h.folder.file("HelpFiles/help_index.html"))).toString());

    // No browser: the user learns where the pages are.
    h.dialogs.clear();
    // The next attempt to open a URL reports failure, as it would on a system with no browser.
    h.dialogs.setOpenUrlResult(false);
    w.actions().helpContents->trigger();
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].contains("help_index.html"));
}

TEST(MainWindow, AboutShowsTheVersionAndWhereToGetHelp) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));  // no wizard first
    TwMain& w = h.start();
    QString version, support;
    // The callback runs in place of the dialog's own loop. It reads the labels, checks the
    // picture, saves a screenshot and returns Accepted.
    h.dialogs.onDialog([&](QDialog& about) {
        version = about.findChild<QLabel*>("lbVersion")->text();
        support = about.findChild<QLabel*>("lbSupport")->text();
        const QLabel* picture = about.findChild<QLabel*>("imgAbout");
        EXPECT_FALSE(picture->pixmap().isNull());
        about.show();
        SaveScreenshot(about, "about");
        return QDialog::Accepted;
    });
    w.actions().about->trigger();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].caption, "wAbout");
    EXPECT_EQ(version, "Version 3.2");
    // The support label is rich text, so the '>' of the menu path appears as &gt; in its text.
    EXPECT_TRUE(support.contains("Help &gt; Contents"));
}

// A profile with exercise and activity set gives the pages figures to show. Each page's screenshot
// must be larger than 1000 bytes, and a last one shows the profile page at the smallest window
// size.
TEST(MainWindow, PicturesOfTheFourPages) {
    MainHarness h;
    ProfileSetup setup;
    setup.exercise = 1;
    setup.activity = 2;
    h.folder.write("user001._zk", ProfileFileText(setup));
    TwMain& w = h.start();
    w.resize(900, 640);
    const char* names[] = {"page0_personal_profile", "page1_diet_plan", "page2_daily_log", "page3_tools"};
    for (int page = 0; page < TwMain::kPageCount; ++page) {
        w.Output()->setCurrentIndex(page);
        // The zero wait lets the new page lay out and paint before it is captured.
        QTest::qWait(0);
        const std::string path = SaveScreenshot(w, names[page]);
        EXPECT_TRUE(std::filesystem::file_size(path) > 1000) << path;
    }
    w.Output()->setCurrentIndex(TwMain::kPageProfile);
    w.resize(TwMain::kMinWidth, TwMain::kMinHeight);
    QTest::qWait(0);
    SaveScreenshot(w, "page0_at_smallest_size");
}

}  // namespace
}  // namespace zelko::app::testing
