#pragma once

// Helpers that look at a window the way a child does: what is drawn where.

#include "toolkit/qt/form.h"
#include "toolkit/qt/twips_qt.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

namespace testing {

// What the window shows, controls and drawing together, at device resolution.
class Snapshot {
public:
    explicit Snapshot(QWidget* window)
        : m_image(window->grab().toImage()) {}

    // The colour at (x, y) twips of the client area.
    QColor at(int x, int y) const { return m_image.pixelColor(devicePoint(x, y)); }

    const QImage& image() const { return m_image; }

private:
    QPoint devicePoint(int x, int y) const {
        return toolkit::qt::twipsToPixels(x, y) * m_image.devicePixelRatio();
    }

    QImage m_image;
};

// Runs the deletions that closing windows scheduled.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The window of a toolkit window, as the child sees it.
inline toolkit::qt::Form* form(toolkit::Window& window) {
    return toolkit::qt::form(window);
}
template <class Owner> toolkit::qt::Form* form(Owner* owner) {
    return toolkit::qt::form(owner->window());
}

// Closes every window a test left open, and lets their owners let them go.
inline void closeAllWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    flushDeletes();
}

// The names of the windows on screen, sorted.
inline QStringList visibleWindowNames() {
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            names << widget->objectName();
    }
    names.sort();
    return names;
}

// Rows of a challenge screen, in twips.
inline int rowTop(int row) {
    return 1200 + 500 * (row - 1);
}

// Any red within a device pixel of (x, y) twips: a one-pixel line may fall
// either side of a rounded point.
inline bool redNear(const Snapshot& shot, int x, int y) {
    const QColor red(255, 0, 0);
    const QImage& image = shot.image();
    const QPoint centre = toolkit::qt::twipsToPixels(x, y) * image.devicePixelRatio();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(centre + QPoint(dx, dy)) == red)
                return true;
    return false;
}

inline bool hasCircle(const Snapshot& shot, int row) {
    const int cy = rowTop(row) + 130;
    return redNear(shot, 3020, cy) && redNear(shot, 3380, cy) && redNear(shot, 3200, cy - 180) &&
           shot.at(3200, cy) != QColor(255, 0, 0);
}

inline bool hasCross(const Snapshot& shot, int row) {
    const int top = rowTop(row);
    return redNear(shot, 3000, top) && redNear(shot, 3300, top) && redNear(shot, 3150, top + 125) &&
           redNear(shot, 3000, top + 250);
}

} // namespace testing
