// The picture beside every page of the new-user wizard (wizard.jpg): a tall panel with a
// scale, an apple and a ruler, in the greens of the banner.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A bathroom scale seen from above, its dial centred in the rectangle's upper half.
void DrawScale(QPainter& p, QRectF r) {
    // Draws the body as a rounded rectangle with a diagonal gradient. The dial, ticks, needle and
    // pads are all placed as fractions of r, so the layout holds at any size.
    p.setPen(QPen(QColor(0x60, 0x7d, 0x8b), 2));
    QLinearGradient body(r.topLeft(), r.bottomRight());
    body.setColorAt(0, QColor(0xfa, 0xfa, 0xfa));
    body.setColorAt(1, QColor(0xcf, 0xd8, 0xdc));
    p.setBrush(body);
    p.drawRoundedRect(r, 14, 14);
    // The dial centre sits 30% of the way down the body, and its radius is 22% of the width. The
    // 100 × 124 body that WizardPicture draws gets a dial radius of 22.
    const QPointF c(r.center().x(), r.top() + r.height() * 0.3);
    const double dial = r.width() * 0.22;
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawEllipse(c, dial, dial);
    p.setPen(QPen(QColor(0x45, 0x5a, 0x64), 1.5));
    // Nine ticks, one every 18 degrees from -72 to 72 around the top. save and restore undo each
    // translate and rotate, so every tick starts from the unrotated painter.
    for (int i = -4; i <= 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 18.0);
        p.drawLine(QPointF(0, -dial * 0.92), QPointF(0, -dial * 0.72));
        p.restore();
    }
    p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The needle runs from the centre up and to the right, to a point 0.35 dial radii across and
    // 0.7 radii up.
    p.drawLine(c, QPointF(c.x() + dial * 0.35, c.y() - dial * 0.7));
    // Two foot pads.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb0, 0xbe, 0xc5));
    // Two pads, each 30% of the width, start 14% and 56% from the left. In a 100-wide body they
    // span 14 to 44 and 56 to 86, with a 12-pixel gap between them.
    p.drawRoundedRect(
        QRectF(r.left() + r.width() * 0.14, r.top() + r.height() * 0.58, r.width() * 0.3, r.height() * 0.32),
        10, 10);
    p.drawRoundedRect(
        QRectF(r.left() + r.width() * 0.56, r.top() + r.height() * 0.58, r.width() * 0.3, r.height() * 0.32),
        10, 10);
}

// A small red apple with a leaf.
void DrawSmallApple(QPainter& p, QPointF c, double r) {
    QRadialGradient shade(c.x() - r * 0.35, c.y() - r * 0.3, r * 1.3);
    shade.setColorAt(0, QColor(0xf2, 0x6b, 0x5b));
    shade.setColorAt(1, QColor(0xa3, 0x1c, 0x1c));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // The body is a plain ellipse, a little flatter than it is wide (0.92). The offset gradient
    // centre lights it from the upper left.
    p.drawEllipse(c, r, r * 0.92);
    p.setPen(QPen(QColor(0x5d, 0x40, 0x37), r * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() - r * 0.8), QPointF(c.x() + r * 0.1, c.y() - r * 1.2));
    QPainterPath leaf;
    // The leaf starts on the stalk and closes back on that same point with two quadratic curves.
    leaf.moveTo(c.x() + r * 0.1, c.y() - r * 1.05);
    leaf.quadTo(c.x() + r * 0.45, c.y() - r * 1.5, c.x() + r * 0.9, c.y() - r * 1.2);
    leaf.quadTo(c.x() + r * 0.5, c.y() - r * 0.85, c.x() + r * 0.1, c.y() - r * 1.05);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawPath(leaf);
}

// A yellow ruler standing on its end, marked every few pixels.
void DrawRuler(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(0x8d, 0x6e, 0x00), 1));
    p.setBrush(QColor(0xfd, 0xd8, 0x35));
    p.drawRect(r);
    // Draws a mark every 6 pixels as long as the mark stays above the bottom edge, and every fifth
    // mark is twice as long. In the 200-high ruler the marks sit at 6 to 198, with long ones at
    // 30, 60 and so on.
    for (int i = 1; r.top() + i * 6 < r.bottom(); ++i) {
        const double y = r.top() + i * 6;
        const double len = i % 5 == 0 ? r.width() * 0.6 : r.width() * 0.3;
        p.drawLine(QPointF(r.left(), y), QPointF(r.left() + len, y));
    }
}

}  // namespace

QImage WizardPicture() {
    // The gradient fills the whole image next. This matters because the pixels of a new QImage are
    // not initialised.
    QImage image(160, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0xe8, 0xf5, 0xe9));
    sky.setColorAt(1, QColor(0x81, 0xc7, 0x84));
    p.fillRect(image.rect(), sky);

    p.setPen(QColor(0x1b, 0x5e, 0x20));
    p.setFont(QFont("DejaVu Sans", 22, QFont::Bold));
    p.drawText(QRectF(0, 14, image.width(), 36), Qt::AlignCenter, "Zelko!");
    p.setFont(QFont("DejaVu Sans", 9));
    p.setPen(QColor(0x33, 0x69, 0x1e));
    p.drawText(QRectF(0, 48, image.width(), 20), Qt::AlignCenter, "New user setup");

    // The ruler runs down the left from y 86 to 286. The apple, whose centre is at y 112, sits
    // above the right-hand scale, and the scale body runs from y 164 to 288.
    DrawRuler(p, QRectF(16, 86, 18, 200));
    DrawSmallApple(p, QPointF(112, 112), 22);
    DrawScale(p, QRectF(46, 164, 100, 124));
    return image;
}
