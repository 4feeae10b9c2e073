// Start-up of the main window on a data folder: the first start, the last user and page from
// the settings store, password-protected profiles, the start-up steps, and closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "diary/ui/daily_log_page.h"
#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "platform/ini_file.h"
#include "profile/ui/profile_page.h"
#include "tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

std::string Setting(const MainHarness& h, const char* section, const char* key) {
    return platform::ReadIniString(h.folder.file("LocalReg.ini"), section, key, "<none>");
}

// The wizard of the first start, left without "Done" (the scripted dialogs can end it any way).
void AbandonTheWizard(MainHarness& h) {
    // The handler checks that the dialog it gets is the wizard and answers Rejected, so the
    // first-start wizard ends as if it were closed.
    h.dialogs.onDialog([](QDialog& wizard) {
        EXPECT_EQ(wizard.objectName(), "wWiz");
        return static_cast<int>(QDialog::Rejected);
    });
}

// Whether exactly one window was shown, and it was the wizard.
bool OnlyTheWizardShown(const MainHarness& h) {
    // The shown list is checked by position, so a second window of any kind, or a wizard that is
    // not first, makes this false.
    return h.dialogs.shown().size() == 1 && h.dialogs.shown()[0].kind == Shown::Kind::Dialog &&
           h.dialogs.shown()[0].caption == "wWiz";
}

// With no store and no profile file, no user can be chosen; the wizard runs and is rejected, yet
// the window still opens empty on the profile page.
TEST(Startup, FirstStartOnAnEmptyFolderShowsTheWindowWithoutAUser) {
    MainHarness h;
    AbandonTheWizard(h);
    TwMain& w = h.start();
    EXPECT_FALSE(w.stopped());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(OnlyTheWizardShown(h));
    EXPECT_EQ(w.CurrentUser(), "");
    EXPECT_EQ(w.LogMode(), "normal");
    // The date comes from the harness's fixed clock, so the weekday and date labels below are
    // always Thursday, 7 March 2024.
    EXPECT_EQ(w.CurrentDate(), TestToday());
    EXPECT_EQ(w.Output()->currentIndex(), TwMain::kPageProfile);
    EXPECT_EQ(w.windowTitle(), "Zelko!");
    EXPECT_FALSE(w.DayDirty());
    EXPECT_FALSE(w.ProfileDirty());
    // Without a user there is nothing to edit on the profile page, but a user can be added.
    EXPECT_TRUE(w.actions().newUser->isEnabled());
    EXPECT_FALSE(w.profilePage()->gbPersonal->isEnabled());
    EXPECT_EQ(w.dailyLogPage()->lbWeekday->text(), "Thu.");
    EXPECT_EQ(w.dailyLogPage()->lbDate->text(), "Mar 7, 2024");
    EXPECT_EQ(w.mealTotalFields().size(), 59u);

    // Closing writes the store even without a user: LastUser empty and LastTab equal to the page
    // index that was open.
    h.close();
    EXPECT_EQ(Setting(h, "settings", "LastUser"), "");
    EXPECT_EQ(Setting(h, "settings", "LastTab"), "0");
    // Only the presence of the window width is checked, not its value.
    EXPECT_NE(Setting(h, "windows", "wMain_W"), "<none>");
    // Closing shows no further window, so the shown list still holds only the wizard.
    EXPECT_TRUE(OnlyTheWizardShown(h));
}

