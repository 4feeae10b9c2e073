// The main window's start-up and closing with its tables: the shipped catalogue opened and
// prepared under the banner and closed with the window, the steps in their order, and a table
// that cannot be opened or prepared, which ends the start with a clear message instead of a
// crash and leaves the files and the settings store as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "tests/support/catalogue_folder.h"
#include "tests/support/profiles.h"

namespace zelko::app::testing {
namespace {
namespace fs = std::filesystem;

// Scans only the top level of the folder for a file with the ".@S@" extension. The tests treat
// such a file as a sign that table indexes are held open, so its presence has to follow whether
// any table is open.
bool AnySemaphoreFile(const TempFolder& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".@S@") return true;
    }
    return false;
}

// Puts the start-up step names first and the closing step names after them, so one comparison can
// check the whole sequence and its order.
std::vector<std::string> StepNames(const StartupSteps& steps) {
    std::vector<std::string> names;
    for (const StartupStep& step : steps.tables) names.push_back(step.name);
    for (const CloseStep& step : steps.closing) names.push_back(step.name);
    return names;
}

TEST(TableStartup, DefaultStepsOpenTheTablesLeaveTheDiaryItsPlacesAndCloseTheTables) {
    // Any reordering, missing step or extra step in the default sequence fails this comparison,
    // including a second closing step.
    EXPECT_EQ(StepNames(DefaultStartupSteps()),
              (std::vector<std::string>{kStepOpenTables, kStepDiary, kStepPrepareCatalogue,
                                        kStepDiaryPlaceholder, kStepCloseTables}));
}

TEST(TableStartup, ShippedCatalogueIsOpenWhileTheWindowIsAndClosedWithIt) {
    // Without the shipped catalogue there is nothing to open, so the test is skipped and the
    // reason is printed.
    if (const auto reason = CatalogueMissingReason()) GTEST_SKIP() << *reason;
    MainHarness h;
    ASSERT_TRUE(SeedWithShippedFiles(h.folder.path()));
    h.folder.write("user001._zk", ProfileFileText({}));
    h.showBanner = true;
    h.steps = DefaultStartupSteps();
    // What the banner covers, and what closing has done before the store is written.
    bool bannerUpWhileOpening = false;
    bool closedBeforeTheStore = false;
    // The step goes in at position 1, straight after the tables are opened. It therefore runs
    // while start-up is still under way and records whether a visible top-level widget named
    // "wBanner" exists at that moment.
    h.steps.tables.insert(h.steps.tables.begin() + 1,
                          StartupStep{"look", [&](TwMain&) {
                                          for (QWidget* top : QApplication::topLevelWidgets()) {
                                              if (top->objectName() == "wBanner" && top->isVisible())
                                                  bannerUpWhileOpening = true;
                                          }
                                          return StepOutcome::Continue;
                                      }});
    // The step is appended after the default closing step. It sees the state once the tables are
    // closed but before the settings store is written, and all three conditions have to hold at
    // the same time.
    h.steps.closing.push_back({"look", [&](TwMain& w) {
                                   closedBeforeTheStore = !w.tables().anyOpen() &&
                                                          !AnySemaphoreFile(h.folder) &&
                                                          !h.folder.exists("LocalReg.ini");
                               }});

    TwMain& w = h.start();
    // If the start stopped, the first message shown is printed so the cause of the failure is
    // visible.
    ASSERT_FALSE(w.stopped()) << (h.dialogs.messages().empty() ? "" : h.dialogs.messages()[0].toStdString());
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_TRUE(bannerUpWhileOpening);
    EXPECT_EQ(w.CurrentUser(), "user001");
    for (datasets::TTzDataSet* table : std::initializer_list<datasets::TTzDataSet*>{
             &w.tables().dbTabs(), &w.tables().dbGroups(), &w.tables().dbFoods(), &w.tables().dbFavorites(),
             &w.tables().dbNutr(), &w.tables().dbVDiary(), &w.tables().dbTIndex(), &w.tables().dbRecipes(),
             &w.tables().dbIngred(), &w.tables().dbExercise()}) {
        EXPECT_TRUE(table->active()) << table->name();
    }
    // More than 8000 records shows that the full food list was loaded, not an empty or partly read
    // table.
    EXPECT_GT(w.tables().dbFoods().RecCount(), 8000u);
    EXPECT_TRUE(AnySemaphoreFile(h.folder)) << "the indexes are in use while the window is open";

    // Closing runs the closing steps, including the "look" step, and then writes LocalReg.ini.
    // That is why both must be checked only after this call.
    h.close();
    EXPECT_TRUE(closedBeforeTheStore);
    EXPECT_FALSE(AnySemaphoreFile(h.folder));
    EXPECT_TRUE(h.folder.exists("LocalReg.ini"));
    EXPECT_TRUE(h.dialogs.shown().empty());
}

