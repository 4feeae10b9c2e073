// Drawing the summary picture and the Cal-Meter, and the summary box's menu.
#include "diary/ui/f_summary.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>
#include <array>

#include "gui/text_convert.h"
#include "profile/user_rec.h"

namespace zelko::diary::ui {
namespace {

constexpr int kGaugeCell = 82;       // each gauge's share of the width
constexpr int kGaugeLeftText = 29;   // target text and ticks left of the frame
constexpr int kGaugeFrameX = 31;     // the frame within its cell
constexpr int kBarCaptionWidth = 30;
// The tops of the three bar frames. barFrame indexes this array, so bar indexes must stay within
// 0-2, and paintEvent draws no more than three bars.
constexpr std::array<int, 3> kBarY = {22, 48, 74};
constexpr int kTodayTop = 10;

const QColor kFrame(0, 0, 0);
const QColor kEmpty(255, 255, 255);
const QColor kText(0, 0, 0);

QFont SmallFont() {
    QFont font;
    font.setPixelSize(9);
    return font;
}

// The left edge of the bars: after the gauges.
int BarsLeft(const SummaryPicture& p) {
    // 4 is the left margin of the first gauge cell and 6 a gap after the last one. For example,
    // with two gauges the bars' caption column starts at 4 + 2 × 82 + 6 = 174. The bars therefore
    // move whenever the number of gauges in the picture changes.
    return 4 + int(p.gauges.size()) * kGaugeCell + 6;
}

// An arrow of 5 pixels whose tip is at tip, pointing left or right.
void DrawArrow(QPainter& painter, QPoint tip, bool pointsLeft, const QColor& colour) {
    // dx puts the two back corners 5 pixels behind the tip, so a left-pointing arrow has its tip
    // as its leftmost point and a back edge from tip.y - 3 to tip.y + 3.
    const int dx = pointsLeft ? 5 : -5;
    const QPolygon arrow({tip, QPoint(tip.x() + dx, tip.y() - 3), QPoint(tip.x() + dx, tip.y() + 3)});
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(arrow);
}

void DrawFrame(QPainter& painter, const QRect& inside) {
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect of a W-wide rect covers W + 1 columns. Widening the rect by
    // one on the top and left puts the border just outside the inside rect on all four sides, so
    // the fills and the frame never overlap.
    painter.drawRect(inside.adjusted(-1, -1, 0, 0));
}

}  // namespace

QColor SummaryPictureView::FillColourOf(FillColour colour) {
    switch (colour) {
        case FillColour::Green: return {0, 128, 0};
        case FillColour::Red: return {255, 0, 0};
        case FillColour::Grey: return {128, 128, 128};
    }
    // Reached only for a value outside the three enumerators, which is drawn grey like Grey.
    return {128, 128, 128};
}

SummaryPictureView::SummaryPictureView(QWidget* parent) : QWidget(parent) {
    setObjectName("imgSummary");
    setFixedSize(kWidth, kHeight);
    // The window colour is painted before paintEvent, so anything paintEvent leaves undrawn shows
    // it.
    setAutoFillBackground(true);  // the window colour
}

void SummaryPictureView::setPicture(SummaryPicture picture) {
    m_picture = std::move(picture);
    // Only schedules a repaint; the drawing happens in paintEvent from m_picture.
    update();
}

QRect SummaryPictureView::gaugeFrame(int index) const {
    // The cell's left edge (4 + index × 82) plus 31. For example, gauge 1's frame starts at 4 + 82
    // + 31 = 117.
    return {4 + index * kGaugeCell + kGaugeFrameX, kGaugeTop, kGaugeWidth, kGaugeHeight};
}

QRect SummaryPictureView::barFrame(int index) const {
    // A bar starts after the 30-pixel caption column and a 4-pixel gap. For example, with one
    // gauge BarsLeft is 92, so the bar starts at 92 + 30 + 4 = 126.
    return {BarsLeft(m_picture) + kBarCaptionWidth + 4, kBarY[std::size_t(index)], kBarWidth, kBarHeight};
}

QRect SummaryPictureView::todayPanel() const {
    // All bars share their left edge and width, so bar 0's right edge serves for every row; the
    // panel starts 16 pixels past it.
    return {barFrame(0).right() + 16, kTodayTop, kTodayWidth, kTodayHeight};
}

void SummaryPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(SmallFont());
    const SummaryPicture& p = m_picture;

