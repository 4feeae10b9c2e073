// Start-up of the main window: from creating TwMain to its first show (the window exposed), as
// the program starts it: the engine's display and locale settings, the table steps (every table
// opened, the production indexes of the catalogue rebuilt, the catalogue prepared), the banner,
// and the last user's profile with the settings store of a previous run. The data folder holds
// the full shipped catalogue (seeded from <build>/data as a new data folder is), or only empty
// tables when the build could not make the catalogue. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/app/startup_bench
// The first (cold) start of the process is reported separately; the benchmark's figure is the
// warm start. Target: under 0.3 s warm. Each window is closed as the user closes it (tables
// closed, store written) outside the timed part.
#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/engine_display.h"
#include "app/engine_start.h"
#include "app/menu_main.h"
#include "app/system_locale.h"
#include "app/tests/support/harness.h"
#include "platform/clock.h"
#include "tests/support/catalogue_folder.h"
#include "tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

struct Setup {
    TempFolder folder;
    ScriptedDialogs dialogs;
    EngineDisplayScope engineDisplay{dialogs};
    platform::FixedClock clock{TestToday()};
    bool catalogue = false;

    explicit Setup(bool withProfile) {
        catalogue = !CatalogueMissingReason() && SeedWithShippedFiles(folder.path());
        if (withProfile) {
            folder.write("user001._zk", ProfileFileText({}));
            folder.write("LocalReg.ini",
                         "[settings]\nLastUser=user001\nLastTab=0\n[windows]\nwMain_X=20\n"
                         "wMain_Y=20\nwMain_W=900\nwMain_H=640\n");
        }
    }

    // One start: create, show, wait until the window is exposed. Returns the window.
    std::unique_ptr<TwMain> start() {
        MainEnvironment env;
        env.dataFolder = folder.path();
        env.shippedFolder = ShippedBuildFolder();
        env.dialogs = &dialogs;
        env.clock = &clock;
        env.steps = DefaultStartupSteps();
        env.showBanner = true;
        auto window = std::make_unique<TwMain>(std::move(env));
        if (window->stopped()) {
            for (const QString& message : dialogs.messages())
                std::fprintf(stderr, "%s\n", qPrintable(message));
            return window;
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) std::fprintf(stderr, "window not exposed\n");
        return window;
    }

    // Closes the window as the user does.
    static void finish(std::unique_ptr<TwMain>& window) {
        window->close();
        window.reset();
        QCoreApplication::processEvents();
    }
};

void BM_StartupToFirstShow(benchmark::State& state) {
    TestApplication();
    Setup setup(state.range(0) != 0);
    for (auto _ : state) {
        std::unique_ptr<TwMain> window = setup.start();
        state.PauseTiming();
        if (window->stopped()) state.SkipWithError("start-up stopped");
        Setup::finish(window);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(state.range(0) ? "profile and store" : "no user") +
                   (setup.catalogue ? ", shipped catalogue" : ", empty tables (no catalogue in this build)"));
}
BENCHMARK(BM_StartupToFirstShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace zelko::app::testing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zelko::app::testing::TestApplication();
    // As the program does before its main window.
    zelko::app::StartEngine(zelko::app::EngineLocaleOf(QLocale::system()), 2024);
    if (const auto reason = zelko::app::testing::CatalogueMissingReason()) {
        std::printf("note: %s; measuring on empty tables\n", reason->c_str());
    }
    {
        // The process's first start: fonts, styles and plugins are loaded here.
        zelko::app::testing::Setup setup(true);
        const auto begin = std::chrono::steady_clock::now();
        auto window = setup.start();
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("cold start (first in process): %.1f ms\n", ms);
        zelko::app::testing::Setup::finish(window);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
