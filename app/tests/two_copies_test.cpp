// A second copy of the program on a data folder where one already runs starts with a notice,
// and goes on.
#include <gtest/gtest.h>

#include <QProcess>

#include "app/tests/support/harness.h"
#include "platform/instance_lock.h"

#ifndef ZELKO_PROGRAM
#define ZELKO_PROGRAM "zelko"
#endif

namespace zelko::app::testing {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString err;
};

ProgramRun StartAndQuit(const std::string& folder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(ZELKO_PROGRAM, {"--data-dir", QString::fromStdString(folder), "--quit-after-start"});
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(TwoCopies, TheSecondCopyIsToldAndGoesOn) {
    TestApplication();
    TempFolder folder;
    const ProgramRun alone = StartAndQuit(folder.path());
    EXPECT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_FALSE(alone.err.contains("Another copy")) << alone.err.toStdString();

    // This test holds the folder as a running copy would.
    const platform::InstanceLock running(folder.path());
    ASSERT_TRUE(running.held());
    const ProgramRun second = StartAndQuit(folder.path());
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("Another copy of Zelko! is already running on the data folder\n" +
                                    QString::fromStdString(folder.path())))
        << second.err.toStdString();
}

}  // namespace
}  // namespace zelko::app::testing