    for (int i = 0; i < int(p.gauges.size()); ++i) {
        const Gauge& g = p.gauges[std::size_t(i)];
        const QRect frame = gaugeFrame(i);
        // Recovers the cell's left edge, where the left text and the caption start.
        const int cellLeft = frame.left() - kGaugeFrameX;
        painter.fillRect(frame, kEmpty);
        // fill counts pixels up from the frame's last row. A fill of 0 gives an empty rect and
        // puts the pointer one pixel below the frame's inside.
        const int fillTop = frame.bottom() + 1 - g.fill;
        painter.fillRect(QRect(frame.left(), fillTop, frame.width(), g.fill), FillColourOf(g.colour));
        DrawFrame(painter, frame);

        painter.setPen(kText);
        // Draws a 4-pixel tick ending just left of the frame at y, and the text right-aligned in a
        // 26-pixel box centred on y. The box ends 5 pixels before the frame.
        const auto leftText = [&](int y, const std::string& text) {
            painter.drawLine(frame.left() - 4, y, frame.left() - 1, y);
            painter.drawText(QRect(cellLeft, y - 6, kGaugeLeftText - 3, 12), Qt::AlignRight | Qt::AlignVCenter,
                             gui::toQt(text));
        };
        // The exercise gauge has a fixed 0, 200, 400 scale at its bottom, middle and top. Every
        // other gauge shows only its target text, placed kGaugeTargetAt pixels up.
        if (g.kind == GaugeKind::Exercise) {
            leftText(frame.top(), "400");
            leftText(frame.top() + kGaugeHeight / 2, "200");
            leftText(frame.bottom(), "0");
        } else {
            // Measured like the fill, so a fill equal to kGaugeTargetAt reaches exactly the target
            // tick.
            leftText(frame.bottom() + 1 - kGaugeTargetAt, g.targetText);
        }
        painter.drawText(QRect(cellLeft, frame.bottom() + 3, kGaugeCell, 12), Qt::AlignHCenter | Qt::AlignTop,
                         gui::toQt(g.caption));

        // The pointer: an arrow and the value at the fill's height, right of the frame.
        const QPoint tip(frame.right() + 2, fillTop);
        // The tip sits 2 pixels right of the frame's inside, one pixel past its right border, at
        // the fill's top.
        DrawArrow(painter, tip, true, kText);
        painter.setPen(kText);
        // The value starts past the 5-pixel arrow. Its width is what is left of the cell: 82 - 31
        // - 18 - 9 = 24 pixels.
        painter.drawText(QRect(tip.x() + 7, fillTop - 6, kGaugeCell - kGaugeFrameX - kGaugeWidth - 9, 12),
                         Qt::AlignLeft | Qt::AlignVCenter, gui::toQt(g.pointer));
    }

    // Both bounds apply because bars beyond the third have no y in kBarY.
    for (int i = 0; i < int(p.bars.size()) && i < int(kBarY.size()); ++i) {
        const Bar& b = p.bars[std::size_t(i)];
        const QRect frame = barFrame(i);
        painter.fillRect(frame, kEmpty);
        // A bar fills from its left edge, b.fill pixels wide.
        painter.fillRect(QRect(frame.left(), frame.top(), b.fill, frame.height()), FillColourOf(b.colour));
        DrawFrame(painter, frame);
        painter.setPen(kText);
        // The caption is right-aligned in the caption column. Its 14-pixel box starts 4 above the
        // bar, so for a 6-pixel bar both are centred on top + 3.
        painter.drawText(QRect(BarsLeft(p), frame.top() - 4, kBarCaptionWidth, 14), Qt::AlignRight | Qt::AlignVCenter,
                         gui::toQt(b.caption));
        // The target text sits in an 11-pixel band whose bottom edge meets the bar's top border.
        painter.drawText(QRect(frame.left(), frame.top() - 13, frame.width(), 11), Qt::AlignHCenter | Qt::AlignBottom,
                         gui::toQt(b.targetText));
    }

    if (p.todayColumn) {
        const QRect panel = todayPanel();
        painter.setPen(kFrame);
        painter.setBrush(kEmpty);
        // Shrinking the rect by one keeps the outline inside the 40 × 77 panel.
        painter.drawRect(panel.adjusted(0, 0, -1, -1));
        painter.drawText(QRect(panel.left(), panel.top() + 1, panel.width(), 12), Qt::AlignHCenter, "Today");
        for (int i = 0; i < int(p.bars.size()) && i < int(kBarY.size()); ++i) {
            // Each drawn bar gets an arrow at its vertical centre, with that bar's today value
            // beside it.
            const int y = barFrame(i).center().y();
            DrawArrow(painter, QPoint(panel.left() + 2, y), true, kText);
            painter.setPen(kText);
            painter.drawText(QRect(panel.left() + 9, y - 6, panel.width() - 10, 12), Qt::AlignLeft | Qt::AlignVCenter,
                             gui::toQt(p.bars[std::size_t(i)].today));
        }
    }

