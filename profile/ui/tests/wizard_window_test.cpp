// The new-user wizard's window on real folders: the first start's wizard driven page by page
// with keys, the buttons' rules, Cancel in NEW mode, names typed badly, and "Done" failing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "platform/ini_file.h"
#include "profile/create_new_file.h"
#include "profile/open_user.h"
#include "profile/ui/wiz_u.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::ScriptedDialogs;
using gui::testing::TestApplication;
using zelko::testing::TempFolder;

// Waits until the window is exposed so that focus and key events reach its widgets; the ASSERT
// only ends this helper, not the calling test.
void Show(TwWiz& wizard) {
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
}

// Enter, as the user presses it in the field that has the focus.
void Enter(TwWiz& wizard) {
    // Falls back to the wizard itself when nothing has the focus, so the key still reaches the
    // dialog and its default button.
    QWidget* target = wizard.focusWidget() ? wizard.focusWidget() : &wizard;
    QTest::keyClick(target, Qt::Key_Return);
}

// Selecting all and pressing Delete clears the field, then the new text is typed key by key, as a
// user would replace it.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// From the name on page 1: fills the other answers so that they pass and goes on to the summary.
void FillAfterName(TwWiz& wizard) {
    // Typing "F" into the combo box selects Female by keyboard search.
    QTest::keyClicks(wizard.edSex, "F");
    QTest::keyClicks(wizard.edHeight, "64");
    QTest::keyClicks(wizard.edWeight, "150");
    QTest::keyClicks(wizard.edAge, "33");
    // Page 1 passes, so this reaches the measurements page; the next Enter after the waist reaches
    // activity.
    Enter(wizard);
    QTest::keyClicks(wizard.edWaist, "30");
    Enter(wizard);
    // Activity keeps its preselected level, and the diet goal page passes with the target left
    // blank.
    Enter(wizard);
    Enter(wizard);
    ASSERT_EQ(wizard.currentPage(), kWizardLastPage);
}

// Fills every page with answers that pass and goes on to the summary page.
void DriveToSummary(TwWiz& wizard, const QString& name) {
    // Leaves the welcome page, which has nothing to check.
    Enter(wizard);
    QTest::keyClicks(wizard.edName, name);
    FillAfterName(wizard);
}

std::string ProfileValue(const TempFolder& folder, const char* section, const char* key) {
    return platform::ReadIniString(folder.file("user001._zk"), section, key, "<none>");
}

// An empty folder gives the Init mode of the first start.
TEST(WizardWindow, FirstStartHasNoWayOutButDone) {
    TestApplication();
    TempFolder folder;
    ScriptedDialogs dialogs;
    TwWiz wizard(folder.path(), dialogs);
    EXPECT_EQ(wizard.objectName(), "wWiz");
    EXPECT_EQ(wizard.windowTitle(), "New User Setup Wizard");
    EXPECT_EQ(wizard.mode(), WizardMode::Init);
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(wizard.lbPicture->pixmap().isNull());
    Show(wizard);
    // Equal minimum and maximum sizes show that the window's size is fixed.
    EXPECT_EQ(wizard.minimumSize(), wizard.maximumSize());
    EXPECT_FALSE(wizard.btCancel->isVisible());
    EXPECT_FALSE(wizard.btPrevious->isEnabled());
    EXPECT_TRUE(wizard.btNext->isVisible() && wizard.btNext->isEnabled() && wizard.btNext->isDefault());
    EXPECT_FALSE(wizard.btDone->isVisible());
    EXPECT_EQ(wizard.btPrevious->text(), "<-- Previous");
    EXPECT_EQ(wizard.btNext->text(), "Next -->");
    EXPECT_EQ(wizard.btDone->text(), "Done");

    // Escape and the window manager's close do nothing on the first start.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_TRUE(wizard.isVisible());
    wizard.close();
    EXPECT_TRUE(wizard.isVisible());
    // The dialog was never ended, so its result is still the initial 0.
    EXPECT_EQ(wizard.result(), 0);
    // Neither Escape nor close shows any message.
    EXPECT_TRUE(dialogs.shown().empty());

    // The preselected answers.
    EXPECT_EQ(wizard.edSex->currentIndex(), -1);
    // The second radio button, Level 2, is checked from the start.
    EXPECT_TRUE(wizard.rbActivity[1]->isChecked());
    EXPECT_EQ(wizard.edDietType->currentText(), "Calorie Counting");
    EXPECT_EQ(wizard.edDietType->count(), 5);
}

