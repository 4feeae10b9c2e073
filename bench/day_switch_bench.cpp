// A day switch in the main window on the shipped catalogue, as "<<" and ">>" do it: the shown day
// saved (it is marked changed each time, so the save writes), the next day loaded into the day
// table, the tab refilled, the totals, goal box, Cal-Meter and summary picture recalculated.
// Both days hold 40 food lines. Target: under 30 ms. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/day_switch_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "diary/ui/daily_log_page.h"
#include "gui/string_grid.h"

namespace zelko::app::testing {
namespace {

constexpr int kLines = 40;
constexpr int kCalCol = 4;

void TypeDay(TwMain& w, int seed) {
    gui::StringGrid* g = w.dailyLogPage()->sgFood;
    for (int row = 0; row < kLines; ++row) {
        Type(g, 1, row, QString("Food %1 of day %2").arg(row).arg(seed));
        Type(g, kCalCol, row, QString::number(50 + row * 7 + seed));
        Type(g, kCalCol + 1, row, QString::number(row % 9));
    }
}

// The first of the two days; the other is the day after it.
std::chrono::year_month_day g_firstDay;

// One main window with two 40-line days, kept for the whole run.
TwMain* Window() {
    static TwMain* window = [] {
        TestApplication();
        auto* harness = new MainHarness;
        TwMain* w = harness->startWithCatalogue();
        if (!w) return w;
        w->Output()->setCurrentIndex(TwMain::kPageDailyLog);
        g_firstDay = w->CurrentDate();
        TypeDay(*w, 1);
        QTest::mouseClick(w->dailyLogPage()->btNextDay, Qt::LeftButton);
        TypeDay(*w, 2);
        QTest::mouseClick(w->dailyLogPage()->btPrevDay, Qt::LeftButton);
        return w;
    }();
    return window;
}

// ">>" from the first day, "<<" from the second.
void SwitchToTheOtherDay(TwMain& w) {
    diary::ui::DailyLogPage* page = w.dailyLogPage();
    QTest::mouseClick(w.CurrentDate() == g_firstDay ? page->btNextDay : page->btPrevDay, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void BM_DaySwitchSavingAChangedDay(benchmark::State& state) {
    TwMain* w = Window();
    if (!w) {
        state.SkipWithError("no shipped catalogue in this build");
        return;
    }
    for (auto _ : state) {
        w->setDayDirty();
        SwitchToTheOtherDay(*w);
    }
    if (w->dailyLogPage()->sgFood->rowCount() < kLines) state.SkipWithError("the day was not loaded");
}
BENCHMARK(BM_DaySwitchSavingAChangedDay)->Unit(benchmark::kMillisecond);

void BM_DaySwitchUnchanged(benchmark::State& state) {
    TwMain* w = Window();
    if (!w) {
        state.SkipWithError("no shipped catalogue in this build");
        return;
    }
    for (auto _ : state) SwitchToTheOtherDay(*w);
}
BENCHMARK(BM_DaySwitchUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelko::app::testing

BENCHMARK_MAIN();
