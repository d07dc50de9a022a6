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

} // namespace testing
