// A table component that cannot go on (its table is not open) ends the program in order: the
// unsaved profile is saved, one message says what failed, and the program ends with a status
// that is not 0.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/tests/support/harness.h"
#include "datasets/tables/other_tables.h"
#include "engine/errors.h"
#include "profile/ui/profile_page.h"

namespace zelko::app::testing {
namespace {

TEST(FatalStop, SavesTheProfileSaysWhatFailedAndEndsWithAStatus) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    TwMain& w = h.start();
    ASSERT_FALSE(w.stopped());
    QLineEdit* name = w.profilePage()->edName;
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Anna after the failure");
    ASSERT_TRUE(w.ProfileDirty());

    // A component used while its table is closed, by code that checks the status itself.
    const auto table = datasets::tables::MakeExerciseTable(h.folder.path());
    {
        engine::HaltOffGuard quiet;
        table->recordCount();
    }
    EXPECT_EQ(w.exitStatus(), 0);  // nothing happens inside the component's call
    EXPECT_TRUE(h.dialogs.messages().empty());

    QTest::qWait(20);  // the stop runs from the event loop
    EXPECT_EQ(w.exitStatus(), TwMain::kFatalExitStatus);
    EXPECT_FALSE(w.isVisible());
    const std::vector<QString> messages = h.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Zelko! has to close because a table could not be used any more:"));
    EXPECT_TRUE(messages[0].contains("Database is not open")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Your profile has been saved.")) << messages[0].toStdString();
    EXPECT_NE(h.folder.read("user001._zk").find("Anna after the failure"), std::string::npos);
}

}  // namespace
}  // namespace zelko::app::testing
