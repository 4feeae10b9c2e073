// The main window's test harness: a temporary data folder, the scripted dialog service, a fixed
// clock, and a helper that starts TwMain on that folder as the program would.
#pragma once

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/engine_display.h"
#include "app/menu_main.h"
#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "platform/clock.h"
#include "tests/support/catalogue_folder.h"
#include "tests/support/profiles.h"
#include "tests/support/temp_folder.h"

namespace zelko::gui {
class StringGrid;
}

namespace zelko::app::testing {

// What the user types into a grid cell (the editor's commit).
void Type(gui::StringGrid* grid, int col, int row, const QString& text);

// The main window's tests use the shared test support under short names.
using gui::testing::SaveScreenshot;
using gui::testing::ScriptedDialogs;
using gui::testing::Shown;
using gui::testing::TestApplication;
using zelko::testing::CatalogueMissingReason;
using zelko::testing::ProfileFileText;
using zelko::testing::ProfileSetup;
using zelko::testing::SeedWithShippedFiles;
using zelko::testing::ShippedBuildFolder;
using zelko::testing::TempFolder;

// The day the tests' clock shows: Thursday, 7 March 2024.
std::chrono::year_month_day TestToday();

// Starts TwMain as the program does, with the scripted dialogs and the fixed clock. The table
// steps are left out unless a test asks for them (steps = DefaultStartupSteps()).
class MainHarness {
  public:
    MainHarness();
    ~MainHarness();

    TempFolder folder;
    ScriptedDialogs dialogs;
    // The engine's messages reach the scripted dialogs, as they reach the real ones in the program.
    EngineDisplayScope engineDisplay{dialogs};
    platform::FixedClock clock{TestToday()};
    Features features;
    StartupSteps steps;
    bool showBanner = false;

    // Creates the window (running the start-up); shows it and waits until it is exposed, unless
    // start-up stopped.
    TwMain& start();
    TwMain* window() const { return m_window.get(); }
    // Starts on a data folder seeded with the shipped catalogue and one user (user001) through
    // the program's own table steps; nullptr without a built catalogue (the test then skips).
    TwMain* startWithCatalogue();
    // Closes the window as the user would (the close request and close run) and frees it.
    void close();

  private:
    std::unique_ptr<TwMain> m_window;
};

}  // namespace zelko::app::testing
