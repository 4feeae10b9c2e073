// The ChangeFoods picture: a small grid with a pencil, drawn here so it needs no file.
#include "app/change_foods.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace zelko::app {
namespace {

// This draws on a transparent 26x22 pixmap: a white grid with a light-blue header row, then an
// orange pencil with a dark tip; the half-pixel coordinates centre the 1-pixel lines on pixel rows
// so they draw sharp.
QPixmap Picture() {
    QPixmap pixmap(26, 22);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x7d, 0x8b), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 3.5, 18, 15));
    p.fillRect(QRectF(2, 4, 17, 4), QColor(0xcf, 0xe8, 0xfc));
    for (double x : {7.5, 13.5}) p.drawLine(QPointF(x, 3.5), QPointF(x, 18.5));
    for (double y : {8.5, 13.5}) p.drawLine(QPointF(1.5, y), QPointF(19.5, y));
    p.setPen(QPen(QColor(0xef, 0x6c, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 19), QPointF(23, 8));
    p.setPen(QPen(QColor(0x42, 0x42, 0x42), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 20.5), QPointF(13, 19));
    return pixmap;
}

}  // namespace

ChangeFoodsPicture::ChangeFoodsPicture(QWidget* page) : QLabel(page) {
    setObjectName("ChangeFoods");
    setPixmap(Picture());
    setFixedSize(pixmap().size());
    setCursor(Qt::PointingHandCursor);
    setToolTip("Change Displayed Fields");
    // The filter is installed on the page, so the picture receives the page's events, including
    // its resizes.
    page->installEventFilter(this);
    placeInCorner();
}

bool ChangeFoodsPicture::eventFilter(QObject* watched, QEvent* event) {
    // Only the page's resizes move the picture; the base result is returned, so the event still
    // reaches the page.
    if (watched == parent() && event->type() == QEvent::Resize) placeInCorner();
    return QLabel::eventFilter(watched, event);
}

void ChangeFoodsPicture::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the release happens inside the picture, so pressing and then
    // dragging off does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ChangeFoodsPicture::placeInCorner() {
    // The picture sits 6 px from the top and right edges, so a page 800 px wide puts it at x = 800
    // - 26 - 6 = 768; raising it keeps it above the page's other children.
    move(parentWidget()->width() - width() - 6, 6);
    raise();
}

}  // namespace zelko::app
