#include "reports/ui/report_text_measure.h"

#include <QFontMetrics>

#include "gui/text_convert.h"
#include "reports/report_pages.h"
#include "reports/ui/drawing_painter.h"

namespace zelko::reports::ui {

int QtTextMeasure::width(std::string_view text, double size) const {
    // Measured on the page picture, where the text is drawn, then rounded up to whole units so a
    // line that is said to fit never runs past its limit.
    const QFontMetrics metrics(QtFontOf(ReportFont(size), kUnitPixels));
    const int pixels = metrics.horizontalAdvance(gui::toQt(text));
    return (pixels + kUnitPixels - 1) / kUnitPixels;
}

}  // namespace zelko::reports::ui
