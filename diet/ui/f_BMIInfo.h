// "Body Mass Index" (wBMIInfo): what BMI means, and the user's BMI on its scale of ranges.
#pragma once

#include <QDialog>
#include <QString>

#include "diet/ui/scale_view.h"

namespace zelko::diet::ui {

// Top and bottom of the BMI scale (BMI 15 to 40 at 7.75 pixels a unit).
inline constexpr int kBmiScaleTop = 30;
inline constexpr int kBmiScaleBottom = 224;

class TwBMIInfo final : public QDialog {
    Q_OBJECT
  public:
    // bmiText: the BMI as the Diet Plan page shows it ("25", "23.4", "??").
    explicit TwBMIInfo(const QString& bmiText, QWidget* parent = nullptr);
    const ScaleView* scale() const { return m_scale; }

  private:
    ScaleView* m_scale = nullptr;
};

}  // namespace zelko::diet::ui
