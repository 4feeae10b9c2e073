// The start-up banner.
#include "app/banner.h"

#include <QCoreApplication>
#include <QPixmap>

#include "app/version.h"
#include "gui/text_convert.h"

namespace zelko::app {

StartupBanner::StartupBanner() : QSplashScreen(QPixmap(":/pictures/banner.jpg")) {
    setObjectName("wBanner");
    setWindowTitle(gui::toQt(kBannerCaption));
}

void StartupBanner::showNow() {
    show();
    // Input events are left out, so the banner is painted at once without clicks or keys acting
    // before the main loop starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace zelko::app
