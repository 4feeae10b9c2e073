// Bad input around the main window: damaged profiles and settings stores, a data folder that
// refuses writes, and a program started with a wrong command line or an unusable data folder.
// Nothing crashes, the user is told what is wrong, and nothing on disk is overwritten by a
// load that failed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <cerrno>
#include <filesystem>

#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "platform/atomic_file.h"
#include "profile/ui/profile_page.h"
#include "tests/support/profiles.h"

#ifndef ZELKO_PROGRAM
// This is the program started when the build does not define ZELKO_PROGRAM. QProcess looks the
// name up as it does for any program name.
#define ZELKO_PROGRAM "zelko"
#endif

namespace zelko::app::testing {
namespace {

std::string Junk() {
    std::string bytes;
    // The bytes are generated the same way on every run, so a failing case can be repeated
    // exactly.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 256));
    return bytes;
}

TEST(BadInput, DamagedProfilesLoadWithDefaultsAndStayUntouched) {
    // Each case gives the expected field texts. A nullptr expected text, or -1 for activity, skips
    // that check, because binary junk or an overlong line may load in more than one way.
    const struct {
        const char* what;
        std::string text;
        const char* name;
        const char* weight;
        const char* age;
        int activity;
        const char* weekly;
    } cases[] = {
        {"empty file", "", "", "180", "", 2, "1 pound"},
        {"only a name", "[profile]\nname=Only\n", "Only", "180", "", 2, "1 pound"},
        {"garbage values",
         "[profile]\nname=G\nweight=abc\nwaist=1e999\nage=xyz\nheight=-5\nactivity=99\nmeasure=\nsex=Q\n"
         "dailymeals=lots\n[goal]\nweekly=-5\nstyle=77\nexercise=9\ntarget=many\n",
         "G", "180", "", 2, "1 pound"},
        {"duplicate keys", "[profile]\nname=First\nname=Second\nage=40\nage=50\n", "First", "180", "40", 2,
         "1 pound"},
        {"very long line",
         "[profile]\nname=" + std::string(200000, 'n') + "\nweight=" + std::string(5000, '9') + "\n", nullptr,
         "180", "", 2, "1 pound"},
        {"binary junk", Junk(), nullptr, nullptr, nullptr, -1, nullptr},
        {"junk after a good profile", ProfileFileText({}) + Junk(), "Anna", "150", "30", 0, "1 pound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh harness, so one case's files and dialogs cannot carry over into
        // the next.
        MainHarness h;
        h.folder.write("user001._zk", c.text);
        TwMain& w = h.start();
        ASSERT_FALSE(w.stopped());
        EXPECT_EQ(w.CurrentUser(), "user001");
        // A damaged profile is loaded silently with defaults, with no dialog.
        EXPECT_TRUE(h.dialogs.shown().empty());
        profile::ui::ProfilePage* p = w.profilePage();
        if (c.name) {
            EXPECT_EQ(p->edName->text(), c.name);
        }
        if (c.weight) {
            EXPECT_EQ(p->edWeight->text(), c.weight);
        }
        if (c.age) {
            EXPECT_EQ(p->edAge->text(), c.age);
        }
        if (c.activity >= 0) {
            EXPECT_EQ(p->edActivity->currentIndex(), c.activity);
        }
        if (c.weekly) {
            EXPECT_EQ(p->edweekly->currentText(), c.weekly);
        }
        // Falling back to defaults must not mark the profile changed. Otherwise closing would
        // rewrite the damaged file, which the next check forbids.
        EXPECT_FALSE(w.ProfileDirty());
        h.close();
        EXPECT_EQ(h.folder.read("user001._zk"), c.text);
    }
}

TEST(BadInput, DamagedSettingsStoreStartsOnTheFirstPage) {
    const struct {
        const char* what;
        std::string store;
        const char* loaded;
        bool wizard;  // the last user's file is not there: the wizard runs first (and is left)
    } cases[] = {
        {"junk", Junk(), "user001", false},
        {"a path as last user", "[settings]\nLastUser=../../etc/passwd\nLastTab=3\n", "user001", true},
        {"no number in the name", "[settings]\nLastUser=\nLastTab=2x\n", "user001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainHarness h;
        h.folder.write("user001._zk", ProfileFileText({}));
        h.folder.write("LocalReg.ini", c.store);
        // In the case with a path as last user, the wizard dialog is answered Rejected, so
        // start-up goes on with the existing profile.
        if (c.wizard) h.dialogs.onDialog([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        TwMain& w = h.start();
        ASSERT_FALSE(w.stopped());
        EXPECT_EQ(w.CurrentUser(), c.loaded);
        EXPECT_EQ(h.dialogs.shown().size(), c.wizard ? 1u : 0u);
    }
}

TEST(BadInput, ProfileWhoseNameCarriesNoNumberIsRefusedClearly) {
    MainHarness h;
    h.folder.write("userabc._zk", ProfileFileText({}));
    h.folder.write("LocalReg.ini", "[settings]\nLastUser=userabc\n");
    TwMain& w = h.start();
    // A profile file whose name carries no number stops start-up, and exactly one message tells
    // the user why.
    EXPECT_TRUE(w.stopped());
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].contains("three-digit user number"))
        << h.dialogs.messages()[0].toStdString();
}

TEST(BadInput, DataFolderThatRefusesWritesIsReportedAndNothingIsLost) {
    MainHarness h;
    const std::string profile = ProfileFileText({});
    h.folder.write("user001._zk", profile);
    TwMain& w = h.start();
    w.profilePage()->edName->setText("Anna edited");
    ASSERT_TRUE(w.ProfileDirty());

    // The hook fails only the temporary-file step, with EROFS (a read-only file system). Every
    // other step reports 0, so the save fails where a read-only folder would make it fail.
    platform::SetAtomicWriteFaultHookForTesting([](platform::AtomicWriteStep step) {
        return step == platform::AtomicWriteStep::CreateTemp ? EROFS : 0;
    });
    EXPECT_FALSE(w.SaveUser());
    EXPECT_TRUE(w.ProfileDirty());
    // The stored user keeps "Anna" while the edit field still shows the edit, so a failed save
    // changes nothing in memory.
    EXPECT_EQ(w.user().name, "Anna");
    // Two messages appear in this order: the settings store first, then the profile.
    ASSERT_EQ(h.dialogs.messages().size(), 2u);
    EXPECT_TRUE(h.dialogs.messages()[0].startsWith("Zelko! could not save its settings"));
    EXPECT_TRUE(h.dialogs.messages()[1].startsWith(
        "Your profile could not be saved; the file on disk was left as it was."));

    // Closing tries once more and says so; the settings failure is not repeated.
    h.dialogs.clear();
    h.close();
    // The hook is cleared only after close, so the second save attempt made while closing fails
    // too.
    platform::SetAtomicWriteFaultHookForTesting(nullptr);
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].startsWith("Your profile could not be saved"));
    EXPECT_EQ(h.folder.read("user001._zk"), profile);
}

TEST(BadInput, SettingsStoreThatCannotBeReadIsNeverReplaced) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    // A folder sits where the settings file belongs, so the store can be neither read nor
    // replaced.
    std::filesystem::create_directory(h.folder.file("LocalReg.ini"));  // a folder where the file belongs
    TwMain& w = h.start();
    EXPECT_EQ(w.CurrentUser(), "user001");
    h.close();
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].contains("LocalReg.ini"));
    // Closing must not replace the folder with a newly written store.
    EXPECT_TRUE(std::filesystem::is_directory(h.folder.file("LocalReg.ini")));
}

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The offscreen platform lets the program run without a display. Each run waits up to 20 seconds
// to finish.
ProgramRun RunProgram(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(ZELKO_PROGRAM, args);
    EXPECT_TRUE(process.waitForFinished(20000)) << args.join(' ').toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(BadInput, ProgramSaysWhatIsWrongWithItsCommandLineOrDataFolder) {
    TestApplication();
    TempFolder folder;
    folder.write("a-file", "x");
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, "--data-dir DIR"},
        {{"--version"}, 0, "Zelko! 3.2"},
        {{"--data-dri", "x"}, 2, "unknown option --data-dri"},
        {{"--data-dir"}, 2, "needs a folder"},
        {{"--data-dir", QString::fromStdString(folder.file("a-file"))}, 1, "is a file, not a folder"},
        {{"--data-dir", QString::fromStdString(folder.file("a-file/sub"))}, 1, "cannot be made"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        // The expected text may appear on either output stream, so both are searched together.
        EXPECT_TRUE((run.out + run.err).contains(c.says)) << (run.out + run.err).toStdString();
    }
}

}  // namespace
}  // namespace zelko::app::testing
