/*
 * Scales lengths and rectangles from twips to pixels through one rounding.
 */
#include "twips.h"

namespace toolkit {

int twipsToPixels(int twips, double dotsPerInch) {
    return nearestInt(twips * dotsPerInch / kTwipsPerInch);
}

PixelRect twipsToPixels(const TwipRect& rect, double dotsPerInch) {
    const int left = twipsToPixels(rect.left, dotsPerInch);
    const int top = twipsToPixels(rect.top, dotsPerInch);
    // At 96 DPI, left 7 and width 16 give edges 0 and 2, so width 2.
    return {left, top, twipsToPixels(rect.right(), dotsPerInch) - left,
            twipsToPixels(rect.bottom(), dotsPerInch) - top};
}

} // namespace toolkit
