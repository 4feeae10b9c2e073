// A report's printed sheets: each page picture on a US Letter page under the heading (a small
// picture, the person's name, the title and the date text, a rule), framed. The same painting
// goes to a printer, a PDF and the preview's images, so what is previewed is what prints.
//
// A sheet is painted in the printable area's own coordinates: 720 × 960 (7.5 × 10 inches at 96
// dots per inch inside margins of half an inch).
#pragma once

#include <QImage>
#include <QString>

#include "reports/report_pages.h"

class QPainter;
class QPagedPaintDevice;

namespace zelko::reports::ui {

inline constexpr int kSheetWide = 720;
inline constexpr int kSheetHigh = 960;
inline constexpr double kSheetMarginMillimetres = 12.7;

// How many sheets the report prints: one per used page picture, or one for the graph picture.
int SheetCount(const Report& report);

// Paints sheet index (from 0) onto a painter whose coordinates are the sheet's.
void PaintSheet(QPainter& painter, const Report& report, int index);

// The sheet as an image zoom times 720 × 960 pixels, for the preview.
QImage SheetImage(const Report& report, int index, double zoom);

// Sets the page (US Letter, portrait, half-inch margins) and paints every sheet onto the
// device, a page each, in order; the texts stay texts. Empty on success, else the reason.
QString WriteSheets(const Report& report, QPagedPaintDevice& device);

}  // namespace zelko::reports::ui
