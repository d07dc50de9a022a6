#pragma once

#include "window.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

class QPainter;
class QWidget;

namespace toolkit::qt {

// Immediate drawing on a window's client area, in twips. The drawing is kept in
// a backing image at the device pixel ratio, so it survives repaints and is
// crisp on HiDPI screens; the window paints it under its controls. Only the
// pixels the calls touch are repainted, at most once a display frame.
class Surface : public toolkit::Surface {
public:
    Surface(QWidget* owner, QSize logicalSize, QColor background);

    void box(int x1, int y1, int x2, int y2, Colour colour) override;
    // One device pixel wide, at any ratio.
    void line(int x1, int y1, int x2, int y2, Colour colour) override;
    void circle(int centreX, int centreY, int radius, Colour colour) override;
    void point(int x, int y) override;
    void print(const Text& text) override;
    void setPrintFontSize(double points) override;

    const QFont& printFont() const { return m_printFont; }
    void setPrintFont(const QFont& font) { m_printFont = font; }
    QColor foreground() const { return m_foreground; }

    // Called from the owner's paintEvent.
    void paint(QPainter& painter, const QRect& exposed);

    // The drawing alone, at device resolution.
    const QImage& image() const { return m_image; }

private:
    void beginPainting(QPainter& painter);
    void damage(const QRect& logical);
    void repaintDamage();

    QWidget* m_owner;
    QImage m_image;
    QFont m_printFont;
    QColor m_foreground = Qt::black;
    QPoint m_current; // logical pixels
    QRect m_damage;   // drawn on since the last repaint, logical pixels
    QTimer m_repaint;
    QElapsedTimer m_sinceRepaint;
};

} // namespace toolkit::qt
