// Summary Information (TwSummaryInfo): what each kind of daily summary shows. Shown without
// blocking the window that opened it; created once and kept.
#pragma once

#include <QDialog>

namespace zelko::profile::ui {

class TwSummaryInfo final : public QDialog {
    Q_OBJECT
  public:
    explicit TwSummaryInfo(QWidget* parent = nullptr);
    // Shows the window (non-modal) and brings it to the front.
    void showInfo();
};

}  // namespace zelko::profile::ui
