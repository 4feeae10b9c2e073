// The window-test harness.
#include "app/tests/support/harness.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/text_convert.h"

#ifndef ZELKO_SCREENSHOT_DIR
#define ZELKO_SCREENSHOT_DIR "screenshots"
#endif

namespace zelko::app::testing {
namespace fs = std::filesystem;

QApplication& TestApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // The toolkit wants a private runtime folder; without one it warns on every start.
            const fs::path runtime = fs::temp_directory_path() / ("zelko-runtime-" + std::to_string(getuid()));
            std::error_code ec;
            fs::create_directories(runtime, ec);
            fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace, ec);
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
        }
        static int argc = 1;
        static char name[] = "zelko_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zelko-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Restore rights a test took away, so everything can be removed.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempFolder::file(std::string_view name) const { return (fs::path(m_path) / name).string(); }

void TempFolder::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::exists(std::string_view name) const { return fs::exists(file(name)); }

void TempFolder::remove(std::string_view name) const { fs::remove(file(name)); }

std::chrono::year_month_day TestToday() {
    using namespace std::chrono;
    return year_month_day{year{2024}, month{3}, day{7}};
}

MainHarness::MainHarness() { TestApplication(); }

MainHarness::~MainHarness() { m_window.reset(); }

TwMain& MainHarness::start() {
    MainEnvironment env;
    env.dataFolder = folder.path();
    env.dialogs = &dialogs;
    env.clock = &clock;
    env.steps = steps;
    env.features = features;
    env.showBanner = showBanner;
    m_window = std::make_unique<TwMain>(std::move(env));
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

std::string SaveScreenshot(QWidget& widget, std::string_view name) {
    QDir().mkpath(ZELKO_SCREENSHOT_DIR);
    const std::string path = std::string(ZELKO_SCREENSHOT_DIR) + "/" + std::string(name) + ".png";
    widget.grab().save(toQt(path), "PNG");
    return path;
}

}  // namespace zelko::app::testing
