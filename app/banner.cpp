// The start-up banner.
#include "app/banner.h"

#include <QCoreApplication>
#include <QPixmap>

#include "app/text_convert.h"
#include "app/version.h"

namespace zelko::app {

StartupBanner::StartupBanner() : QSplashScreen(QPixmap(":/pictures/banner.jpg")) {
    setObjectName("wBanner");
    setWindowTitle(toQt(kBannerCaption));
}

void StartupBanner::showNow() {
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace zelko::app
