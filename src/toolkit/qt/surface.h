#pragma once

#include "core/drawing.h"
#include "window.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QTimer>

class QPainter;
class QWidget;

namespace toolkit::qt {

// Immediate drawing on a window's client area, in twips. The drawing is kept
// as the list of what was drawn and replayed into each repaint, at the
// device pixel ratio of the moment, so it survives repaints, is crisp on HiDPI
// screens and costs no image; the window paints it under its controls. Only
// the pixels the calls touch are repainted, at most once a display frame.
class Surface : private DrawingTarget, public Drawing {
public:
    Surface(QWidget* owner, QColor background, const QFont& printFont);

    QFont printFont() const;
    QColor foreground() const { return Qt::black; }

    // Called from the owner's paintEvent: the background, then the drawing.
    void paint(QPainter& painter, const QRect& exposed);

    // The drawing alone, at device resolution: made when asked for.
    QImage image();

private:
    int pixels(int twips) const override;
    double deviceRatio() const override { return m_ratio; }
    void fill(std::span<const PixelBox> boxes, Colour colour) override;
    PrintedLine layOut(int x, int y, const Text& text, double points) override;
    void printAt(int x, int y, const Text& text, double points, Colour colour) override;
    void changed(const PixelBox& bounds) override;

    QFont printFontAt(double points) const;
    void paintInto(QPainter& painter, const QRect& area, qreal ratio);
    void repaintDamage();

    QWidget* m_owner;
    QColor m_background;
    QFont m_printFont;
    QPainter* m_painter = nullptr; // while replaying
    qreal m_ratio = 1;
    QRect m_damage; // drawn on since the last repaint, logical pixels
    QTimer m_repaint;
    QElapsedTimer m_sinceRepaint;
};

} // namespace toolkit::qt
