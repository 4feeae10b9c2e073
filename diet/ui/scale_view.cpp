// The coloured scale of the information windows.
#include "diet/ui/scale_view.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "gui/text_convert.h"

namespace zelko::diet::ui {
namespace {

// The coloured bar spans x 50 to 170. Tick labels are drawn to its left and the pointer and number
// to its right.
constexpr int kBarLeft = 50;
constexpr int kBarRight = 170;

}  // namespace

ScaleView::ScaleView(std::vector<Band> bands, std::vector<Tick> ticks, ToY toY, int base,
                     diet::ScalePointer pointer, QWidget* parent)
    : QWidget(parent),
      m_bands(std::move(bands)),
      m_ticks(std::move(ticks)),
      m_toY(toY),
      m_base(base),
      m_pointer(std::move(pointer)) {
    setObjectName("scale");
    // Keeps layouts from squeezing the scale below its hint.
    setMinimumSize(sizeHint());
}

void ScaleView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The background is painted first because the widget draws over its whole rectangle on every
    // paint.
    p.fillRect(rect(), palette().window());

    const QFontMetrics metrics(font());
    for (const Band& band : m_bands) {
        // Each band fills the bar between the y values of its two ends. For the BMI scale, 15–18.5
        // runs from y 30 to y 57.125.
        const QRectF area(QPointF(kBarLeft, m_toY(band.from, m_base)),
                          QPointF(kBarRight, m_toY(band.to, m_base)));
        p.fillRect(area, band.color);
        p.setPen(QColor(0x26, 0x32, 0x38));
        p.drawText(area, Qt::AlignCenter, band.name);
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::NoBrush);
    // The outline runs from the first band's start to the last band's end, and is skipped when
    // there are no bands.
    if (!m_bands.empty()) {
        p.drawRect(QRectF(QPointF(kBarLeft, m_toY(m_bands.front().from, m_base)),
                          QPointF(kBarRight, m_toY(m_bands.back().to, m_base))));
    }
    for (const Tick& tick : m_ticks) {
        const double y = m_toY(tick.value, m_base);
        p.drawLine(QPointF(kBarLeft - 5, y), QPointF(kBarLeft, y));
        // Each label is vertically centred on its tick and right-aligned to end 8 pixels left of
        // the bar, past the 5-pixel tick mark.
        p.drawText(QRectF(0, y - metrics.height() / 2.0, kBarLeft - 8, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }

    const QString number = gui::toQt(m_pointer.text);
    // With a pointer, a triangle at pointerY points at the bar's right edge and a line crosses the
    // bar. Without one, only the text is drawn, centred vertically to the right of the bar.
    if (m_pointer.shown) {
        const double y = m_pointer.pointerY;
        QPainterPath arrow;
        arrow.moveTo(kBarRight + 2, y);
        arrow.lineTo(kBarRight + 18, y - 8);
        arrow.lineTo(kBarRight + 18, y + 8);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x21, 0x21, 0x21));
        p.drawPath(arrow);
        p.setPen(QPen(QColor(0x21, 0x21, 0x21), 2));
        p.drawLine(QPointF(kBarLeft, y), QPointF(kBarRight, y));
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        // drawText at a point uses the baseline. Adding the ascent turns textY, the top of the
        // text, into that baseline.
        p.drawText(QPointF(kBarRight + 22, m_pointer.textY + QFontMetrics(bold).ascent()), number);
    } else {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(0x21, 0x21, 0x21));
        p.drawText(QRectF(kBarRight + 10, 0, width() - kBarRight - 10, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, number);
    }
}

const QColor kScaleBlue(0x90, 0xca, 0xf9);
const QColor kScaleGreen(0xa5, 0xd6, 0xa7);
const QColor kScaleLightGreen(0xc5, 0xe1, 0xa5);
const QColor kScaleYellow(0xff, 0xe0, 0x82);
const QColor kScaleRed(0xef, 0x9a, 0x9a);

// Rich text, so the <b> tags in the info texts render.
QLabel* InfoText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}

// A lone OK button that accepts the dialog.
QDialogButtonBox* InfoOkButton(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

}  // namespace zelko::diet::ui