TEST(Startup, LastUserAndLastTabChooseTheUserAndThePage) {
    // Each row is one start on a fresh folder; lastTab is written as given, so text such as "x" or
    // out-of-range numbers such as "7" and "-1" reach the start-up unchanged.
    const struct {
        const char* lastUser;  // nullptr: no store at all
        const char* lastTab;
        std::vector<std::string> files;
        const char* loaded;
        int page;
        bool wizard;  // no user could be chosen: the wizard runs (and is left here)
    } cases[] = {
        {nullptr, nullptr, {"user001", "user002"}, "user001", 0, false},
        {"", "1", {"user001", "user002"}, "user001", 1, false},
        {"user002", "2", {"user001", "user002"}, "user002", 2, false},
        {"User002", "3", {"user001", "user002"}, "user002", 3, false},  // names match without regard to case
        {"999", "3", {"user001", "user002"}, "user001", 3, false},      // menu mode counts as no user
        {"999", "1", {"user003"}, "user003", 1, true},
        // A deleted last user: no user is chosen, and the first profile of the folder is loaded.
        {"user004", "x", {"user002", "user003"}, "user002", 0, true},
        {"user004", "", {}, "", 0, true},
        {"", "7", {}, "", 0, true},
        {"", "-1", {}, "", 0, true},
    };
    // Each case gets its own harness and therefore its own folder, dialogs and store.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastUser ? c.lastUser : "(no store)") + " / " +
                     (c.lastTab ? c.lastTab : ""));
        MainHarness h;
        // A null lastUser writes no LocalReg.ini at all, whereas "" writes a store whose LastUser
        // is empty.
        if (c.lastUser) {
            h.folder.write("LocalReg.ini", std::string("[settings]\nLastUser=") + c.lastUser +
                                               "\nLastTab=" + c.lastTab + "\n");
        }
        for (const std::string& file : c.files) {
            ProfileSetup setup;
            setup.name = file;
            // Each profile is stored as its name plus "._zk"; the name is also set inside the file
            // text.
            h.folder.write(file + "._zk", ProfileFileText(setup));
        }
        if (c.wizard) AbandonTheWizard(h);
        TwMain& w = h.start();
        ASSERT_FALSE(w.stopped());
        EXPECT_EQ(w.CurrentUser(), c.loaded);
        EXPECT_EQ(w.Output()->currentIndex(), c.page);
        // An empty loaded name means no user, and the title is then not checked.
        if (*c.loaded) {
            EXPECT_EQ(w.windowTitle().toStdString(), std::string("Zelko: ") + c.loaded);
        }
        if (c.wizard) {
            EXPECT_TRUE(OnlyTheWizardShown(h));
        } else {
            // When a user could be chosen, start-up shows no window of any kind.
            EXPECT_TRUE(h.dialogs.shown().empty());
        }
    }
}

