#include "surface.h"

#include "text_qt.h"
#include "twips_qt.h"

#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace toolkit::qt {

namespace {
// The device pixel ratio the owner paints at right now.
qreal ownerRatio(const QWidget* owner) {
    return std::max<qreal>(1.0, owner->devicePixelRatioF());
}

// How long a frame of the owner's screen lasts, in whole milliseconds.
int frameMilliseconds(const QWidget* owner) {
    const QScreen* screen = owner->screen();
    const qreal hertz = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return std::max(1, static_cast<int>(1000 / hertz));
}

QRect toQRect(const PixelBox& box) {
    return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
}
} // namespace

Surface::Surface(QWidget* owner, QColor background, const QFont& printFont)
    : Drawing(*this, Keeping::Operations, printFont.pointSizeF())
    , m_owner(owner)
    , m_background(background)
    , m_printFont(printFont) {
    m_repaint.setSingleShot(true);
    QObject::connect(&m_repaint, &QTimer::timeout, &m_repaint, [this] { repaintDamage(); });
}

QFont Surface::printFontAt(double points) const {
    QFont font = m_printFont;
    font.setPointSizeF(points);
    return font;
}

QFont Surface::printFont() const {
    return printFontAt(printPoints());
}

int Surface::pixels(int twips) const {
    return twipsToPixels(twips);
}

// Device pixels, whatever the ratio: the painter is set to them while the
// list is replayed.
void Surface::fill(std::span<const PixelBox> boxes, Colour colour) {
    if (!m_painter)
        return;
    const QColor qColour = toQColor(colour);
    for (const PixelBox& box : boxes)
        m_painter->fillRect(toQRect(box), qColour);
}

PrintedLine Surface::layOut(int x, int y, const Text& text, double points) {
    const QFontMetrics metrics(printFontAt(points));
    const int height = metrics.height();
    // The ink may reach a pixel past the advance.
    return {{x - 1, y - 1, x + metrics.horizontalAdvance(toQString(text)) + 1, y + height}, height};
}

void Surface::printAt(int x, int y, const Text& text, double points, Colour colour) {
    if (!m_painter)
        return;
    const QFont font = printFontAt(points);
    m_painter->save();
    m_painter->resetTransform();
    m_painter->setFont(font);
    m_painter->setPen(toQColor(colour));
    m_painter->drawText(QPoint(x, y + QFontMetrics(font).ascent()), toQString(text));
    m_painter->restore();
}

// The screen hears of a change once the handler is done and at most once a
// frame since the last repaint: Qt folds every update until it paints, and a
// late wake-up delivers every tick it owes at once, so a repaint per tick
// would paint and flush frames that nobody ever sees.
void Surface::changed(const PixelBox& bounds) {
    // At a ratio of 1 the box is the pixels themselves. At others, Qt's
    // rounding of it to device pixels may differ from the drawing's by one.
    // An exact box matters: on X, a repaint that overlaps what was flushed
    // since the server last answered waits for it to answer first.
    QRect area = toQRect(bounds);
    if (ownerRatio(m_owner) != 1)
        area.adjust(-1, -1, 1, 1);
    const qint64 frame = frameMilliseconds(m_owner);
    const qint64 since = m_sinceRepaint.isValid() ? m_sinceRepaint.elapsed() : frame;
    if (!m_repaint.isActive() && since >= frame) {
        m_owner->update(area);
        return;
    }
    m_damage |= area;
    if (!m_repaint.isActive())
        m_repaint.start(static_cast<int>(frame - since));
}

void Surface::repaintDamage() {
    m_owner->update(m_damage);
    m_damage = QRect();
}

// The painter is the caller's own, made for this and ended after it; what a
// repaint may touch is already clipped to its damage.
void Surface::paintInto(QPainter& painter, const QRect& area, qreal ratio) {
    painter.fillRect(area, m_background);
    if (empty())
        return;
    // Hard edges, as designed; lines stay one device pixel, not a smear.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (ratio != 1)
        painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    m_painter = &painter;
    m_ratio = ratio;
    replay({area.left(), area.top(), area.right(), area.bottom()});
    m_painter = nullptr;
}

void Surface::paint(QPainter& painter, const QRect& exposed) {
    m_sinceRepaint.start();
    paintInto(painter, exposed, ownerRatio(m_owner));
}

QImage Surface::image() {
    const qreal ratio = ownerRatio(m_owner);
    QImage image(m_owner->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Font points must mean what they mean in the controls.
    const int dotsPerMeter = qRound(logicalDpi() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    paintInto(painter, m_owner->rect(), ratio);
    return image;
}

} // namespace toolkit::qt
