// What every window test needs: one QApplication per test process on the offscreen platform,
// and pictures of windows for a person to look at.
#pragma once

#include <QApplication>
#include <string>
#include <string_view>

class QWidget;

namespace zelko::gui::testing {

// The test process's application, created on first use (QT_QPA_PLATFORM=offscreen unless the
// environment names another platform).
QApplication& TestApplication();

// Saves a picture of the widget as "<name>.png" in the build's screenshot folder and returns
// the file's path.
std::string SaveScreenshot(QWidget& widget, std::string_view name);

}  // namespace zelko::gui::testing
