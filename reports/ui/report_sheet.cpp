/*
 * Paints a report's sheets in 720 × 960 sheet coordinates. Each sheet gets the heading (emblem,
 * name, title, date, rule), then either the graph picture or one page picture scaled into its box.
 * Pictures are replayed at their full pixel size through a painter transform that shrinks them
 * into the box, clipped to the part shown. SheetImage sends the same PaintSheet to an image for
 * the preview, and WriteSheets sends it to a paged device, a sheet per page. SheetCount decides
 * how many sheets both produce.
 */
#include "reports/ui/report_sheet.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "gui/text_convert.h"
#include "reports/ui/drawing_painter.h"

namespace zelko::reports::ui {
namespace {

// The heading's places on the sheet.
constexpr QRect kPictureBox(0, 0, 35, 35);
// The rule runs under the heading; the pictures start at y 53, below it.
constexpr int kRuleY = 44;
// The page picture, 2148 × 2478 pixels, shown at 714 × 906 inside a one-pixel frame.
constexpr QRect kPageBox(3, 53, 714, 906);
// The graph picture, 2148 × 1230 pixels, shown at a third of that size at the page's left edge.
constexpr QRect kGraphBox(3, 53, kGraphPixelsWide / 3, kGraphPixelsHigh / 3);

// The scale is 1 because sheet coordinates are already pixels at 96 dots per inch.
QFont HeadingFont(double points, bool bold) {
    Font font = ReportFont(points);
    font.bold = bold;
    return QtFontOf(font, 1.0);
}

// Our own small picture: an apple with a leaf.
void PaintEmblem(QPainter& p, QRect box) {
    // The save and restore keep the smoothing and transform used by the emblem from the rest of
    // the sheet.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(box.topLeft());
    // The shapes are drawn in a 35 × 35 design space stretched onto the box.
    p.scale(box.width() / 35.0, box.height() / 35.0);
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(200, 30, 40));
    QPainterPath apple;
    apple.moveTo(17.5, 10);
    apple.cubicTo(8, 3, 1, 12, 3, 22);
    apple.cubicTo(5, 31, 12, 35, 17.5, 31);
    apple.cubicTo(23, 35, 30, 31, 32, 22);
    apple.cubicTo(34, 12, 27, 3, 17.5, 10);
    p.drawPath(apple);
    p.setPen(QPen(QColor(90, 60, 20), 2));
    p.drawLine(QPointF(17.5, 10), QPointF(19, 2));
    p.setPen(QPen(QColor(20, 100, 20), 1));
    p.setBrush(QColor(40, 160, 40));
    QPainterPath leaf;
    leaf.moveTo(19.5, 6);
    leaf.quadTo(24, 0, 31, 2);
    leaf.quadTo(27, 8, 19.5, 6);
    p.drawPath(leaf);
    p.restore();
}

void PaintHeading(QPainter& p, const Report& report) {
    int nameX = 0;
    if (!report.largeTitle) {
        PaintEmblem(p, kPictureBox);
        // kPictureBox.right() is 34, so the name starts at x 42 beside the emblem, or at 0 with a
        // large title.
        nameX = kPictureBox.right() + 8;
    }
    p.setPen(Qt::black);
    const QFont titleFont = HeadingFont(report.largeTitle ? 15 : 14, true);
    const QFont dateFont = HeadingFont(10, false);
    const QString title = gui::toQt(report.title);
    const QString date = gui::toQt(report.dateText);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    const int dateWidth = QFontMetrics(dateFont).horizontalAdvance(date);
    // Title, date and rule end at x 718.
    const int right = kSheetWide - 2;

    // The name takes what the title and the date leave on the left.
    const QFont nameFont = HeadingFont(24, false);
    const QFontMetrics nameMetrics(nameFont);
    // For a 200-wide title and an 80-wide date: 718 − 42 − 200 − 12 = 464 units for the name.
    const int nameRoom = right - nameX - std::max(titleWidth, dateWidth) - 12;
    p.setFont(nameFont);
    // A negative room is passed as 0 to elidedText.
    p.drawText(QPoint(nameX, 2 + nameMetrics.ascent()),
               nameMetrics.elidedText(gui::toQt(report.name), Qt::ElideRight, std::max(0, nameRoom)));

    p.setFont(titleFont);
    // The title and date are right-aligned at 718, their tops at y 2 and 24.
    p.drawText(QPoint(right - titleWidth, 2 + QFontMetrics(titleFont).ascent()), title);
    p.setFont(dateFont);
    p.drawText(QPoint(right - dateWidth, 24 + QFontMetrics(dateFont).ascent()), date);

    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, kRuleY, right, kRuleY);
}

