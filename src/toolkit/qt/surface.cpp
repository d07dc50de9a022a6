#include "surface.h"

#include "text_qt.h"
#include "twips_qt.h"

#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace toolkit::qt {

namespace {
// A device pixel ratio the backing image can be made for right now.
qreal ownerRatio(const QWidget* owner) {
    return std::max<qreal>(1.0, owner->devicePixelRatioF());
}

// How long a frame of the owner's screen lasts, in whole milliseconds.
int frameMilliseconds(const QWidget* owner) {
    const QScreen* screen = owner->screen();
    const qreal hertz = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return std::max(1, static_cast<int>(1000 / hertz));
}

QRect spanning(QPoint a, QPoint b) {
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}
} // namespace

Surface::Surface(QWidget* owner, QSize logicalSize, QColor background)
    : m_owner(owner) {
    const qreal ratio = ownerRatio(owner);
    m_image = QImage(logicalSize * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    // Font points must mean what they mean in the controls, so the image takes
    // the screen's logical DPI instead of its own default.
    const int dotsPerMeter = qRound(logicalDpi() / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    m_image.fill(background);
    m_repaint.setSingleShot(true);
    QObject::connect(&m_repaint, &QTimer::timeout, &m_repaint, [this] { repaintDamage(); });
}

void Surface::beginPainting(QPainter& painter) {
    painter.begin(&m_image);
    // Hard edges, as designed; lines stay one device pixel, not a smear.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The drawing is in the image at once, where a grab finds it; the screen hears
// of it once the handler is done and at most once a frame. A late wake-up
// delivers every tick it owes at once, so a repaint per tick would paint and
// flush frames that nobody ever sees.
void Surface::damage(const QRect& logical) {
    m_damage |= logical.adjusted(-1, -1, 1, 1);
    if (m_repaint.isActive())
        return;
    const qint64 frame = frameMilliseconds(m_owner);
    const qint64 since = m_sinceRepaint.isValid() ? m_sinceRepaint.elapsed() : frame;
    m_repaint.start(static_cast<int>(std::max<qint64>(0, frame - since)));
}

void Surface::repaintDamage() {
    m_owner->update(m_damage);
    m_damage = QRect();
    m_sinceRepaint.start();
}

void Surface::box(int x1, int y1, int x2, int y2, Colour colour) {
    const QRect area = spanning(twipsToPixels(x1, y1), twipsToPixels(x2, y2));
    QPainter painter;
    beginPainting(painter);
    painter.fillRect(area, toQColor(colour));
    painter.end();
    damage(area);
}

void Surface::line(int x1, int y1, int x2, int y2, Colour colour) {
    const QPoint from = twipsToPixels(x1, y1);
    const QPoint to = twipsToPixels(x2, y2);
    QPainter painter;
    beginPainting(painter);
    painter.setPen(QPen(toQColor(colour), 0)); // cosmetic: one device pixel at any ratio
    painter.drawLine(from, to);
    painter.end();
    damage(spanning(from, to));
}

void Surface::circle(int centreX, int centreY, int radius, Colour colour) {
    const QPoint centre = twipsToPixels(centreX, centreY);
    const int r = twipsToPixels(radius);
    QPainter painter;
    beginPainting(painter);
    painter.setPen(QPen(toQColor(colour), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(centre), r, r);
    painter.end();
    damage(QRect(centre - QPoint(r, r), centre + QPoint(r, r)));
}

void Surface::point(int x, int y) {
    m_current = twipsToPixels(x, y);
    QPainter painter;
    beginPainting(painter);
    painter.setPen(QPen(m_foreground, 0));
    painter.drawPoint(m_current);
    painter.end();
    damage(QRect(m_current, QSize(1, 1)));
}

void Surface::print(const Text& design) {
    const QString text = toQString(design);
    QPainter painter;
    beginPainting(painter);
    painter.setFont(m_printFont);
    painter.setPen(m_foreground);
    const QFontMetrics metrics(m_printFont, &m_image);
    // The text's cell starts at the current place, as a caption's would.
    painter.drawText(m_current + QPoint(0, metrics.ascent()), text);
    painter.end();
    damage(QRect(m_current, QSize(metrics.horizontalAdvance(text), metrics.height())));
    m_current = QPoint(0, m_current.y() + metrics.height());
}

void Surface::setPrintFontSize(double points) {
    m_printFont.setPointSizeF(points);
}

void Surface::paint(QPainter& painter, const QRect& exposed) {
    const qreal ratio = ownerRatio(m_owner);
    if (!qFuzzyCompare(ratio, m_image.devicePixelRatio())) {
        // Moved to a screen of another ratio: keep the drawing, at the new resolution.
        const QSize logical = m_image.deviceIndependentSize().toSize();
        const int dotsPerMeter = m_image.dotsPerMeterX();
        m_image = m_image.scaled(logical * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_image.setDevicePixelRatio(ratio);
        m_image.setDotsPerMeterX(dotsPerMeter);
        m_image.setDotsPerMeterY(dotsPerMeter);
    }
    painter.drawImage(exposed.topLeft(), m_image,
                      QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

} // namespace toolkit::qt
