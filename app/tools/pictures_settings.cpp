// The diagram of the daily log in the Daily Log Settings window (settings.jpg): the meal tabs,
// the food grid with its nutrient columns, the day totals and the summary graphs, each marked
// with the setting that changes it.
#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

const QColor kInk(0x37, 0x47, 0x4f);
const QColor kMark(0xc6, 0x28, 0x28);

// A numbered call-out: a red disc with a white number.
void Badge(QPainter& p, QPointF at, int number) {
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    p.drawEllipse(at, 9, 9);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(at.x() - 9, at.y() - 9, 18, 18), Qt::AlignCenter, QString::number(number));
}

void Grid(QPainter& p, QRectF area, int columns, int rows, const QColor& header) {
    p.setPen(QPen(QColor(0xb0, 0xbe, 0xc5), 1));
    p.setBrush(Qt::white);
    p.drawRect(area);
    const double rowHeight = area.height() / rows;
    p.fillRect(QRectF(area.left(), area.top(), area.width(), rowHeight), header);
    for (int r = 1; r < rows; ++r)
        p.drawLine(QPointF(area.left(), area.top() + r * rowHeight),
                   QPointF(area.right(), area.top() + r * rowHeight));
    const double first = area.width() * 0.34;
    const double rest = (area.width() - first) / (columns - 1);
    for (int c = 0; c < columns; ++c) {
        const double x = area.left() + first + c * rest;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

}  // namespace

QImage SettingsDiagram() {
    QImage image(312, 190, QImage::Format_RGB32);
    image.fill(QColor(0xf5, 0xf5, 0xf5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f("DejaVu Sans");
    f.setPixelSize(10);
    p.setFont(f);

    // The meal tabs.
    const char* tabs[] = {"Breakfast", "Lunch", "Dinner", "Snacks"};
    for (int i = 0; i < 4; ++i) {
        const QRectF tab(14 + i * 52, 14, 50, 16);
        p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 1));
        p.setBrush(i == 0 ? Qt::white : QColor(0xe0, 0xe0, 0xe0));
        p.drawRoundedRect(tab, 3, 3);
        p.setPen(kInk);
        p.drawText(tab, Qt::AlignCenter, tabs[i]);
    }
    Badge(p, QPointF(232, 22), 1);

    // The food grid and its nutrient columns.
    Grid(p, QRectF(14, 32, 200, 70), 5, 6, QColor(0xcf, 0xe8, 0xfc));
    p.setPen(kInk);
    const char* captions[] = {"Cal", "Fat", "Carb", "Prot"};
    for (int c = 0; c < 4; ++c) p.drawText(QRectF(82 + c * 33, 32, 33, 12), Qt::AlignCenter, captions[c]);
    p.drawText(QRectF(17, 32, 64, 12), Qt::AlignVCenter | Qt::AlignLeft, "Food");
    Badge(p, QPointF(232, 46), 2);

    // The day totals under the grid.
    Grid(p, QRectF(14, 108, 200, 26), 5, 2, QColor(0xff, 0xf3, 0xc4));
    p.setPen(kInk);
    p.drawText(QRectF(17, 108, 64, 13), Qt::AlignVCenter | Qt::AlignLeft, "Day Totals");
    Badge(p, QPointF(232, 121), 3);

    // The summary graphs: a pie of calories and two bars.
    const QRectF box(14, 142, 200, 38);
    p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    const QRectF pie(22, 146, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xef, 0x53, 0x50));
    p.drawPie(pie, 90 * 16, 120 * 16);
    p.setBrush(QColor(0x42, 0xa5, 0xf5));
    p.drawPie(pie, 210 * 16, 140 * 16);
    p.setBrush(QColor(0x66, 0xbb, 0x6a));
    p.drawPie(pie, 350 * 16, 100 * 16);
    p.setBrush(QColor(0x42, 0xa5, 0xf5));
    p.drawRect(QRectF(64, 150, 110, 8));
    p.setBrush(QColor(0xff, 0xa7, 0x26));
    p.drawRect(QRectF(64, 164, 80, 8));
    Badge(p, QPointF(232, 161), 4);

    // The legend.
    p.setPen(kInk);
    const char* legend[] = {"Meals", "Fields", "Summary", "Graphs"};
    const double y[] = {22, 46, 121, 161};
    for (int i = 0; i < 4; ++i)
        p.drawText(QRectF(246, y[i] - 8, 64, 16), Qt::AlignVCenter | Qt::AlignLeft, legend[i]);
    return image;
}