    // The net-carbs line runs along the bottom edge under the bars, and only when its text is not
    // empty.
    if (!p.netCarbs.empty()) {
        painter.setPen(kText);
        painter.drawText(QRect(BarsLeft(p), kHeight - 14, kWidth - BarsLeft(p), 12), Qt::AlignLeft | Qt::AlignVCenter,
                         gui::toQt(p.netCarbs));
    }
}

CalMeterView::CalMeterView(QWidget* parent) : QWidget(parent) {
    setObjectName("imgCalMeter");
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
}

void CalMeterView::setMeter(const CalMeter& meter) {
    m_meter = meter;
    update();
}

void CalMeterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(SmallFont());
    painter.setPen(kText);
    painter.drawText(QRect(0, 0, kWidth, 12), Qt::AlignHCenter, "Cal-Meter");
    painter.drawText(QRect(kScaleX - 20, 13, 40, 11), Qt::AlignHCenter, "gain");
    painter.drawText(QRect(kScaleX - 20, 93, 40, 11), Qt::AlignHCenter, "lose");

    // The scale: one tick a pound, +2 at the top (26) to -2 at the bottom (90).
    painter.drawLine(kScaleX, 26, kScaleX, 90);
    // Magnitudes only: the ticks fall at y = 26, 42, 58, 74 and 90. The two above 0 are gains and
    // the two below are losses, as "gain" and "lose" mark.
    static constexpr std::array<const char*, 5> kTicks = {"2", "1", "0", "1", "2"};
    for (int i = 0; i < 5; ++i) {
        const int y = 26 + i * 16;
        painter.drawLine(kScaleX, y, kScaleX + 5, y);
        painter.drawText(QRect(kScaleX + 8, y - 6, 12, 12), Qt::AlignLeft | Qt::AlignVCenter, kTicks[std::size_t(i)]);
    }

    // The second shape: the pounds a week, above the needle.
    const QRect shape(2, m_meter.shapeTop, 26, 10);
    painter.setPen(kFrame);
    // The shape's top comes from the meter, and its number is shown with one decimal, such as 1.4.
    painter.setBrush(ShapeColour());
    painter.drawRect(shape.adjusted(0, 0, -1, -1));
    painter.drawText(shape, Qt::AlignCenter, QString::number(m_meter.poundsPerWeek, 'f', 1));

    // The needle: a wedge 7 pixels high from its top, its tip on the scale.
    const int top = m_meter.needleTop;
    // The wedge's back edge is at x = 28 and its tip at 39, one pixel short of the scale line at
    // 40.
    const QPolygon needle({QPoint(kScaleX - 12, top), QPoint(kScaleX - 1, top + 3), QPoint(kScaleX - 12, top + 6)});
    painter.setPen(NeedleColour());
    painter.setBrush(NeedleColour());
    painter.drawPolygon(needle);
}

SummaryBox::SummaryBox(profile::TUserRec* rec, QWidget* parent)
    : QGroupBox("Daily Summary ", parent), m_user(rec), m_view(new SummaryPictureView(this)), m_menu(new QMenu(this)) {
    setObjectName("gbSummary");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_view);
    // Each entry pairs a menu caption with the value written to the profile's summarytype.
    static constexpr std::array<std::pair<const char*, const char*>, 6> kTypes = {{
        {"Basic", "basic"},
        {"Calorie Counter", "calorie counter"},
        {"Healthy Heart", "healthy heart"},
        {"Points", "points"},
        {"Zone", "zone"},
        {"Gram Counter", "gram counter"},
    }};
    for (const auto& [caption, type] : kTypes) {
        // A copy is taken because the lambda is called long after the loop has ended.
        const std::string chosen = type;
        // Each action goes through chooseSummaryType, the same path as a direct call.
        connect(m_menu->addAction(caption), &QAction::triggered, this, [this, chosen] { chooseSummaryType(chosen); });
    }
    m_menu->addSeparator();
    QAction* more = m_menu->addAction("More Info...");
    // While disabled, the action cannot be triggered from the menu, so moreInfoRequested stays
    // silent.
    more->setEnabled(false);
    connect(more, &QAction::triggered, this, &SummaryBox::moreInfoRequested);
}

void SummaryBox::chooseSummaryType(const std::string& type) {
    // A box without a profile record ignores the choice and emits nothing.
    if (m_user == nullptr) return;
    m_user->summarytype = type;
    emit summaryTypeChanged();
}

void SummaryBox::mousePressEvent(QMouseEvent* event) {
    // Any button press opens the menu at the cursor without blocking. The picture view ignores
    // presses by default, so clicks on it arrive here too.
    m_menu->popup(event->globalPosition().toPoint());
    event->accept();
}

}  // namespace zelko::diary::ui
