// Replaying a drawing list with QPainter: on any paint device, or onto a new image.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>

#include "reports/drawing.h"

class QPainter;

namespace zelko::reports::ui {

// The Qt font of a drawing's font at a scale: its size in points at 96 dots per inch becomes
// a pixel size, so a picture looks the same on every screen. "MS Sans Serif" is the windows'
// own sans serif font; "Arial" falls back to a metric-compatible sans serif when missing.
QFont QtFontOf(const Font& font, double scale);

// Draws every item of the list at the scale, in order, without smoothing shapes, so every
// coordinate lands on a whole pixel (round(coordinate × scale)). Text is smoothed.
void Replay(const Drawing& drawing, QPainter& painter, double scale);

// A new image of the given size filled with the drawing's background, the list replayed on it.
QImage Render(const Drawing& drawing, QSize size, double scale);

}  // namespace zelko::reports::ui
