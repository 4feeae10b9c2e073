// The window-test harness.
#include "app/tests/support/harness.h"

#include <gtest/gtest.h>
#include <QTest>

#include "app/startup_steps.h"
#include "gui/string_grid.h"

namespace zelko::app::testing {
std::chrono::year_month_day TestToday() {
    using namespace std::chrono;
    // The fixed day behind the harness clock and the date checks in the tests.
    return year_month_day{year{2024}, month{3}, day{7}};
}

MainHarness::MainHarness() {
    TestApplication();
}

MainHarness::~MainHarness() {
    // The window is freed first, before the members whose addresses start() hands to it (dialogs,
    // clock) are destroyed.
    m_window.reset();
}

TwMain& MainHarness::start() {
    MainEnvironment env;
    env.dataFolder = folder.path();
    env.dialogs = &dialogs;
    env.clock = &clock;
    env.steps = steps;
    env.features = features;
    env.showBanner = showBanner;
    m_window = std::make_unique<TwMain>(std::move(env));
    // A stopped start is never shown, so its window stays hidden.
    if (!m_window->stopped()) {
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    return *m_window;
}

void MainHarness::close() {
    if (m_window) m_window->close();
    m_window.reset();
}

void Type(gui::StringGrid* grid, int col, int row, const QString& text) {
    // An empty cell has no item, so one is created before the text is set; setCell takes the
    // column first, item takes the row first.
    if (!grid->item(row, col)) grid->setCell(col, row, QString());
    grid->item(row, col)->setText(text);
}

TwMain* MainHarness::startWithCatalogue() {
    // Returns nullptr when a reason for a missing catalogue is given; the caller then skips.
    if (CatalogueMissingReason()) return nullptr;
    EXPECT_TRUE(SeedWithShippedFiles(folder.path()));
    folder.write("user001._zk", ProfileFileText({}));
    steps = DefaultStartupSteps();
    TwMain& w = start();
    EXPECT_FALSE(w.stopped());
    return &w;
}

}  // namespace zelko::app::testing