// Each byte is (i * 7919 + 13) % 256, so the same size always gives the same bytes and the file
// can be compared after the run. For example, byte 0 is 13 and byte 1 is 7932 % 256 = 252.
std::string Junk(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 256));
    return bytes;
}

TEST(TableStartup, TableThatCannotBeOpenedOrPreparedEndsTheStartWithAClearMessage) {
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        std::vector<const char*> says;
    } cases[] = {
        {"junk food list",
         "foods30.dbf",
         Junk(5000),
         {"cannot open the table \"foods30.dbf\" (the food list)", "Not a dBASE data file",
          "come with Zelko!", "Zelko! closes now."}},
        {"empty favourites",
         "fav30.dbf",
         "",
         {"cannot open the table \"fav30.dbf\" (your own foods and recipe foods)", "restore the file",
          "Zelko! closes now."}},
        {"earlier catalogue of junk",
         "foods.dbf",
         Junk(3000),
         {"could not prepare its food list", "Zelko! closes now."}},
    };
    // Each case gets a fresh harness and folder, so a damaged file from one case never reaches the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainHarness h;
        h.folder.write("user001._zk", ProfileFileText({}));
        // Only the profile and the damaged file are written. Each case depends on the start
        // failing at that file.
        h.folder.write(c.file, c.bytes);
        h.steps = DefaultStartupSteps();
        std::vector<std::string> ran;
        for (StartupStep& step : h.steps.tables) {
            // Each start-up step is wrapped so its name is recorded before it runs. The original
            // function is captured by value, because reassigning step.run would otherwise make the
            // wrapper call itself.
            step.run = [&ran, name = step.name, run = step.run](TwMain& w) {
                ran.push_back(name);
                return run(w);
            };
        }

        TwMain& w = h.start();
        EXPECT_TRUE(w.stopped());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.CurrentUser(), "") << "no user is loaded after a stop";
        // Exactly one message is allowed, and it must be an error. It must name the data folder
        // and every expected phrase, and it must contain no carriage return.
        ASSERT_EQ(h.dialogs.messages().size(), 1u);
        EXPECT_EQ(h.dialogs.shown()[0].messageKind, gui::MessageKind::Error);
        const QString message = h.dialogs.messages()[0];
        EXPECT_TRUE(message.contains(QString::fromStdString(h.folder.path()))) << message.toStdString();
        for (const char* part : c.says)
            EXPECT_TRUE(message.contains(part)) << part << "\n" << message.toStdString();
        EXPECT_FALSE(message.contains('\r'));
        // The steps after the failing one never run.
        EXPECT_EQ(ran.back(), std::string(c.file) == "foods.dbf" ? kStepPrepareCatalogue : kStepOpenTables);

        // Tables opened before the failure are already closed by the stop itself, before h.close()
        // is called.
        EXPECT_FALSE(w.tables().anyOpen()) << "closing ran for the tables opened before the failure";
        h.close();
        EXPECT_FALSE(AnySemaphoreFile(h.folder));
        // The start must neither rewrite nor repair the damaged file, and it must not create
        // LocalReg.ini, so the next start finds the same state.
        EXPECT_EQ(h.folder.read(c.file), c.bytes) << "the damaged file is left as it was";
        EXPECT_FALSE(h.folder.exists("LocalReg.ini")) << "the store still offers the same start next time";
        // Closing after a stop adds no second message.
        EXPECT_EQ(h.dialogs.messages().size(), 1u);
    }
}

}  // namespace
}  // namespace zelko::app::testing
