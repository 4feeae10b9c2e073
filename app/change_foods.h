// ChangeFoods: the small picture at the upper right of the Daily Log page that opens the column
// chooser on the loaded user's profile. It keeps itself in that corner as the page is resized.
#pragma once

#include <QLabel>

namespace zelko::app {

class ChangeFoodsPicture final : public QLabel {
    Q_OBJECT
  public:
    explicit ChangeFoodsPicture(QWidget* page);

  signals:
    void clicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void placeInCorner();
};

}  // namespace zelko::app
