// The marks of the "Daily Goals" box: a tick and a cross beside each goal line, and the
// overall marks (a green badge with a tick, a red one with a cross).
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0));  // the window colour behind the box
    return image;
}

void Tick(QPainter& p, double s, const QColor& colour, double width) {
    QPainterPath tick;
    tick.moveTo(s * 0.18, s * 0.52);
    tick.lineTo(s * 0.42, s * 0.76);
    tick.lineTo(s * 0.84, s * 0.24);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void Cross(QPainter& p, double s, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.24, s * 0.24), QPointF(s * 0.76, s * 0.76));
    p.drawLine(QPointF(s * 0.76, s * 0.24), QPointF(s * 0.24, s * 0.76));
}

QImage Mark(bool passed) {
    QImage image = Canvas(14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (passed) {
        Tick(p, 14, QColor(0, 128, 0), 2.4);
    } else {
        Cross(p, 14, QColor(220, 0, 0), 2.4);
    }
    return image;
}

QImage Badge(bool passed) {
    QImage image = Canvas(36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = passed ? QColor(0x2e, 0x9d, 0x3c) : QColor(0xd3, 0x2f, 0x2f);
    p.setPen(QPen(fill.darker(140), 1.5));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, 32, 32));
    if (passed) {
        Tick(p, 36, Qt::white, 4.5);
    } else {
        Cross(p, 36, Qt::white, 4.5);
    }
    return image;
}

}  // namespace

// Writes goal_pass.jpg, goal_fail.jpg, goals_passed.jpg and goals_failed.jpg into folder (and
// PNG copies into preview when it is not empty). Returns false when a file cannot be written.
bool DrawGoalPictures(const QString& folder, const QString& preview) {
    const std::pair<const char*, QImage> pictures[] = {
        {"goal_pass", Mark(true)},
        {"goal_fail", Mark(false)},
        {"goals_passed", Badge(true)},
        {"goals_failed", Badge(false)},
    };
    bool ok = true;
    for (const auto& [name, image] : pictures) {
        ok = image.save(folder + "/" + name + ".jpg", "JPG", 95) && ok;
        if (!preview.isEmpty()) image.save(preview + "/" + name + ".png");
    }
    return ok;
}