// The password comparison ignores letter case; an empty answer counts as a wrong password, and
// std::nullopt stands for a cancelled prompt, which gets its own message.
TEST(Startup, PasswordOfTheLastUser) {
    const struct {
        std::optional<QString> typed;
        bool loaded;
        const char* message;
    } cases[] = {
        {QString("Secret1"), true, nullptr},
        {QString("sECRET1"), true, nullptr},  // any letter case
        {QString("Secret2"), false, "The password you entered is not correct; user's data cannot be viewed."},
        {QString(""), false, "The password you entered is not correct; user's data cannot be viewed."},
        {std::nullopt, false, "No Password entered; user's data cannot be viewed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed->toStdString() : "(cancelled)");
        MainHarness h;
        ProfileSetup setup;
        setup.password = "Secret1";
        setup.weight = "172";
        setup.waist = "33.25";
        const std::string profile = ProfileFileText(setup);
        h.folder.write("user002._zk", profile);
        const std::string store = "[settings]\nLastUser=user002\nLastTab=1\n";
        h.folder.write("LocalReg.ini", store);
        // The scripted service answers the password prompt with this value.
        h.dialogs.password(c.typed);
        // Refused: Open User offers another user; cancelled here.
        if (!c.loaded) h.dialogs.onDialog([](QDialog&) { return static_cast<int>(QDialog::Rejected); });

        TwMain& w = h.start();
        // The password prompt is the first window shown, in its Enter form, before any profile
        // data reaches the page.
        ASSERT_EQ(h.dialogs.shown().front().kind, Shown::Kind::Password);
        EXPECT_EQ(h.dialogs.shown().front().passwordWindow, gui::PasswordWindow::Enter);
        if (c.loaded) {
            EXPECT_FALSE(w.stopped());
            EXPECT_EQ(w.CurrentUser(), "user002");
            EXPECT_EQ(w.profilePage()->edWeight->text(), "172");
            EXPECT_EQ(w.profilePage()->edWaist->text(), "33.25");
            // After a correct answer, the password field holds the stored spelling, not the one
            // typed.
            EXPECT_EQ(w.profilePage()->edPassword->text(), "Secret1");
            EXPECT_EQ(h.dialogs.messages().size(), 0u);
        } else {
            // Open User cancelled: the program ends without its window; the store still offers
            // the same user next time and the profile is untouched.
            EXPECT_TRUE(w.stopped());
            EXPECT_FALSE(w.isVisible());
            ASSERT_EQ(h.dialogs.messages().size(), 1u);
            EXPECT_EQ(h.dialogs.messages()[0], c.message);
            // On refusal, the third shown entry is the Open User window, which the handler set
            // above cancels.
            ASSERT_EQ(h.dialogs.shown().size(), 3u);
            EXPECT_EQ(h.dialogs.shown()[2].caption, "wOpenUser");
            h.close();
            // Both files are compared byte for byte with what the test wrote, so a refused start
            // rewrites neither the store nor the profile.
            EXPECT_EQ(h.folder.read("LocalReg.ini"), store);
            EXPECT_EQ(h.folder.read("user002._zk"), profile);
        }
    }
}

// Table steps run in order until one returns Stop; the remaining table steps are skipped, but the
// closing steps still run.
TEST(Startup, TableStepsRunUnderTheBannerAndMayStopTheStart) {
    std::vector<std::string> ran;
    bool bannerShown = false;
    MainHarness h;
    h.showBanner = true;
    h.folder.write("user001._zk", ProfileFileText({}));
    h.steps.tables.push_back({"open the tables", [&](TwMain&) {
                                  ran.push_back("open");
                                  // This step looks for the banner while it is running, so the
                                  // check proves that the banner is visible during the table
                                  // steps.
                                  for (QWidget* top : QApplication::topLevelWidgets()) {
                                      if (top->objectName() == "wBanner" && top->isVisible() &&
                                          top->windowTitle() == "Zelko! 3.2") {
                                          bannerShown = true;
                                      }
                                  }
                                  return StepOutcome::Continue;
                              }});
    h.steps.tables.push_back({"repair the diary", [&](TwMain& w) {
                                  ran.push_back("repair");
                                  // The step reports through the window's own dialog service,
                                  // which here is the scripted one.
                                  w.dialogs().showMessage(gui::MessageKind::Information,
                                                          "Sorry, cannot run with a corrupted file.");
                                  return StepOutcome::Stop;
                              }});
    h.steps.tables.push_back({"never", [&](TwMain&) {
                                  ran.push_back("never");
                                  return StepOutcome::Continue;
                              }});
    h.steps.closing.push_back({"close the tables", [&](TwMain&) { ran.push_back("close"); }});

    TwMain& w = h.start();
    EXPECT_TRUE(w.stopped());
    EXPECT_TRUE(bannerShown);
    EXPECT_EQ(ran, (std::vector<std::string>{"open", "repair", "close"}));
    EXPECT_EQ(w.CurrentUser(), "");  // no user is loaded after a stop
    // After a stop, no banner window is left.
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_NE(top->objectName(), "wBanner");
    // A stopped start writes no store, unlike the normal close in the first test.
    EXPECT_FALSE(h.folder.exists("LocalReg.ini"));
}

// The store keeps keys it does not manage: Installed survives the rewrite on close.
TEST(Startup, ClosingSavesTheProfileAndWritesTheStoreWhichTheNextStartUses) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    h.folder.write("user002._zk", ProfileFileText({}));
    h.folder.write("LocalReg.ini", "[settings]\nLastUser=user002\nInstalled=2024-01-01\n");
    {
        TwMain& w = h.start();
        ASSERT_EQ(w.CurrentUser(), "user002");
        w.profilePage()->edName->setText("Anna Maria");
        // The edit marks the profile dirty; closing then saves it without asking, as the empty
        // shown list afterwards confirms.
        EXPECT_TRUE(w.ProfileDirty());
        w.Output()->setCurrentIndex(TwMain::kPageTools);
        w.move(60, 50);
        w.resize(700, 500);
        h.close();
    }
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(platform::ReadIniString(h.folder.file("user002._zk"), "profile", "name", ""), "Anna Maria");
    EXPECT_EQ(Setting(h, "settings", "LastUser"), "user002");
    // The tools page is written as its index, "3".
    EXPECT_EQ(Setting(h, "settings", "LastTab"), "3");
    EXPECT_EQ(Setting(h, "settings", "Installed"), "2024-01-01");
    EXPECT_EQ(Setting(h, "windows", "wMain_X"), "60");
    EXPECT_EQ(Setting(h, "windows", "wMain_Y"), "50");
    EXPECT_EQ(Setting(h, "windows", "wMain_W"), "700");
    EXPECT_EQ(Setting(h, "windows", "wMain_H"), "500");

    // A second start on the same harness reuses the folder written by the first close, so the
    // saved name, page, position and size come back.
    TwMain& again = h.start();
    EXPECT_EQ(again.CurrentUser(), "user002");
    EXPECT_EQ(again.profilePage()->edName->text(), "Anna Maria");
    EXPECT_EQ(again.Output()->currentIndex(), TwMain::kPageTools);
    EXPECT_EQ(again.pos(), QPoint(60, 50));
    EXPECT_EQ(again.size(), QSize(700, 500));
}

}  // namespace
}  // namespace zelko::app::testing
