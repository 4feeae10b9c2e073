// The BMI and body-fat information windows.
#include "app/info_windows.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "app/text_convert.h"

namespace zelko::app {
namespace {

// Horizontal extent of every bar in pixels: bands, outline and pointer line run from x 50 to x
// 170, tick labels sit in the 42 pixels left of it, and the pointer and number sit right of it.
constexpr int kBarLeft = 50;
constexpr int kBarRight = 170;
// Y of the body-fat scale's first value; its 28 percentage points take 170 pixels from here, so
// the bottom edge lands at 215.
constexpr int kBodyFatTop = 45;

const QColor kBlue(0x90, 0xca, 0xf9);
const QColor kGreen(0xa5, 0xd6, 0xa7);
const QColor kLightGreen(0xc5, 0xe1, 0xa5);
const QColor kYellow(0xff, 0xe0, 0x82);
const QColor kRed(0xef, 0x9a, 0x9a);

// Ignores base: BMI 15 maps to kBmiScaleTop and each unit adds 7.75 pixels, so BMI 25 gives 30 +
// 10 × 7.75 = 107.5 and BMI 40 gives 223.75, just above kBmiScaleBottom.
double BmiY(double bmi, int /*base*/) { return kBmiScaleTop + (bmi - 15.0) * 7.75; }
// Maps a percentage relative to base, with 28 points spread over 170 pixels; for men (base 2) 14 %
// gives 45 + 12 × 170 / 28 ≈ 117.9.
double BodyFatY(double percent, int base) { return kBodyFatTop + (percent - base) * 170.0 / 28.0; }

// The label is parented to the dialog and shows the rich-text markup in the texts, such as the
// bold headings.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}

// The Ok button's accepted signal closes the dialog through accept.
QDialogButtonBox* OkButton(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

}  // namespace

// The band and tick values are turned into pixels only at paint time through toY and base; the
// pointer already carries its pixel positions.
ScaleView::ScaleView(std::vector<Band> bands, std::vector<Tick> ticks, ToY toY, int base, diet::ScalePointer pointer,
                     QWidget* parent)
    : QWidget(parent), m_bands(std::move(bands)), m_ticks(std::move(ticks)), m_toY(toY), m_base(base),
      m_pointer(std::move(pointer)) {
    setObjectName("scale");
    // The widget is never drawn smaller than its 300 × 250 size hint, so the fixed pixel constants
    // always fit.
    setMinimumSize(sizeHint());
}

void ScaleView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());

