// The BMI information window.
#include "diet/ui/f_BMIInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/text_convert.h"

namespace zelko::diet::ui {
namespace {

// Maps a BMI value to a y pixel on the scale: BMI 15 sits at kBmiScaleTop (30) and each BMI unit
// adds 7.75 pixels. BMI 25 gives 30 + 10 × 7.75 = 107.5, and BMI 40 gives 223.75, just inside
// kBmiScaleBottom (224). The base argument is ignored.
double BmiY(double bmi, int /*base*/) {
    return kBmiScaleTop + (bmi - 15.0) * 7.75;
}

}  // namespace

TwBMIInfo::TwBMIInfo(const QString& bmiText, QWidget* parent) : QDialog(parent) {
    setObjectName("wBMIInfo");
    setWindowTitle("Body Mass Index");
    // The pointer's position and label come from the text exactly as the plan page shows it, with
    // the same top and bottom pixels that bound the scale.
    const diet::ScalePointer pointer =
        diet::BmiScalePointer(gui::fromQt(bmiText), kBmiScaleTop, kBmiScaleBottom);
    // Four bands run without gaps from 15 to 40, with a tick at each boundary plus 35. The base of
    // 0 is passed only because ScaleView takes one; BmiY does not read it.
    m_scale = new ScaleView({{15, 18.5, "Underweight", kScaleBlue},
                             {18.5, 25, "Normal", kScaleGreen},
                             {25, 30, "Overweight", kScaleYellow},
                             {30, 40, "Obese", kScaleRed}},
                            {{15, "15"}, {18.5, "18.5"}, {25, "25"}, {30, "30"}, {35, "35"}, {40, "40"}},
                            &BmiY, 0, pointer, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(InfoText(
        "<b>Body Mass Index (BMI)</b> compares your weight with your height: your weight in kilograms "
        "divided by the square of your height in metres. For most adults a BMI from 18.5 to 24.9 is a "
        "healthy weight.",
        this));
    layout->addWidget(m_scale, 0, Qt::AlignHCenter);
    layout->addWidget(InfoText(
        "BMI cannot tell muscle from fat: a very muscular person may read high, and it says less for "
        "children, older people and during pregnancy. Your body fat estimate is a useful second view.",
        this));
    layout->addWidget(InfoOkButton(this));
    setFixedWidth(400);
}

}  // namespace zelko::diet::ui