TEST(WizardWindow, DrivenPageByPageWithKeys) {
    TestApplication();
    TempFolder folder;
    ScriptedDialogs dialogs;
    TwWiz wizard(folder.path(), dialogs);
    Show(wizard);
    // Taken on the welcome page and compared again on the summary page.
    const int pageHeight = wizard.height();
    SaveScreenshot(wizard, "wizard_page0");

    Enter(wizard);  // Enter acts as "Next -->"
    ASSERT_EQ(wizard.currentPage(), 1);
    EXPECT_EQ(wizard.focusWidget(), wizard.edName);
    Enter(wizard);  // everything missing: every message in one box
    ASSERT_EQ(dialogs.messages().size(), 1u);
    // The messages for page 1 come joined in one text, each ending with a newline, in this order.
    EXPECT_EQ(dialogs.messages()[0].toStdString(),
              "Please enter a value for Your Name\nPlease enter either Male or Female for Sex\n"
              "Please enter a number for Age\nPlease enter a number for Height (up to 1 decimal)\n"
              "Please enter a number value for Weight (up to 1 decimal)\n");
    EXPECT_EQ(wizard.currentPage(), 1);

    QTest::keyClicks(wizard.edName, "Zoe");
    // "M" selects Male by keyboard search, as the next line checks.
    QTest::keyClicks(wizard.edSex, "M");
    EXPECT_EQ(wizard.edSex->currentText(), "Male");
    // 70.25 has two decimals, so the next Enter reports Height alone; age "5", weight "180" and
    // name pass.
    QTest::keyClicks(wizard.edHeight, "70.25");
    QTest::keyClicks(wizard.edWeight, "180");
    QTest::keyClicks(wizard.edAge, "5");
    Enter(wizard);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].toStdString(), "Please enter a number for Height (up to 1 decimal)\n");
    // 70.5 has one decimal and passes.
    Retype(wizard.edHeight, "70.5");
    SaveScreenshot(wizard, "wizard_page1");
    Enter(wizard);
    ASSERT_EQ(wizard.currentPage(), 2);

    // "abc" is not a number, so the waist check fails.
    QTest::keyClicks(wizard.edWaist, "abc");
    Enter(wizard);
    ASSERT_EQ(dialogs.messages().size(), 3u);
    EXPECT_EQ(dialogs.messages()[2].toStdString(), "Please enter a number for Waist (up to 1 decimal)\n");
    // "<-- Previous" never checks.
    QTest::mouseClick(wizard.btPrevious, Qt::LeftButton);
    EXPECT_EQ(wizard.currentPage(), 1);
    EXPECT_EQ(dialogs.messages().size(), 3u);
    // The answers on page 1 are still in their fields, so Next passes at once.
    Enter(wizard);
    ASSERT_EQ(wizard.currentPage(), 2);
    Retype(wizard.edWaist, "33.5");
    SaveScreenshot(wizard, "wizard_page2");
    Enter(wizard);
    ASSERT_EQ(wizard.currentPage(), 3);
    SaveScreenshot(wizard, "wizard_page3");
    Enter(wizard);  // Level 2 as preselected
    ASSERT_EQ(wizard.currentPage(), 4);
    // 150.5 is accepted here; the summary's expectations show it written as "150".
    QTest::keyClicks(wizard.edTarget, "150.5");
    // "Z" selects Zone, the item the expected "style" value refers to.
    QTest::keyClicks(wizard.edDietType, "Z");
    EXPECT_EQ(wizard.edDietType->currentText(), "Zone");
    SaveScreenshot(wizard, "wizard_page4");
    Enter(wizard);
    ASSERT_EQ(wizard.currentPage(), 5);
    EXPECT_TRUE(wizard.btPrevious->isEnabled());
    EXPECT_FALSE(wizard.btNext->isVisible());
    // On the summary page, Done takes Next's place.
    EXPECT_TRUE(wizard.btDone->isVisible() && wizard.btDone->isEnabled());
    EXPECT_EQ(wizard.height(), pageHeight);  // one size for every page
    SaveScreenshot(wizard, "wizard_page5");
    EXPECT_FALSE(folder.exists("user001._zk"));  // nothing is written before "Done"

    // Done is the default button on the last page, so Enter presses it.
    Enter(wizard);  // "Done"
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    // The first number in a folder with no profile files is user001.
    EXPECT_EQ(wizard.createdUser(), "user001");
    // No message was shown by Done.
    EXPECT_EQ(dialogs.messages().size(), 3u);
    // Numbers are written in the file's own format: weight 180 becomes "180.0", age 5 becomes
    // "5.0" and target 150.5 becomes "150"; activity 1 is the second radio button and style 4 is
    // the index of Zone.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"profile", "name", "Zoe"},     {"profile", "sex", "M"},   {"profile", "height", "70.5"},
        {"profile", "weight", "180.0"}, {"profile", "age", "5.0"}, {"profile", "waist", "33.5"},
        {"profile", "activity", "1"},   {"goal", "target", "150"}, {"goal", "style", "4"},
        {"goal", "exercise", "1"},
    };
    for (const auto& e : expected) EXPECT_EQ(ProfileValue(folder, e.section, e.key), e.value) << e.key;
    // Done also records the new user as LastUser in LocalReg.ini.
    EXPECT_EQ(platform::ReadIniString(folder.file("LocalReg.ini"), "settings", "LastUser", ""), "user001");
}

