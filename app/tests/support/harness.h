// The window-test harness: one QApplication per test process on the offscreen platform, a
// temporary data folder, the scripted dialog service, a fixed clock, and a helper that starts
// TwMain on that folder as the program would.
#pragma once

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/clock.h"
#include "app/engine_display.h"
#include "app/menu_main.h"
#include "app/tests/support/scripted_dialogs.h"

namespace zelko::app::testing {

// The test process's application, created on first use (QT_QPA_PLATFORM=offscreen unless the
// environment names another platform).
QApplication& TestApplication();

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const;
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;  // empty when missing
    bool exists(std::string_view name) const;
    void remove(std::string_view name) const;

private:
    std::string m_path;
};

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
    FixedClock clock{TestToday()};
    Features features;
    StartupSteps steps;
    bool showBanner = false;

    // Creates the window (running the start-up); shows it and waits until it is exposed, unless
    // start-up stopped.
    TwMain& start();
    TwMain* window() const { return m_window.get(); }
    // Closes the window as the user would (the close request and close run) and frees it.
    void close();

private:
    std::unique_ptr<TwMain> m_window;
};

// Saves a picture of the widget as "<name>.png" in the build's screenshot folder and returns
// the file's path.
std::string SaveScreenshot(QWidget& widget, std::string_view name);

}  // namespace zelko::app::testing
