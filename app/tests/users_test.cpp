// The main window's users: the first start's wizard, File / New User, File / Open User with
// passwords, saving the current user before a switch, and the start-up's fallbacks.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "platform/ini_file.h"
#include "profile/open_user.h"
#include "profile/profile_file.h"
#include "profile/ui/open_user.h"
#include "profile/ui/profile_page.h"
#include "profile/ui/wiz_u.h"

namespace zelko::app::testing {
namespace {

using profile::ui::TwOpenUser;
using profile::ui::TwWiz;

std::string Setting(const MainHarness& h, const char* key) {
    return platform::ReadIniString(h.folder.file("LocalReg.ini"), "settings", key, "<none>");
}

std::string ProfileName(const MainHarness& h, const std::string& file) {
    return platform::ReadIniString(h.folder.file(file), "profile", "name", "<none>");
}

// Only the name and password are set, and everything else comes from ProfileFileText's defaults.
// An empty password gives a profile that asks for none.
void WriteUser(MainHarness& h, const std::string& file, const std::string& name,
               const std::string& password = {}) {
    ProfileSetup setup;
    setup.name = name;
    setup.password = password;
    h.folder.write(file, ProfileFileText(setup));
}

// Return is sent to the focused widget so it reaches the default button the way a user's key press
// would. With nothing focused, it goes to the wizard itself.
void Enter(TwWiz& wizard) {
    QTest::keyClick(wizard.focusWidget() ? wizard.focusWidget() : &wizard, Qt::Key_Return);
}

// The dialog must really be a TwWiz, because a dynamic_cast to a reference throws std::bad_cast
// otherwise. Showing the wizard and waiting until it is exposed gives key clicks and visibility
// checks a real window to act on.
TwWiz& ShownWizard(QDialog& dialog) {
    auto& wizard = dynamic_cast<TwWiz&>(dialog);
    wizard.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    return wizard;
}

// Answers every page with keys and presses "Done"; the wizard's result.
int CompleteWizard(QDialog& dialog, const QString& name) {
    // The first Enter leaves the opening page. Page 1 then takes name, sex, height, weight and
    // age, and page 2 takes the waist.
    TwWiz& wizard = ShownWizard(dialog);
    Enter(wizard);
    QTest::keyClicks(wizard.edName, name);
    QTest::keyClicks(wizard.edSex, "F");
    QTest::keyClicks(wizard.edHeight, "64");
    QTest::keyClicks(wizard.edWeight, "150");
    QTest::keyClicks(wizard.edAge, "33");
    Enter(wizard);
    QTest::keyClicks(wizard.edWaist, "30");
    // One Enter is sent for each page from 2 through kWizardLastPage. The last press is "Done",
    // which closes the wizard, so result() is read only after it.
    for (int page = 2; page <= profile::kWizardLastPage; ++page) Enter(wizard);
    return wizard.result();
}

// Chooses a line of Open User (none: -1) and presses "&Open".
std::function<int(QDialog&)> OpenLine(int row, int expectedLines = -1) {
    // row and expectedLines are captured by value because the lambda runs later, when the dialog
    // opens. The line count is checked only when expectedLines is zero or more.
    return [row, expectedLines](QDialog& dialog) {
        auto& window = dynamic_cast<TwOpenUser&>(dialog);
        if (expectedLines >= 0) EXPECT_EQ(window.lbNames->count(), expectedLines);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // With row -1, whatever row the list already has stays current.
        if (row >= 0) window.lbNames->setCurrentRow(row);
        QTest::mouseClick(window.btOpen, Qt::LeftButton);
        return window.result();
    };
}

// A dialog script that closes the window without touching anything in it.
int Cancel(QDialog&) {
    return QDialog::Rejected;
}

// The script is registered before start so that it answers the wizard shown when the folder holds
// no profile.
TEST(Users, FirstStartRunsTheWizardPageByPageAndLoadsTheNewUser) {
    MainHarness h;
    h.dialogs.onDialog([&](QDialog& dialog) {
        TwWiz& wizard = ShownWizard(dialog);
        EXPECT_EQ(wizard.mode(), profile::WizardMode::Init);
        EXPECT_FALSE(wizard.btCancel->isVisible());
        QTest::keyClick(&wizard, Qt::Key_Escape);  // ignored on the first start
        EXPECT_TRUE(wizard.isVisible());

        Enter(wizard);
        EXPECT_EQ(wizard.currentPage(), 1);
        Enter(wizard);  // nothing typed: five messages in one box
        EXPECT_EQ(wizard.currentPage(), 1);
        QTest::keyClicks(wizard.edName, "Greta Lind");
        QTest::keyClicks(wizard.edSex, "F");
        QTest::keyClicks(wizard.edHeight, "66");
        QTest::keyClicks(wizard.edWeight, "160.5");
        QTest::keyClicks(wizard.edAge, "41");
        Enter(wizard);
        EXPECT_EQ(wizard.currentPage(), 2);
        QTest::keyClicks(wizard.edWaist, "3..2");
        Enter(wizard);  // a bad waist stops "Next -->" ...
        EXPECT_EQ(wizard.currentPage(), 2);
        QTest::mouseClick(wizard.btPrevious, Qt::LeftButton);  // ... but not "<-- Previous"
        EXPECT_EQ(wizard.currentPage(), 1);
        Enter(wizard);
        wizard.edWaist->clear();
        QTest::keyClicks(wizard.edWaist, "31.5");
        Enter(wizard);
        // Page 3 needs no input. Page 4 takes the target, and the Enter after it lands on page 5,
        // the last page.
        EXPECT_EQ(wizard.currentPage(), 3);
        Enter(wizard);
        QTest::keyClicks(wizard.edTarget, "140");
        Enter(wizard);
        EXPECT_EQ(wizard.currentPage(), 5);
        Enter(wizard);  // "Done"
        return wizard.result();
    });
    TwMain& w = h.start();
    ASSERT_FALSE(w.stopped());
    EXPECT_EQ(w.CurrentUser(), "user001");
    EXPECT_EQ(w.PersonNumber(), 1);
    EXPECT_EQ(w.profilePage()->edName->text(), "Greta Lind");
    EXPECT_EQ(w.profilePage()->edWeight->text(), "160.5");
    EXPECT_EQ(w.profilePage()->edTarget->text(), "140");
    EXPECT_EQ(w.windowTitle(), "Zelko: Greta Lind");
    EXPECT_TRUE(w.profilePage()->gbPersonal->isEnabled());
    EXPECT_EQ(Setting(h, "LastUser"), "user001");
    // The first message comes from the empty page 1 and holds five newlines, one per line of the
    // box. The second is the waist message, caused by "3..2".
    const std::vector<QString> messages = h.dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].count('\n'), 5);
    EXPECT_EQ(messages[1].toStdString(), std::string(profile::kWaistMessage) + "\n");
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

TEST(Users, StartUpWizardLoadsTheUserItWroteNotTheFirstProfile) {
    // user001 belongs to someone else, behind a password; the last user's file is gone.
    MainHarness h;
    WriteUser(h, "user001._zk", "Other", "Private9");
    // LastUser names user007, which has no file, so start-up must fall back. Because user001 is
    // protected, it runs a new-user wizard instead, which writes the next free file, user002.
    h.folder.write("LocalReg.ini", "[settings]\nLastUser=user007\n");
    h.dialogs.onDialog([](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<TwWiz&>(dialog).mode(), profile::WizardMode::New);
        return CompleteWizard(dialog, "Newcomer");
    });
    TwMain& w = h.start();
    ASSERT_FALSE(w.stopped());
    EXPECT_EQ(w.CurrentUser(), "user002");
    EXPECT_EQ(w.profilePage()->edName->text(), "Newcomer");
    // Start-up never asked for user001's password.
    for (const Shown& s : h.dialogs.shown()) EXPECT_NE(s.kind, Shown::Kind::Password);
}

