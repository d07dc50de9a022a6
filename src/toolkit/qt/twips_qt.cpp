/*
 * Converts twips to pixels at the DPI logicalDpi() gives on each call, so changing the override
 * leaves pixels already computed as they were.
 */
#include "twips_qt.h"

#include <QGuiApplication>
#include <QScreen>

namespace toolkit::qt {

namespace {
qreal dpiOverride = 0;
} // namespace

qreal logicalDpi() {
    // Zero or a negative override counts as unset.
    if (dpiOverride > 0)
        return dpiOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 DPI makes 1440 / 96 = 15 twips one pixel.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

void setLogicalDpiOverride(qreal dpi) {
    dpiOverride = dpi;
}

int twipsToPixels(int twips) {
    return toolkit::twipsToPixels(twips, logicalDpi());
}

QPoint twipsToPixels(int x, int y) {
    return {twipsToPixels(x), twipsToPixels(y)};
}

QRect twipsToPixels(const TwipRect& rect) {
    const PixelRect pixels = toolkit::twipsToPixels(rect, logicalDpi());
    return {pixels.left, pixels.top, pixels.width, pixels.height};
}

} // namespace toolkit::qt
