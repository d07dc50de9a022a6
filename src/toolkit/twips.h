#pragma once

#include <cmath>

namespace toolkit {

// 1440 twips make an inch.
inline constexpr int kTwipsPerInch = 1440;

// A rectangle as the window designs give it: left, top, width, height in twips.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// The same, in pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// To the nearest whole number, halves away from zero, as std::lround does,
// without the library's function, which the page's wasm would carry: the
// fraction taken off is exact, so nothing is rounded twice. For values well
// inside the range of int.
inline int nearestInt(double value) {
    const double whole = std::trunc(value);
    return static_cast<int>(std::fabs(value - whole) >= 0.5 ? whole + std::copysign(1.0, value) : whole);
}

// The one conversion from twips to pixels at `dotsPerInch` (15 twips a pixel at
// 96), rounded to the nearest pixel. A backend hands in its DPI; every
// position, size and drawing coordinate goes through here, so a control and a
// drawing at the same twips land on the same pixel.
int twipsToPixels(int twips, double dotsPerInch);

// Edges are converted one by one (not the width), so neighbouring rectangles
// that share an edge in twips share it in pixels too.
PixelRect twipsToPixels(const TwipRect& rect, double dotsPerInch);

} // namespace toolkit
