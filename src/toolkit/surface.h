#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

class QPainter;
class QWidget;

namespace toolkit {

// Immediate drawing on a window's client area, in twips. The drawing is kept in
// a backing image at the device pixel ratio, so it survives repaints and is
// crisp on HiDPI screens; the window paints it under its controls. Only the
// pixels the calls touch are repainted, at most once a display frame.
class Surface {
public:
    Surface(QWidget* owner, QSize logicalSize, QColor background);

    // Filled box from corner to corner, both included, edge and inside in one colour.
    void box(int x1, int y1, int x2, int y2, QColor colour);
    // One device pixel wide.
    void line(int x1, int y1, int x2, int y2, QColor colour);
    void circle(int centreX, int centreY, int radius, QColor colour);
    // Sets one pixel in the foreground colour and places the next text there.
    void point(int x, int y);
    // Prints from the current place in the foreground colour, no background,
    // then moves to the start of the next line.
    void print(const QString& text);

    void setPrintFontSize(double points);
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

} // namespace toolkit
