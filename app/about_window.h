// The About window: the picture, the version, the build date, the data folder (a link that
// opens it, when the main window is its parent) and where to get help.
#pragma once

#include <QDialog>

namespace zelko::app {

class TwAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TwAbout(QWidget* parent = nullptr);
};

}  // namespace zelko::app