void PaintPicture(QPainter& p, const Drawing& drawing, QRect target, QSize pixels, double scale, QRect shown) {
    p.save();
    p.translate(target.topLeft());
    // This maps the picture's pixel size onto the target box, about a third for both pictures.
    p.scale(double(target.width()) / pixels.width(), double(target.height()) / pixels.height());
    p.setClipRect(shown);
    // Replay does not paint a background, so the shown part is made white here and nothing outside
    // the clip is touched.
    p.fillRect(shown, Qt::white);
    Replay(drawing, p, scale);
    p.restore();
}

}  // namespace

int SheetCount(const Report& report) {
    // A graph report always gives one sheet, whatever its pages hold.
    return report.graph ? 1 : int(report.pages.printed().size());
}

void PaintSheet(QPainter& p, const Report& report, int index) {
    PaintHeading(p, report);
    // A graph sheet ignores index.
    if (report.graph) {
        const GraphPicture& graph = *report.graph;
        // Only the graph's own picture is copied, 3.75 times as large, and only what fits.
        const QRect shown = QRect(0, 0, int(graph.width * kGraphScale), int(graph.height * kGraphScale))
                                .intersected(QRect(0, 0, kGraphPixelsWide, kGraphPixelsHigh));
        PaintPicture(p, graph.drawing, kGraphBox, {kGraphPixelsWide, kGraphPixelsHigh}, kGraphScale, shown);
        return;
    }
    const auto pages = report.pages.printed();
    // An index outside the printed pages leaves only the heading.
    if (index < 0 || index >= int(pages.size())) return;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen the frame inks x 2 and 717 and y 52 and 959, just outside the page box.
    p.drawRect(kPageBox.adjusted(-1, -1, 0, 0));
    PaintPicture(p, pages[std::size_t(index)]->drawing(), kPageBox, {kPagePixelsWide, kPagePixelsHigh},
                 kUnitPixels, QRect(0, 0, kPagePixelsWide, kPagePixelsHigh));
}

QImage SheetImage(const Report& report, int index, double zoom) {
    // The size is truncated: at 75% the image is 540 × 720.
    QImage image(int(kSheetWide * zoom), int(kSheetHigh * zoom), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch, as the fonts' pixel sizes assume
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Scaling first lets PaintSheet work in sheet coordinates at any zoom.
    painter.scale(zoom, zoom);
    PaintSheet(painter, report, index);
    return image;
}

QString WriteSheets(const Report& report, QPagedPaintDevice& device) {
    // Letter, 8.5 × 11 inches, less 12.7 mm on every side leaves 7.5 × 10 inches, the same 3:4
    // shape as 720 × 960.
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                             QMarginsF(kSheetMarginMillimetres, kSheetMarginMillimetres, kSheetMarginMillimetres,
                                       kSheetMarginMillimetres),
                             QPageLayout::Millimeter);
    device.setPageLayout(letter);
    QPainter painter;
    // If begin fails, nothing is painted and no page is used.
    if (!painter.begin(&device)) {
        return QStringLiteral("The printer could not be started.");
    }
    // The printable area in the device's pixels, whatever its resolution, holds the sheet.
    painter.setViewport(0, 0, device.width(), device.height());
    // Window and viewport together map the 720 × 960 sheet onto the device's printable pixels.
    painter.setWindow(0, 0, kSheetWide, kSheetHigh);
    const int count = SheetCount(report);
    for (int i = 0; i < count; ++i) {
        // A new page is started before every sheet but the first. If it fails after three sheets,
        // the message says page 3.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return QStringLiteral("The printer stopped after page %1.").arg(i);
        }
        PaintSheet(painter, report, i);
    }
    if (!painter.end()) {
        return QStringLiteral("The printer could not finish the pages.");
    }
    // An empty string means every sheet was written.
    return {};
}

}  // namespace zelko::reports::ui
