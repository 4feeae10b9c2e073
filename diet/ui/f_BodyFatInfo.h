// "Body Fat Percent" (wBodyFatInfo): what the estimate means, and the user's value on the scale
// of the user's sex.
#pragma once

#include <QDialog>

#include "diet/profile_choices.h"
#include "diet/ui/scale_view.h"

namespace zelko::diet::ui {

class TwBodyFatInfo final : public QDialog {
    Q_OBJECT
  public:
    // percent: the estimate the Diet Plan page shows, 0 when there is none.
    TwBodyFatInfo(diet::Sex sex, int percent, QWidget* parent = nullptr);
    const ScaleView* scale() const { return m_scale; }

  private:
    ScaleView* m_scale = nullptr;
};

}  // namespace zelko::diet::ui
