/*
 * Replays a drawing list onto a QPainter, one overload of Draw per primitive, chosen by std::visit
 * in Replay in the list's order. Every coordinate is multiplied by the scale and rounded to a
 * whole pixel. Pens of width 0 or 1 become cosmetic one-pixel pens. Render wraps Replay with a new
 * RGB32 image at 96 dots per inch, filled with the drawing's background. QtFontOf turns a point
 * size into a pixel size, which the text drawing and outside measuring both use.
 */
#include "reports/ui/drawing_painter.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "gui/text_convert.h"

namespace zelko::reports::ui {
namespace {

int Scaled(int v, double scale) {
    // std::lround rounds halves away from zero: 10 × 3.75 = 37.5 gives 38.
    return int(std::lround(v * scale));
}

QPoint Scaled(Point p, double scale) {
    return {Scaled(p.x, scale), Scaled(p.y, scale)};
}

QColor QtColour(Colour c) {
    return {c.r, c.g, c.b};
}

QPen PenOf(Colour colour, int width) {
    QPen pen(QtColour(colour));
    pen.setWidth(width <= 1 ? 0 : width);  // 0: exactly one pixel whatever the transform
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The device box of a picture box: right and bottom stay outside.
QRect Scaled(Box box, double scale) {
    const int left = Scaled(box.left, scale), top = Scaled(box.top, scale);
    // QRect built from two points includes both corners, hence the − 1. The box 10..20 at scale 1
    // covers pixels 10 to 19.
    return {QPoint(left, top), QPoint(Scaled(box.right, scale) - 1, Scaled(box.bottom, scale) - 1)};
}

void Draw(QPainter& p, const Line& l, double scale) {
    p.setPen(PenOf(l.colour, l.width));
    p.drawLine(Scaled(l.a, scale), Scaled(l.b, scale));
}

void Draw(QPainter& p, const Polyline& l, double scale) {
    QPolygon polygon;
    for (Point point : l.points) {
        polygon << Scaled(point, scale);
    }
    p.setPen(PenOf(l.colour, 1));
    p.drawPolyline(polygon);
}

void Draw(QPainter& p, const Rectangle& r, double scale) {
    const QRect box = Scaled(r.box, scale);
    // A box that rounds to no width or height draws neither fill nor frame.
    if (box.width() <= 0 || box.height() <= 0) {
        return;
    }
    if (r.fill) {
        // The fill comes before the frame so the frame stays on top of it.
        p.fillRect(box, QtColour(*r.fill));
    }
    if (r.frame) {
        p.setPen(PenOf(*r.frame, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));  // a one-pixel pen's rectangle is one pixel larger
    }
}

void Draw(QPainter& p, const Marker& m, double scale) {
    const QPoint centre = Scaled(m.at, scale);
    const int size = std::max(1, Scaled(m.size, scale));
    // The box spans centre ± size. Drawn with a one-pixel pen it inks from centre − size to centre
    // + size: 17 to 23 for size 3 at 20.
    const QRect box(centre - QPoint(size, size), centre + QPoint(size, size));
    p.setPen(PenOf(m.frame, 1));
    p.setBrush(QtColour(m.fill));
    if (m.shape == Marker::Shape::Square) {
        p.drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        p.drawEllipse(centre, size, size);
    }
    p.setBrush(Qt::NoBrush);
}

void Draw(QPainter& p, const Pixel& px, double scale) {
    p.setPen(PenOf(px.colour, 1));
    p.drawPoint(Scaled(px.at, scale));
}

void Draw(QPainter& p, const Text& t, double scale) {
    const QString text = gui::toQt(t.text);
    const QFont font = QtFontOf(t.font, scale);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    // The text's box in its own turned frame, the anchor at the origin.
    int x = 0;
    // The box is placed relative to the anchor: a 60-pixel-wide centred text starts at x = −30, a
    // right-aligned one at −60.
    if (t.align == Align::Center) {
        x = -width / 2;
    } else if (t.align == Align::Right) {
        x = -width;
    }
    int y = 0;
    if (t.valign == VAlign::Middle) {
        y = -height / 2;
    } else if (t.valign == VAlign::Bottom) {
        y = -height;
    }
    // The save and restore keep this text's clip, transform and font from reaching the items after
    // it.
    p.save();
    if (t.clip) {
        // The clip is set before translating and rotating, so the clip box is in the page's
        // unrotated scaled coordinates.
        p.setClipRect(Scaled(*t.clip, scale));
    }
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(Scaled(t.at, scale));
    // The angle is counter-clockwise, while Qt turns clockwise with y pointing down, so 90 makes
    // the text run upward.
    p.rotate(-t.angle);
    p.setFont(font);
    p.setPen(QtColour(t.colour));
    // drawText takes the baseline, so adding the ascent puts the box's top at y.
    p.drawText(QPoint(x, y + metrics.ascent()), text);
    p.restore();
}

}  // namespace

QFont QtFontOf(const Font& font, double scale) {
    QFont qt;
    // This family name gets the application's own default font, not a family looked up by name.
    if (font.family == "MS Sans Serif") {
        qt = QApplication::font();
    } else {
        qt.setFamily(QString::fromStdString(font.family));
        qt.setStyleHint(QFont::SansSerif);
    }
    // Points become pixels at 96 per inch, times the scale: 9 points give 12, and 8 points at 3.75
    // give 40. The result is never below 1.
    qt.setPixelSize(std::max(1, int(std::lround(font.size * 96.0 / 72.0 * scale))));
    qt.setBold(font.bold);
    qt.setItalic(font.italic);
    return qt;
}

void Replay(const Drawing& drawing, QPainter& painter, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& item : drawing.items) {
        std::visit([&](const auto& primitive) { Draw(painter, primitive, scale); }, item);
    }
    painter.restore();
}

QImage Render(const Drawing& drawing, QSize size, double scale) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch
    image.setDotsPerMeterY(3780);
    image.fill(QtColour(drawing.background));
    QPainter painter(&image);
    Replay(drawing, painter, scale);
    return image;
}

}  // namespace zelko::reports::ui
