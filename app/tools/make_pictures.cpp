// Draws the program's own pictures into a folder as JPEG files: the start-up banner
// (banner.jpg), the picture of the About window (about.jpg), the diagram of the daily log in the
// Daily Log Settings window (settings.jpg), the marks of the goal box (goal_pass.jpg,
// goal_fail.jpg, goals_passed.jpg, goals_failed.jpg) and the desktop icon (zelko.png). Run by
// hand when they change:
//   make_pictures <folder> [<preview folder>]
// With a second folder, PNG copies for viewing are written there too.
// The JPEGs are committed in data/; the program carries them as resources.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

QImage SettingsDiagram();  // pictures_settings.cpp
QImage WizardPicture();    // pictures_wizard.cpp

namespace {

// A red apple with a leaf, centred at c with radius r.
void DrawApple(QPainter& p, QPointF c, double r) {
    QPainterPath body;
    body.moveTo(c.x(), c.y() - r * 0.62);
    body.cubicTo(c.x() + r * 0.45, c.y() - r * 1.05, c.x() + r * 1.15, c.y() - r * 0.55, c.x() + r * 0.95, c.y() + r * 0.2);
    body.cubicTo(c.x() + r * 0.8, c.y() + r * 0.85, c.x() + r * 0.35, c.y() + r * 1.05, c.x(), c.y() + r * 0.85);
    body.cubicTo(c.x() - r * 0.35, c.y() + r * 1.05, c.x() - r * 0.8, c.y() + r * 0.85, c.x() - r * 0.95, c.y() + r * 0.2);
    body.cubicTo(c.x() - r * 1.15, c.y() - r * 0.55, c.x() - r * 0.45, c.y() - r * 1.05, c.x(), c.y() - r * 0.62);
    QRadialGradient shade(c.x() - r * 0.35, c.y() - r * 0.3, r * 1.3);
    shade.setColorAt(0, QColor(0xf2, 0x6b, 0x5b));
    shade.setColorAt(0.6, QColor(0xc6, 0x28, 0x28));
    shade.setColorAt(1, QColor(0x8e, 0x16, 0x16));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(body);

    p.setPen(QPen(QColor(0x5d, 0x40, 0x37), r * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() - r * 0.6), QPointF(c.x() + r * 0.08, c.y() - r * 0.98));

    QPainterPath leaf;
    leaf.moveTo(c.x() + r * 0.08, c.y() - r * 0.85);
    leaf.quadTo(c.x() + r * 0.35, c.y() - r * 1.25, c.x() + r * 0.75, c.y() - r * 1.05);
    leaf.quadTo(c.x() + r * 0.45, c.y() - r * 0.7, c.x() + r * 0.08, c.y() - r * 0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawPath(leaf);

    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(c.x() - r * 0.45, c.y() - r * 0.25), r * 0.16, r * 0.26);
}

// A measuring tape along a curve from the lower left.
void DrawTape(QPainter& p, QRectF area) {
    QPainterPath tape;
    tape.moveTo(area.left(), area.bottom());
    tape.cubicTo(area.left() + area.width() * 0.3, area.top() + area.height() * 0.2, area.left() + area.width() * 0.7,
                 area.bottom() + area.height() * 0.1, area.right(), area.top());
    QPen band(QColor(0xfd, 0xd8, 0x35), 16, Qt::SolidLine, Qt::FlatCap);
    p.setPen(band);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tape);
    QPen marks(QColor(0x42, 0x42, 0x42), 14, Qt::CustomDashLine, Qt::FlatCap);
    marks.setDashPattern({0.12, 0.9});
    p.setPen(marks);
    p.drawPath(tape);
}

QImage Banner() {
    QImage image(480, 280, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0xe8, 0xf5, 0xe9));
    sky.setColorAt(1, QColor(0xa5, 0xd6, 0xa7));
    p.fillRect(image.rect(), sky);

    DrawTape(p, QRectF(-20, 150, 520, 120));
    DrawApple(p, QPointF(370, 120), 62);

    p.setPen(QColor(0x1b, 0x5e, 0x20));
    QFont title("DejaVu Sans", 46, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(28, 40, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, "Zelko!");
    QFont version("DejaVu Sans", 18, QFont::Normal);
    p.setFont(version);
    p.drawText(QRectF(32, 108, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, "Diet diary  3.2");
    QFont line("DejaVu Sans", 11);
    p.setFont(line);
    p.setPen(QColor(0x33, 0x69, 0x1e));
    p.drawText(QRectF(32, 142, 300, 22), Qt::AlignLeft | Qt::AlignVCenter, "Eat well, move more, keep track.");
    p.setPen(QColor(0x2e, 0x4d, 0x2f));
    p.drawText(QRectF(0, 250, image.width() - 14, 22), Qt::AlignRight | Qt::AlignVCenter, "Starting...");
    return image;
}

QImage About() {
    QImage image(160, 160, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(80, 80, 110);
    glow.setColorAt(0, QColor(0xf1, 0xf8, 0xe9));
    glow.setColorAt(1, QColor(0xaa, 0xd5, 0x9b));
    p.fillRect(image.rect(), glow);
    DrawApple(p, QPointF(80, 88), 52);
    return image;
}

}  // namespace

// The desktop icon: the apple on a transparent square.
QImage Icon() {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawApple(p, QPointF(128, 140), 100);
    return image;
}

bool DrawGoalPictures(const QString& folder, const QString& preview);

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_pictures <folder> [<preview folder>]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = Banner().save(folder + "/banner.jpg", "JPG", 90) && About().save(folder + "/about.jpg", "JPG", 90) &&
                    Icon().save(folder + "/zelko.png", "PNG") &&
                    SettingsDiagram().save(folder + "/settings.jpg", "JPG", 90) &&
                    DrawGoalPictures(folder, argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString()) &&
                    WizardPicture().save(folder + "/wizard.jpg", "JPG", 90);
    if (ok && argc == 3) {
        const QString preview = QString::fromLocal8Bit(argv[2]);
        Banner().save(preview + "/banner.png");
        About().save(preview + "/about.png");
        SettingsDiagram().save(preview + "/settings.png");
    }
    if (!ok) std::fprintf(stderr, "make_pictures: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