TEST(WizardWindow, CancelInNewModeLeavesNoTrace) {
    TestApplication();
    TempFolder folder;
    // An existing profile file gives New mode, in which Cancel is shown and Escape works.
    folder.write("other._zk", "[profile]\nname=Other\n");
    ScriptedDialogs dialogs;
    {
        TwWiz wizard(folder.path(), dialogs);
        EXPECT_EQ(wizard.mode(), WizardMode::New);
        Show(wizard);
        EXPECT_TRUE(wizard.btCancel->isVisible());
        SaveScreenshot(wizard, "wizard_page0_new");
        // All answers pass and the summary is reached before Cancel, so nothing is written even
        // when it could be.
        DriveToSummary(wizard, "Nora");
        QTest::mouseClick(wizard.btCancel, Qt::LeftButton);
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        EXPECT_EQ(wizard.createdUser(), "");
    }
    {
        // A second wizard on the same folder is still in New mode, since the first one wrote
        // nothing.
        TwWiz wizard(folder.path(), dialogs);
        Show(wizard);
        QTest::keyClick(&wizard, Qt::Key_Escape);  // Escape cancels here
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(folder.exists("user001._zk"));
    EXPECT_FALSE(folder.exists("LocalReg.ini"));
    // Only other._zk is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(WizardWindow, BadlyTypedNamesAreWrittenAsOneLineAndReadBack) {
    TestApplication();
    enum class How { Keys, Paste, InputMethod };
    const struct {
        QString typed;
        How how;
        std::string loaded;  // the name LoadUser gives back, blanks around it aside
    } cases[] = {
        {"   Leading", How::Keys, "Leading"},
        {"a=b [x]", How::Keys, "a=b [x]"},
        {"Line one\nLine two\r\n", How::Paste, "Line one Line two"},
        {QString::fromUtf8("Zo\u00eb \u2603 \U0001F600"), How::InputMethod, "Zo\xEB ? ?"},
    };
    // Each case gets its own folder, so the new user is always user001.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TempFolder folder;
        ScriptedDialogs dialogs;
        TwWiz wizard(folder.path(), dialogs);
        Show(wizard);
        Enter(wizard);
        if (c.how == How::Paste) {
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(wizard.edName, Qt::Key_V, Qt::ControlModifier);
            if (wizard.edName->text().isEmpty()) wizard.edName->insert(c.typed);  // no clipboard here
        } else if (c.how == How::InputMethod) {
            wizard.edName->insert(c.typed);  // characters no key of the test's keyboard gives
        } else {
            QTest::keyClicks(wizard.edName, c.typed);
        }
        FillAfterName(wizard);
        QTest::mouseClick(wizard.btDone, Qt::LeftButton);
        ASSERT_EQ(wizard.result(), QDialog::Accepted);
        TUserRec rec;
        // Reads back the profile just written, through the same LoadUser the program uses to open
        // a user.
        const LoadResult loaded = LoadUser(
            wizard.createdUser(), folder.path(), [] { return std::nullopt; }, std::chrono::year_month_day{},
            &rec);
        ASSERT_TRUE(loaded.loaded()) << loaded.message;
        // No line break survives in the stored name.
        EXPECT_EQ(rec.name.find('\n'), std::string::npos);
        // Compared as Latin-1 after trimming, so the blanks that stand in for control characters
        // at the ends do not count.
        EXPECT_EQ(QString::fromLatin1(rec.name).trimmed().toLatin1().toStdString(), c.loaded);
    }
}