    const QFontMetrics metrics(font());
    // Each band is filled between the y of its from and to values, and its name is centred inside
    // it.
    for (const Band& band : m_bands) {
        const QRectF area(QPointF(kBarLeft, m_toY(band.from, m_base)), QPointF(kBarRight, m_toY(band.to, m_base)));
        p.fillRect(area, band.color);
        p.setPen(QColor(0x26, 0x32, 0x38));
        p.drawText(area, Qt::AlignCenter, band.name);
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::NoBrush);
    // One outline from the first band's top to the last band's bottom; this assumes the bands are
    // listed top to bottom and touch.
    if (!m_bands.empty()) {
        p.drawRect(QRectF(QPointF(kBarLeft, m_toY(m_bands.front().from, m_base)),
                          QPointF(kBarRight, m_toY(m_bands.back().to, m_base))));
    }
    // Each tick is a 5-pixel mark left of the bar, with its text right-aligned in the strip up to
    // 8 pixels before the bar.
    for (const Tick& tick : m_ticks) {
        const double y = m_toY(tick.value, m_base);
        p.drawLine(QPointF(kBarLeft - 5, y), QPointF(kBarLeft, y));
        p.drawText(QRectF(0, y - metrics.height() / 2.0, kBarLeft - 8, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }

    const QString number = toQt(m_pointer.text);
    // A shown pointer is a left-pointing triangle at the bar's right edge plus a 2-pixel line
    // across the bar, with the number in bold beside it.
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
        // Adding the ascent makes textY the top of the number rather than its baseline.
        p.drawText(QPointF(kBarRight + 22, m_pointer.textY + QFontMetrics(bold).ascent()), number);
    } else {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(0x21, 0x21, 0x21));
        p.drawText(QRectF(kBarRight + 10, 0, width() - kBarRight - 10, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   number);
    }
}

TwBMIInfo::TwBMIInfo(const QString& bmiText, QWidget* parent) : QDialog(parent) {
    setObjectName("wBMIInfo");
    setWindowTitle("Body Mass Index");
    // The pointer's position and text come from the page's BMI text together with the scale's top
    // and bottom pixels.
    const diet::ScalePointer pointer = diet::BmiScalePointer(fromQt(bmiText), kBmiScaleTop, kBmiScaleBottom);
    // The BMI bands span 15 to 40, the same range that BmiY maps; the base argument is 0 because
    // BmiY does not use it.
    m_scale = new ScaleView({{15, 18.5, "Underweight", kBlue},
                             {18.5, 25, "Normal", kGreen},
                             {25, 30, "Overweight", kYellow},
                             {30, 40, "Obese", kRed}},
                            {{15, "15"}, {18.5, "18.5"}, {25, "25"}, {30, "30"}, {35, "35"}, {40, "40"}}, &BmiY, 0,
                            pointer, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(
        "<b>Body Mass Index (BMI)</b> compares your weight with your height: your weight in kilograms "
        "divided by the square of your height in metres. For most adults a BMI from 18.5 to 24.9 is a "
        "healthy weight.",
        this));
    layout->addWidget(m_scale, 0, Qt::AlignHCenter);
    layout->addWidget(WrappedLabel(
        "BMI cannot tell muscle from fat: a very muscular person may read high, and it says less for "
        "children, older people and during pregnancy. Your body fat estimate is a useful second view.",
        this));
    layout->addWidget(OkButton(this));
    // Fixed width, so the wrapped labels set the dialog's height.
    setFixedWidth(400);
}

TwBodyFatInfo::TwBodyFatInfo(diet::Sex sex, int percent, QWidget* parent) : QDialog(parent) {
    setObjectName("wBodyFatInfo");
    setWindowTitle("Body Fat Percent");
    const bool male = sex == diet::Sex::Male;
    // The scale starts at 2 % for men and 10 % for women and spans 28 points, so women's scale
    // ends at 38 %.
    const int base = male ? 2 : 10;
    // Upper limits of Underweight, Athletic, Fit and Acceptable, as the range texts use them.
    const double l1 = male ? 6 : 14, l2 = male ? 14 : 21, l3 = male ? 18 : 25, l4 = male ? 26 : 32;
    const double top = base, bottom = base + 28;
    std::vector<ScaleView::Tick> ticks;
    // One tick per band edge: for women they read 10 %, 14 %, 21 %, 25 %, 32 % and 38 %.
    for (double v : {top, l1, l2, l3, l4, bottom}) ticks.push_back({v, QString::number(v) + " %"});
    // Five bands over the same limits as the ticks; BodyFatY turns them into pixels using this
    // base.
    m_scale = new ScaleView({{top, l1, "Underweight", kBlue},
                             {l1, l2, "Athletic", kGreen},
                             {l2, l3, "Fit", kLightGreen},
                             {l3, l4, "Acceptable", kYellow},
                             {l4, bottom, "Obese", kRed}},
                            std::move(ticks), &BodyFatY, base, diet::BodyFatScalePointer(sex, percent), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(
        QString("<b>Body fat</b> is the share of your weight that is fat. Zelko! estimates it from your "
                "waist measurement and your weight. The scale shows the ranges for %1.")
            .arg(male ? "men" : "women"),
        this));
    layout->addWidget(m_scale, 0, Qt::AlignHCenter);
    layout->addWidget(WrappedLabel(
        "Women naturally carry more body fat than men, so their ranges are higher. The estimate is "
        "rough: measure your waist at the belly button, relaxed, for the best result.",
        this));
    layout->addWidget(OkButton(this));
    setFixedWidth(400);
}

}  // namespace zelko::app