// Cancelling the wizard must neither create user002._zk nor change the loaded user or LastUser.
TEST(Users, NewUserCancelledLeavesNoFileAndKeepsTheUser) {
    MainHarness h;
    WriteUser(h, "user001._zk", "Anna");
    TwMain& w = h.start();
    ASSERT_EQ(w.CurrentUser(), "user001");
    h.dialogs.onDialog([](QDialog& dialog) {
        TwWiz& wizard = ShownWizard(dialog);
        EXPECT_EQ(wizard.mode(), profile::WizardMode::New);
        EXPECT_TRUE(wizard.btCancel->isVisible());
        Enter(wizard);
        QTest::keyClicks(wizard.edName, "Not Kept");
        QTest::mouseClick(wizard.btCancel, Qt::LeftButton);
        return wizard.result();
    });
    w.actions().newUser->trigger();
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
    EXPECT_FALSE(h.folder.exists("user002._zk"));
    EXPECT_EQ(w.CurrentUser(), "user001");
    EXPECT_EQ(Setting(h, "LastUser"), "user001");  // as it was: the current user
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST(Users, NewUserSavesTheCurrentUserFirstThenLoadsTheNewOne) {
    MainHarness h;
    WriteUser(h, "user001._zk", "Anna");
    TwMain& w = h.start();
    w.profilePage()->edName->setText("Anna Berg");
    // The day is marked changed as well, so both the profile and the day are saved before the
    // wizard opens. After the new user loads, both flags are clear.
    w.setDayDirty();
    ASSERT_TRUE(w.ProfileDirty());
    h.dialogs.onDialog([](QDialog& dialog) { return CompleteWizard(dialog, "Bert"); });
    w.actions().newUser->trigger();
    // The previous profile was written to its own file with the edited name before the switch
    // happened.
    EXPECT_EQ(ProfileName(h, "user001._zk"), "Anna Berg");
    EXPECT_EQ(w.CurrentUser(), "user002");
    EXPECT_EQ(w.profilePage()->edName->text(), "Bert");
    EXPECT_FALSE(w.ProfileDirty());
    EXPECT_FALSE(w.DayDirty());
    EXPECT_EQ(Setting(h, "LastUser"), "user002");
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST(Users, BackFromANewUserToAProtectedOneAsksItsPassword) {
    MainHarness h;
    WriteUser(h, "user001._zk", "Anna", "Tulip7");
    h.folder.write("LocalReg.ini", "[settings]\nLastUser=user001\n");
    // The password is given in a different letter case and still accepted, because the check
    // ignores case.
    h.dialogs.password(QString("tulip7"));
    TwMain& w = h.start();
    ASSERT_EQ(w.CurrentUser(), "user001");
    h.dialogs.onDialog([](QDialog& dialog) { return CompleteWizard(dialog, "Bert"); });
    w.actions().newUser->trigger();  // the new user has no password: none is asked
    ASSERT_EQ(w.CurrentUser(), "user002");
    // Two lines are expected, user001 and the new user002. Row 0 opens the protected user, which
    // takes the second scripted password.
    h.dialogs.onDialog(OpenLine(0, 2));
    h.dialogs.password(QString("Tulip7"));
    w.actions().openUser->trigger();
    EXPECT_EQ(w.CurrentUser(), "user001");
    int passwords = 0;
    for (const Shown& s : h.dialogs.shown()) passwords += s.kind == Shown::Kind::Password;
    // One password was asked at start-up and one when switching back, none for the unprotected new
    // user.
    EXPECT_EQ(passwords, 2);
    EXPECT_TRUE(h.dialogs.messages().empty());
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

TEST(Users, OpenUserListsEveryProfileAndOpensEachLine) {
    MainHarness h;
    WriteUser(h, "user001._zk", "Anna");
    WriteUser(h, "user002._zk", "Anna");
    // A file with CRLF lines and no name key still counts as a profile and gets a line of its own.
    h.folder.write("user003._zk", "[profile]\r\nweight=150\r\n");  // no name: an empty line
    TwMain& w = h.start();
    const char* const opened[] = {"user001", "user002", "user003"};
    // Rows are opened in the order 2, 1, 0, so every open changes the current user. The two
    // profiles with the same name stay separate lines.
    for (int row = 2; row >= 0; --row) {
        h.dialogs.onDialog(OpenLine(row, 3));
        w.actions().openUser->trigger();
        EXPECT_EQ(w.CurrentUser(), opened[row]) << row;
    }
    // "&Open" with no line chosen loads the first profile.
    h.dialogs.onDialog(OpenLine(2));
    w.actions().openUser->trigger();
    ASSERT_EQ(w.CurrentUser(), "user003");
    h.dialogs.onDialog(OpenLine(-1));
    w.actions().openUser->trigger();
    EXPECT_EQ(w.CurrentUser(), "user001");
    // Cancel changes nothing; profiles added since are listed.
    h.dialogs.onDialog(Cancel);
    w.actions().openUser->trigger();
    EXPECT_EQ(w.CurrentUser(), "user001");
    // This file is written while the window is open. Open User reads the folder again each time it
    // opens, so it lists four lines.
    WriteUser(h, "user004._zk", "Dora");
    h.dialogs.onDialog(OpenLine(3, 4));
    w.actions().openUser->trigger();
    EXPECT_EQ(w.CurrentUser(), "user004");
    EXPECT_TRUE(h.dialogs.messages().empty());
    EXPECT_TRUE(h.dialogs.scriptUsedUp());
}

TEST(Users, OpenUserOfAProtectedProfile) {
    const struct {
        std::optional<QString> typed;
        const char* loaded;
        std::string_view message;
    } cases[] = {
        {QString("Secret1"), "user002", {}},
        {QString("SECRET1"), "user002", {}},  // any letter case
        {QString("Secret"), "user001", profile::kWrongPasswordMessage},
        {std::nullopt, "user001", profile::kNoPasswordMessage},
    };
    // Each case uses a fresh harness. A wrong or cancelled password leaves user001 loaded and
    // shows exactly one message with exact text. std::nullopt is the case where the password
    // dialog is cancelled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed->toStdString() : "(cancelled)");
        MainHarness h;
        WriteUser(h, "user001._zk", "Anna");
        WriteUser(h, "user002._zk", "Bert", "Secret1");
        TwMain& w = h.start();
        h.dialogs.onDialog(OpenLine(1));
        h.dialogs.password(c.typed);
        w.actions().openUser->trigger();
        EXPECT_EQ(w.CurrentUser(), c.loaded);
        // c.loaded is compared against a std::string so the text is compared and not the pointer.
        EXPECT_EQ(w.profilePage()->edName->text(), c.loaded == std::string("user001") ? "Anna" : "Bert");
        if (c.message.empty()) {
            EXPECT_TRUE(h.dialogs.messages().empty());
        } else {
            ASSERT_EQ(h.dialogs.messages().size(), 1u);
            EXPECT_EQ(h.dialogs.messages()[0].toStdString(), c.message);
        }
        EXPECT_TRUE(h.dialogs.scriptUsedUp());
    }
}

TEST(Users, OpenUserSavesTheCurrentUserFirst) {
    MainHarness h;
    WriteUser(h, "user001._zk", "Anna");
    WriteUser(h, "user002._zk", "Bert");
    TwMain& w = h.start();
    w.profilePage()->edName->setText("Anna Berg");  // an unsaved profile, the day unchanged
    h.dialogs.onDialog(OpenLine(1));
    w.actions().openUser->trigger();
    EXPECT_EQ(w.CurrentUser(), "user002");
    // The edited name was saved into the previous user's file before user002 loaded.
    EXPECT_EQ(ProfileName(h, "user001._zk"), "Anna Berg");

    // An unsaved day saves the day and the profile, as File / Save does.
    w.setDayDirty();
    w.profilePage()->edName->setText("Bert Ek");
    h.dialogs.onDialog(OpenLine(0));
    w.actions().openUser->trigger();
    EXPECT_EQ(w.CurrentUser(), "user001");
    // The day was dirty, so both the day and the profile were saved before the switch, and the day
    // flag ends clear.
    EXPECT_EQ(ProfileName(h, "user002._zk"), "Bert Ek");
    EXPECT_FALSE(w.DayDirty());
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST(Users, NoSwitchWhileTheProfileCannotBeSaved) {
    // A new password that is not verified: the profile is not saved, so the user stays loaded
    // with the edits, for both commands.
    for (const bool openUser : {true, false}) {
        SCOPED_TRACE(openUser ? "Open User" : "New User");
        MainHarness h;
        WriteUser(h, "user001._zk", "Anna");
        WriteUser(h, "user002._zk", "Bert");
        TwMain& w = h.start();
        // The file's bytes are kept so the test can show later that nothing was written to it.
        const std::string before = h.folder.read("user001._zk");
        w.profilePage()->edPassword->setText("NewPass1");
        if (openUser) h.dialogs.onDialog(OpenLine(1));
        h.dialogs.password(std::nullopt);  // Verify Password cancelled
        (openUser ? w.actions().openUser : w.actions().newUser)->trigger();
        EXPECT_EQ(w.CurrentUser(), "user001");
        EXPECT_TRUE(w.ProfileDirty());
        EXPECT_EQ(w.profilePage()->edPassword->text(), "NewPass1");
        EXPECT_EQ(h.folder.read("user001._zk"), before);
        ASSERT_EQ(h.dialogs.messages().size(), 1u);
        EXPECT_TRUE(h.dialogs.messages()[0].startsWith("Save has been cancelled"));
        // New User never showed its wizard.
        int windows = 0;
        for (const Shown& s : h.dialogs.shown()) windows += s.kind == Shown::Kind::Dialog;
        // Open User's window counts as one dialog. New User stopped at saving, before its wizard
        // was shown.
        EXPECT_EQ(windows, openUser ? 1 : 0);
        EXPECT_TRUE(h.dialogs.scriptUsedUp());
    }
}

TEST(Users, StartUpAfterAWrongPasswordOffersOpenUser) {
    MainHarness h;
    WriteUser(h, "user001._zk", "Anna");
    WriteUser(h, "user002._zk", "Bert", "Secret1");
    WriteUser(h, "user003._zk", "Cleo");
    h.folder.write("LocalReg.ini", "[settings]\nLastUser=user002\n");
    // Scripted answers are used in order: first the wrong password at start-up, then Open User
    // picking row 2 of three lines.
    h.dialogs.password(QString("wrong"));
    h.dialogs.onDialog(OpenLine(2, 3));
    TwMain& w = h.start();
    ASSERT_FALSE(w.stopped());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CurrentUser(), "user003");
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    // The only message is the wrong-password one. Open User itself adds no message.
    EXPECT_EQ(h.dialogs.messages()[0].toStdString(), profile::kWrongPasswordMessage);

    // The protected user again, with the right password this time.
    MainHarness again;
    WriteUser(again, "user002._zk", "Bert", "Secret1");
    again.folder.write("LocalReg.ini", "[settings]\nLastUser=user002\n");
    // The start-up password prompt is cancelled. Open User then lists only user002, and the
    // lower-case password matches because case is ignored.
    again.dialogs.password(std::nullopt);
    again.dialogs.onDialog(OpenLine(0, 1));
    again.dialogs.password(QString("secret1"));
    TwMain& w2 = again.start();
    ASSERT_FALSE(w2.stopped());
    EXPECT_EQ(w2.CurrentUser(), "user002");
}

TEST(Users, StartUpStopsUntouchedWhenOpenUserLoadsNobody) {
    MainHarness h;
    WriteUser(h, "user002._zk", "Bert", "Secret1");
    const std::string profileBytes = h.folder.read("user002._zk");
    // The store uses CRLF lines and an extra key, so comparing its bytes after close shows it was
    // not rewritten at all.
    const std::string store = "[settings]\r\nLastUser=user002\r\nLastTab=2\r\n";
    h.folder.write("LocalReg.ini", store);
    h.dialogs.password(QString("wrong"));
    h.dialogs.onDialog(OpenLine(0));             // the same user ...
    h.dialogs.password(QString("still wrong"));  // ... and again the wrong password
    TwMain& w = h.start();
    EXPECT_TRUE(w.stopped());
    EXPECT_FALSE(w.isVisible());
    h.close();
    EXPECT_EQ(h.folder.read("LocalReg.ini"), store);
    EXPECT_EQ(h.folder.read("user002._zk"), profileBytes);
    // Two messages are shown, one for each wrong password.
    EXPECT_EQ(h.dialogs.messages().size(), 2u);
}

}  // namespace
}  // namespace zelko::app::testing