TEST(WizardWindow, DoneThatCannotWriteSaysWhyAndStaysOpen) {
    TestApplication();
    TempFolder folder;
    // The extra file is used below to check that the failing Done adds nothing to the folder.
    folder.write("other._zk", "");
    ScriptedDialogs dialogs;
    TwWiz wizard(folder.path(), dialogs);
    Show(wizard);
    DriveToSummary(wizard, "Full Disk");
    // The hook fails only the Write step, with ENOSPC, and is removed right after the click so the
    // second Done can write.
    SetCreateFaultHookForTesting([](CreateStep step) { return step == CreateStep::Write ? ENOSPC : 0; });
    QTest::mouseClick(wizard.btDone, Qt::LeftButton);
    SetCreateFaultHookForTesting(nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("The new user could not be saved; nothing was written."));
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.currentPage(), kWizardLastPage);
    EXPECT_EQ(wizard.createdUser(), "");
    // Only other._zk is in the folder: the failed write left no file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // The answers are still there: a second "Done" writes them.
    QTest::mouseClick(wizard.btDone, Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.createdUser(), "user001");
    EXPECT_EQ(ProfileValue(folder, "profile", "name"), "Full Disk");
}

TEST(WizardWindow, AllNumbersTakenSaysSoAndWritesNothing) {
    TestApplication();
    TempFolder folder;
    // Files user001 to user999 take every number the test lays out, so no new profile name is
    // free.
    for (int n = 1; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "user%03d._zk", n);
        folder.write(name, "");
    }
    ScriptedDialogs dialogs;
    TwWiz wizard(folder.path(), dialogs);
    Show(wizard);
    DriveToSummary(wizard, "One Too Many");
    QTest::mouseClick(wizard.btDone, Qt::LeftButton);
    // The wizard closes as rejected even though every answer passed.
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].toStdString(), kAllNumbersTakenMessage);
    EXPECT_EQ(wizard.createdUser(), "");
    EXPECT_FALSE(folder.exists("LocalReg.ini"));
    // The folder still holds just the 999 files the test wrote.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 999);
}

}  // namespace
}  // namespace zelko::profile::ui
