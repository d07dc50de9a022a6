#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace toolkit {

namespace {
qreal dpiOverride = 0;
} // namespace

qreal logicalDpi() {
    if (dpiOverride > 0)
        return dpiOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

void setLogicalDpiOverride(qreal dpi) {
    dpiOverride = dpi;
}

int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips * logicalDpi() / kTwipsPerInch));
}

QPoint twipsToPixels(int x, int y) {
    return {twipsToPixels(x), twipsToPixels(y)};
}

QRect twipsToPixels(const TwipRect& rect) {
    const QPoint topLeft = twipsToPixels(rect.left, rect.top);
    const QPoint end = twipsToPixels(rect.left + rect.width, rect.top + rect.height);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

} // namespace toolkit
