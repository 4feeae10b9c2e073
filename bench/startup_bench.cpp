// Start-up of the main window: from creating TwMain to its first show (the window exposed),
// on a data folder with a profile and the settings store of a previous run, the banner on as
// in the program. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/app/startup_bench
// The first (cold) start of the process is reported separately; the benchmark's figure is the
// warm start. Target: under 0.3 s warm.
#include <benchmark/benchmark.h>

#include <QTest>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/clock.h"
#include "app/menu_main.h"
#include "app/tests/support/harness.h"
#include "app/tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

struct Setup {
    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock{TestToday()};

    explicit Setup(bool withProfile) {
        if (withProfile) {
            folder.write("user001._zk", ProfileFileText({}));
            folder.write("LocalReg.ini", "[settings]\nLastUser=user001\nLastTab=0\n[windows]\nwMain_X=20\n"
                                         "wMain_Y=20\nwMain_W=900\nwMain_H=640\n");
        }
    }

    // One start: create, show, wait until the window is exposed. Returns the window.
    std::unique_ptr<TwMain> start() {
        MainEnvironment env;
        env.dataFolder = folder.path();
        env.dialogs = &dialogs;
        env.clock = &clock;
        env.steps = DefaultStartupSteps();
        env.showBanner = true;
        auto window = std::make_unique<TwMain>(std::move(env));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) std::fprintf(stderr, "window not exposed\n");
        return window;
    }
};

void BM_StartupToFirstShow(benchmark::State& state) {
    TestApplication();
    Setup setup(state.range(0) != 0);
    for (auto _ : state) {
        std::unique_ptr<TwMain> window = setup.start();
        state.PauseTiming();
        window->hide();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "profile and store" : "empty folder");
}
BENCHMARK(BM_StartupToFirstShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace zelko::app::testing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zelko::app::testing::TestApplication();
    {
        // The process's first start: fonts, styles and plugins are loaded here.
        zelko::app::testing::Setup setup(true);
        const auto begin = std::chrono::steady_clock::now();
        auto window = setup.start();
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("cold start (first in process): %.1f ms\n", ms);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
