// The daily-log settings from the main window on the shipped catalogue: opening the settings
// window, opening the column chooser (reading the nutrient table, filling the pages), and the
// chooser's Save with 59 columns to the rebuilt log columns; beside SQLite reading the same
// nutrient rows in class-and-number order. Targets: opening under 20 ms, Save to the redrawn
// log under 50 ms. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/log_settings_bench
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "profile/ui/f_display.h"
#include "profile/ui/nutrient_rows.h"
#include "profile/ui/w_usersettings.h"

namespace zelko::app::testing {
namespace {

// One main window on the shipped catalogue, kept for the whole run.
MainHarness& Harness() {
    static MainHarness* h = [] {
        TestApplication();
        auto* harness = new MainHarness;
        if (CatalogueMissingReason() || !SeedWithShippedFiles(harness->folder.path())) return harness;
        harness->folder.write("user001._zk", ProfileFileText({}));
        harness->steps = DefaultStartupSteps();
        harness->start();
        return harness;
    }();
    return *h;
}

bool Ready(benchmark::State& state) {
    if (!Harness().window() || Harness().window()->stopped()) {
        state.SkipWithError("no shipped catalogue in this build");
        return false;
    }
    return true;
}

void BM_OpenSettingsWindow(benchmark::State& state) {
    if (!Ready(state)) return;
    TwMain& w = *Harness().window();
    profile::ui::TwSettings& settings = w.settingsWindow();
    for (auto _ : state) {
        settings.Load(&w, w.user());
        settings.show();
        QCoreApplication::processEvents();
        settings.hide();
    }
}
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond);

void BM_OpenChooser(benchmark::State& state) {
    if (!Ready(state)) return;
    TwMain& w = *Harness().window();
    profile::ui::TwDisplayOptions& chooser = w.displayOptions();
    profile::TUserRec rec = w.user();
    for (auto _ : state) {
        const auto rows = profile::ui::ReadNutrientRows(w.tables().dbNutr());
        chooser.Load(&w, *rows, rec);
        chooser.show();
        QCoreApplication::processEvents();
        chooser.hide();
    }
}
BENCHMARK(BM_OpenChooser)->Unit(benchmark::kMillisecond);

// ChangeFoods, every page selected, Save: the chooser's loading, Save, the copy back and the
// main window's column rebuild.
void BM_ChooserSaveToRebuiltColumns(benchmark::State& state) {
    if (!Ready(state)) return;
    MainHarness& h = Harness();
    TwMain& w = *h.window();
    for (auto _ : state) {
        h.dialogs.onDialog([](QDialog& d) {
            auto& c = static_cast<profile::ui::TwDisplayOptions&>(d);
            for (QPushButton* page : c.pageButtons) {
                page->click();
                c.btSelectAll->click();
            }
            c.btSave->click();
            QCoreApplication::processEvents();
            return c.result();
        });
        w.ChangeFoodsClick();
    }
    state.counters["columns"] = w.user().DisplayCount();
}
BENCHMARK(BM_ChooserSaveToRebuiltColumns)->Unit(benchmark::kMillisecond);

// The peer: the same nutrient rows from SQLite in class-and-number order.
void BM_SqliteNutrientRows(benchmark::State& state) {
    if (!Ready(state)) return;
    const auto rows = profile::ui::ReadNutrientRows(Harness().window()->tables().dbNutr());
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE nutr(nutr_no TEXT, tagname TEXT, nutrdesc TEXT, classname TEXT)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX nutr1 ON nutr(classname, nutr_no)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO nutr VALUES(?,?,?,?)", -1, &insert, nullptr);
    int n = 0;
    for (const profile::NutrientRow& row : *rows) {
        const std::string number = std::to_string(100 + n++);
        sqlite3_bind_text(insert, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.tagname.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.nutrdesc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, row.classname.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT classname, tagname, nutrdesc FROM nutr ORDER BY classname, nutr_no", -1,
                       &select, nullptr);
    for (auto _ : state) {
        std::vector<profile::NutrientRow> out;
        while (sqlite3_step(select) == SQLITE_ROW) {
            out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(select, 2))});
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(out);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteNutrientRows)->Unit(benchmark::kMicrosecond);

void BM_OursNutrientRows(benchmark::State& state) {
    if (!Ready(state)) return;
    auto& nutr = Harness().window()->tables().dbNutr();
    for (auto _ : state) benchmark::DoNotOptimize(profile::ui::ReadNutrientRows(nutr));
}
BENCHMARK(BM_OursNutrientRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelko::app::testing

BENCHMARK_MAIN();
