// The test process's application and screenshots of windows.
#include "gui/testing/test_application.h"

#include <unistd.h>
#include <QDir>
#include <QWidget>

#include <filesystem>
#include <string>

#include "gui/text_convert.h"

#ifndef ZELKO_SCREENSHOT_DIR
#define ZELKO_SCREENSHOT_DIR "screenshots"
#endif

namespace zelko::gui::testing {
namespace fs = std::filesystem;

QApplication& TestApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // The toolkit wants a private runtime folder; without one it warns on every start.
            const fs::path runtime =
                fs::temp_directory_path() / ("zelko-runtime-" + std::to_string(getuid()));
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

std::string SaveScreenshot(QWidget& widget, std::string_view name) {
    QDir().mkpath(ZELKO_SCREENSHOT_DIR);
    const std::string path = std::string(ZELKO_SCREENSHOT_DIR) + "/" + std::string(name) + ".png";
    widget.grab().save(toQt(path), "PNG");
    return path;
}

}  // namespace zelko::gui::testing
