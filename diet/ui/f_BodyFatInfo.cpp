// The body-fat information window.
#include "diet/ui/f_BodyFatInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zelko::diet::ui {
namespace {

// Y pixel of the first tick. BodyFatY places the bands below it.
constexpr int kBodyFatTop = 45;
// Spreads 28 percentage points over 170 pixels, starting at kBodyFatTop for the value base. For a
// woman (base 10), 25 % gives 45 + 15 × 170 / 28 ≈ 136.1. The bottom, base + 28, always lands at
// 215.
double BodyFatY(double percent, int base) {
    return kBodyFatTop + (percent - base) * 170.0 / 28.0;
}

}  // namespace

TwBodyFatInfo::TwBodyFatInfo(diet::Sex sex, int percent, QWidget* parent) : QDialog(parent) {
    setObjectName("wBodyFatInfo");
    setWindowTitle("Body Fat Percent");
    const bool male = sex == diet::Sex::Male;
    // The scale runs from base to base + 28: 2–30 % for men and 10–38 % for women. This matches
    // the 28 in BodyFatY.
    const int base = male ? 2 : 10;
    // Upper limits of Underweight, Athletic, Fit and Acceptable, as the range texts use them.
    const double l1 = male ? 6 : 14, l2 = male ? 14 : 21, l3 = male ? 18 : 25, l4 = male ? 26 : 32;
    const double top = base, bottom = base + 28;
    std::vector<ScaleView::Tick> ticks;
    // One tick goes at each band boundary, labelled like "6 %". QString::number prints whole
    // doubles without a decimal point.
    for (double v : {top, l1, l2, l3, l4, bottom}) ticks.push_back({v, QString::number(v) + " %"});
    // Five bands with no gaps from top to bottom. The pointer is built from the same sex and
    // percent; the header gives 0 as "no estimate".
    m_scale = new ScaleView({{top, l1, "Underweight", kScaleBlue},
                             {l1, l2, "Athletic", kScaleGreen},
                             {l2, l3, "Fit", kScaleLightGreen},
                             {l3, l4, "Acceptable", kScaleYellow},
                             {l4, bottom, "Obese", kScaleRed}},
                            std::move(ticks), &BodyFatY, base, diet::BodyFatScalePointer(sex, percent), this);

    auto* layout = new QVBoxLayout(this);
    // %1 becomes "men" or "women", matching the ranges chosen above.
    layout->addWidget(InfoText(
        QString("<b>Body fat</b> is the share of your weight that is fat. Zelko! estimates it from your "
                "waist measurement and your weight. The scale shows the ranges for %1.")
            .arg(male ? "men" : "women"),
        this));
    layout->addWidget(m_scale, 0, Qt::AlignHCenter);
    layout->addWidget(
        InfoText("Women naturally carry more body fat than men, so their ranges are higher. The estimate is "
                 "rough: measure your waist at the belly button, relaxed, for the best result.",
                 this));
    layout->addWidget(InfoOkButton(this));
    setFixedWidth(400);
}

}  // namespace zelko::diet::ui
