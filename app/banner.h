// The start-up banner: a borderless picture window captioned "Zelko! 3.2", shown while the
// main window opens its tables and freed before a user is chosen.
#pragma once

#include <QSplashScreen>

namespace zelko::app {

class StartupBanner final : public QSplashScreen {
    Q_OBJECT
public:
    StartupBanner();
    // Shows the banner and paints it at once (start-up runs before the event loop).
    void showNow();
};

}  // namespace zelko::app
