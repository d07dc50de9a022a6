#pragma once

#include "twips.h"

#include <QPoint>
#include <QRect>

namespace toolkit::qt {

// Twips to device-independent pixels at the primary screen's logical DPI: the
// one place the desktop converts, so controls and drawings agree.
int twipsToPixels(int twips);
QPoint twipsToPixels(int x, int y);
QRect twipsToPixels(const TwipRect& rect);

// The logical DPI the conversion uses.
qreal logicalDpi();

// Pins the DPI used by the conversion; 0 goes back to the screen's. For tools
// that must lay out identically wherever they run.
void setLogicalDpiOverride(qreal dpi);

} // namespace toolkit::qt
