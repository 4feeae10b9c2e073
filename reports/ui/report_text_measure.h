// The printed reports' text widths from Qt's metrics of the report font (bold Arial), in the
// report's units of three pixels, for breaking comments, descriptions and directions into lines.
#pragma once

#include "reports/wrap_text.h"

namespace zelko::reports::ui {

class QtTextMeasure final : public TextMeasure {
  public:
    int width(std::string_view text, double size) const override;
};

}  // namespace zelko::reports::ui
