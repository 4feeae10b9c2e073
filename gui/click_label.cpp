// A clickable caption.
#include "gui/click_label.h"

#include <QMouseEvent>

namespace zelko::gui {

// Gives the label its link look once, at construction: a pointing-hand cursor, a fixed blue text
// colour set through the palette, and an underlined copy of the inherited font.
ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0x1a, 0x4f, 0x9c));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setToolTip("Click for a short explanation");
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Fires clicked only when the left button is released inside the label, so a press dragged off
    // the caption does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace zelko::gui
