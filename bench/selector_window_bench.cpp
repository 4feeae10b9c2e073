// The food selector's window on the shipped catalogue (offscreen), for the waits a user sees:
//   - the first opening of the window with a start text (building the window, the columns, the
//     tab and group lists, and the first search, which reads the shipped foods and the word
//     table once), and a later opening of the kept window with a start text;
//   - a keystroke in the search box to the grid drawn again with the new result;
//   - choosing the largest group on the Browse page to the grid drawn.
// The search itself beside SQLite is in selector_bench. Needs the build's catalogue (target
// catalogue_data). Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/selector_window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "catalogue/ui/food_sel.h"
#include "catalogue/ui/result_model.h"
#include "datasets/UCommon.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"
#include "engine/errors.h"
#include "engine/workarea.h"
#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"

#ifndef ZELKO_CATALOGUE_DIR
#error "ZELKO_CATALOGUE_DIR must name the build's catalogue folder"
#endif

namespace zelko::catalogue::ui::bench {
namespace {

namespace fs = std::filesystem;

struct Tables {
    fs::path dir = fs::temp_directory_path() / ("zelko-selector-window-bench-" + std::to_string(::getpid()));
    std::vector<std::unique_ptr<datasets::TTzDbf>> open;
    std::unique_ptr<datasets::TTzVFile> day;
    FoodSelectorTables tables;
    gui::testing::ScriptedDialogs dialogs;
    profile::TUserRec profile;
    bool ready = false;

    Tables() {
        gui::testing::TestApplication();
        const fs::path shipped = ZELKO_CATALOGUE_DIR;
        if (!fs::exists(shipped / "foods30.dbf")) return;
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const fs::directory_entry& file : fs::directory_iterator(shipped)) {
            if (file.is_regular_file()) fs::copy_file(file.path(), dir / file.path().filename());
        }
        engine::ResetEngine();
        datasets::EnsureEngineLayers();
        engine::SetRaiseExceptions(true);
        namespace t = datasets::tables;
        auto add = [&](auto make) {
            open.push_back(make(dir.string()));
            open.back()->open();
            return open.back().get();
        };
        tables = {add(t::MakeTabsTable), add(t::MakeGroupsTable),   add(t::MakeFoodsTable), add(t::MakeFavoritesTable),
                  add(t::MakeWordTable), add(t::MakeNutrientTable), dir.string()};
        day = t::MakeDayTable();
        day->open();
        int slot = 0;
        for (const char* entry : {"cal#45", "fat#45", "carb#45", "prot#45", "fiber#45", "sodium#45"})
            profile.DisplayList[std::size_t(slot++)] = entry;
        ready = true;
    }
    ~Tables() {
        open.clear();
        day.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<TwFoods> window() {
        auto w = std::make_unique<TwFoods>(dialogs, nullptr);
        w->SetTables(tables);
        w->SetDiary({nullptr, day.get(), [] { return ShownDay{1, "20240307"}; }, {}});
        w->SetProfile(profile);
        return w;
    }
};

Tables& Shared() {
    static Tables tables;
    return tables;
}

void BM_FirstOpening(benchmark::State& state) {
    Tables& t = Shared();
    if (!t.ready) return state.SkipWithError("the build has no catalogue (target catalogue_data)");
    for (auto _ : state) {
        std::unique_ptr<TwFoods> w = t.window();
        w->Open("search", "raw beef");
        w->show();
        w->repaint();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond);

void BM_LaterOpening(benchmark::State& state) {
    Tables& t = Shared();
    if (!t.ready) return state.SkipWithError("the build has no catalogue (target catalogue_data)");
    std::unique_ptr<TwFoods> w = t.window();
    w->Open("search", "");
    w->show();
    for (auto _ : state) {
        w->hide();
        w->Open("search", "chicken breast");
        w->show();
        w->repaint();
    }
}
BENCHMARK(BM_LaterOpening)->Unit(benchmark::kMillisecond);

void BM_KeystrokeToGrid(benchmark::State& state) {
    Tables& t = Shared();
    if (!t.ready) return state.SkipWithError("the build has no catalogue (target catalogue_data)");
    std::unique_ptr<TwFoods> w = t.window();
    w->Open("search", "chees");
    w->show();
    bool even = false;
    for (auto _ : state) {
        // The pause's timer is left out: what is timed is the work after it.
        QTest::keyClick(w->edSearch, even ? Qt::Key_Backspace : Qt::Key_E);
        w->cbSearchClick();
        w->FoodGridSearch->viewport()->repaint();
        even = !even;
    }
}
BENCHMARK(BM_KeystrokeToGrid)->Unit(benchmark::kMillisecond);

void BM_LargestGroupToGrid(benchmark::State& state) {
    Tables& t = Shared();
    if (!t.ready) return state.SkipWithError("the build has no catalogue (target catalogue_data)");
    std::unique_ptr<TwFoods> w = t.window();
    w->Open("main", "");
    w->show();
    // The group of the first tab with the most foods.
    int largest = 3;
    std::size_t most = 0;
    for (int row = 3; row < w->lbGroups->count(); ++row) {
        w->lbGroups->setCurrentRow(row);
        if (w->browseModel().rows().size() > most) {
            most = w->browseModel().rows().size();
            largest = row;
        }
    }
    state.counters["foods"] = double(most);
    for (auto _ : state) {
        w->lbGroups->setCurrentRow(0);
        w->lbGroups->setCurrentRow(largest);
        w->FoodGridBrowse->viewport()->repaint();
    }
}
BENCHMARK(BM_LargestGroupToGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelko::catalogue::ui::bench

BENCHMARK_MAIN();
