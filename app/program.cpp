// Program start: read the command line, prepare the data folder, start the toolkit, create the
// main window (which runs the start-up) and, unless start-up stopped, run until it closes.
#include "app/program.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/backup.h"
#include "app/command_line.h"
#include "app/engine_display.h"
#include "app/engine_start.h"
#include "app/instance_notice.h"
#include "app/menu_main.h"
#include "app/system_locale.h"
#include "app/version.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/instance_lock.h"
#include "profile/ui/wPassword.h"

#ifndef ZELKO_SHIPPED_BUILD_DIR
#define ZELKO_SHIPPED_BUILD_DIR ""
#endif

namespace zelko::app {
namespace {

// A message box nobody could see (no real display) would wait for ever: there, the message on
// standard error is all.
bool CanShowWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

// Whether the toolkit has a display to open: without one it would abort with a long message.
bool DisplayAvailable(const std::vector<std::string>& toolkitArgs) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return true;
    }
    for (const std::string& arg : toolkitArgs) {
        if (arg == "-platform" || arg.starts_with("-platform=")) return true;
    }
    return false;
}

// With ZELKO_STARTUP_TIMES set, the program says on standard error how long each part of its
// start took (for bench/startup_time.sh).
class StartupTimes {
  public:
    StartupTimes() : m_on(std::getenv("ZELKO_STARTUP_TIMES") != nullptr) {}
    // Says how long since the start the part ended.
    void mark(const char* part) {
        if (!m_on) return;
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start);
        std::fprintf(stderr, "zelko: start-up %7.1f ms  %s\n", ms.count(), part);
    }

  private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    bool m_on;
};

// Marks the first paint of the window it watches; quits the program then when asked to.
class FirstPaint final : public QObject {
  public:
    FirstPaint(StartupTimes& times, bool quit) : m_times(times), m_quit(quit) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            m_times.mark("first paint");
            if (m_quit) QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    StartupTimes& m_times;
    bool m_quit;
    bool m_seen = false;
};

}  // namespace

int RunZelko(int argc, char** argv) {
    StartupTimes times;
    const CommandLine line = ParseCommandLine(argc, argv);
    if (!line.ok()) {
        std::fprintf(stderr, "zelko: %s\nTry zelko --help for the options.\n", line.error.c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(UsageText("zelko").c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    const platform::DataFolderChoice folder =
        platform::ChooseDataFolder(line.dataDir, platform::ProcessEnvironment());

    if (line.backupFile) {
        if (!folder.error.empty()) {
            std::fprintf(stderr, "zelko: %s\n", folder.error.c_str());
            return 2;
        }
        StartEngine(EngineLocaleOf(QLocale::system()),
                    static_cast<int>(platform::SystemClock().today().year()));
        const BackupResult result = BackUpDataFolder(folder.path, *line.backupFile);
        if (!result.ok) {
            std::fprintf(stderr, "zelko: %s\n", result.error.c_str());
            return 2;
        }
        std::printf("Backed up %d files of %s to %s\n", result.files, folder.path.c_str(),
                    line.backupFile->c_str());
        return 0;
    }
    if (!DisplayAvailable(line.toolkitArgs)) {
        std::fputs(
            "zelko: no display found (DISPLAY and WAYLAND_DISPLAY are not set); start it in a desktop "
            "session, or under a virtual display: xvfb-run zelko\n",
            stderr);
        return 1;
    }
    // The toolkit takes its own options (-platform, -style ...) from what is left.
    std::vector<std::string> args = line.toolkitArgs;
    std::vector<char*> toolkitArgv;
    for (std::string& arg : args) toolkitArgv.push_back(arg.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(args.size());
    QApplication app(toolkitArgc, toolkitArgv.data());
    QApplication::setApplicationName("zelko");
    QApplication::setWindowIcon(QIcon(":/pictures/about.jpg"));
    times.mark("toolkit");
    gui::QtDialogService dialogs(gui::toQt(kApplicationTitle));
    dialogs.setPasswordPrompt(&profile::ui::AskPassword);

    auto fail = [&dialogs](const std::string& text) {
        std::fprintf(stderr, "zelko: %s\n", text.c_str());
        if (CanShowWindows()) dialogs.showMessage(gui::MessageKind::Error, gui::toQt(text));
        return 1;
    };
    if (!folder.error.empty()) return fail(folder.error);
    const std::optional<std::string> shipped =
        platform::FindShippedFolder(platform::CurrentProgramPath(), ZELKO_SHIPPED_BUILD_DIR);
    const platform::DataFolderReport report = platform::PrepareDataFolder(folder.path, shipped);
    if (!report.ok) return fail(report.error);
    auto tell = [&dialogs](gui::MessageKind kind, const std::string& text) {
        std::fprintf(stderr, "zelko: %s\n", text.c_str());
        if (CanShowWindows()) dialogs.showMessage(kind, gui::toQt(text));
    };
    // A mistyped --data-dir shows at once: a new folder is named before anything is put in it.
    if (report.created) {
        tell(gui::MessageKind::Information,
             "Zelko! has made a new data folder for your diary:\n" + folder.path +
                 "\n\nTo use another folder, start Zelko! with --data-dir DIR.");
    }
    if (report.shippedMissing) {
        tell(gui::MessageKind::Warning,
             "Zelko! cannot find the food catalogue and help pages that come with it (they belong in "
             "share/zelko beside the program's folder). The food lists stay empty until they are there: "
             "reinstalling Zelko! puts them back.");
    }
    if (!report.warning.empty()) tell(gui::MessageKind::Warning, report.warning);
    times.mark("data folder");
    // Held while this copy runs, so that a second copy on the folder can say so.
    const platform::InstanceLock running(folder.path);
    if (running.otherCopyRunning()) tell(gui::MessageKind::Information, OtherCopyNotice(folder.path));

    const EngineDisplayScope engineDisplay(dialogs);
    platform::SystemClock clock;
    StartEngine(EngineLocaleOf(QLocale::system()), static_cast<int>(clock.today().year()));
    times.mark("engine");
    MainEnvironment env;
    env.dataFolder = folder.path;
    env.shippedFolder = shipped;
    env.dialogs = &dialogs;
    env.clock = &clock;
    env.steps = DefaultStartupSteps();
    for (StartupStep& step : env.steps.tables) {
        step.run = [&times, name = step.name, run = std::move(step.run)](TwMain& w) {
            const StepOutcome outcome = run(w);
            times.mark(name.c_str());
            return outcome;
        };
    }
    env.steps.tables.insert(env.steps.tables.begin(), {"the window and the banner", [&times](TwMain&) {
                                                           times.mark("the window and the banner");
                                                           return StepOutcome::Continue;
                                                       }});
    // Checking an installation asks nothing: an empty data folder starts without the new-user
    // wizard, which could not be left otherwise.
    if (line.quitAfterStart) env.features.newUserWizard = false;
    TwMain wMain(std::move(env));
    times.mark("main window");
    if (wMain.stopped()) return 0;
    dialogs.setParentWindow(&wMain);
    FirstPaint firstPaint(times, line.quitAfterStart);
    wMain.installEventFilter(&firstPaint);
    wMain.show();
    const int status = app.exec();
    return wMain.exitStatus() != 0 ? wMain.exitStatus() : status;
}

}  // namespace zelko::app
