#pragma once

#include "twips.h"

namespace toolkit::web {

// The page lays the designs out at 96 DPI, 15 twips a CSS pixel, whatever the
// screen: the browser maps CSS pixels to the device. The one place the
// browser build converts, so controls and drawings agree.
inline constexpr double kDotsPerInch = 96;

inline int pixels(int twips) {
    return toolkit::twipsToPixels(twips, kDotsPerInch);
}

inline PixelRect pixels(const TwipRect& rect) {
    return toolkit::twipsToPixels(rect, kDotsPerInch);
}

} // namespace toolkit::web
