// A caption that opens something when clicked (the Quick Tips captions, "BMI", "body fat"),
// drawn like a link so it looks clickable.
#pragma once

#include <QLabel>

namespace zelko::gui {

class ClickLabel final : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace zelko::gui
