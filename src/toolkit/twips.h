#pragma once

#include <QPoint>
#include <QRect>

namespace toolkit {

// 1440 twips make an inch.
inline constexpr int kTwipsPerInch = 1440;

// A rectangle as the window designs give it: left, top, width, height in twips.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The one conversion from twips to device-independent pixels, at the primary
// screen's logical DPI (15 twips a pixel at 96 DPI). Every position, size and
// drawing coordinate goes through it, so a control and a drawing at the same
// twips land on the same pixel.
int twipsToPixels(int twips);

QPoint twipsToPixels(int x, int y);

// Edges are converted one by one (not the width), so neighbouring rectangles
// that share an edge in twips share it in pixels too.
QRect twipsToPixels(const TwipRect& rect);

// The logical DPI the conversion uses.
qreal logicalDpi();

// Pins the DPI used by the conversion; 0 goes back to the screen's. For tools
// that must lay out identically wherever they run.
void setLogicalDpiOverride(qreal dpi);

} // namespace toolkit
