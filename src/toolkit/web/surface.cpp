#include "surface.h"

#include "fonts_web.h"
#include "twips_web.h"

#include <algorithm>

namespace toolkit::web {

Surface::Surface(ElementId window, const FontSpec& printFont)
    : m_window(window)
    , m_printFamily(fontFamily(printFont.face))
    , m_printPoints(printFont.points) {}

void Surface::box(int x1, int y1, int x2, int y2, Colour colour) {
    const int left = pixels(x1);
    const int top = pixels(y1);
    const int right = pixels(x2);
    const int bottom = pixels(y2);
    page_box(m_window, std::min(left, right), std::min(top, bottom), std::max(left, right),
             std::max(top, bottom), pageColour(colour));
}

void Surface::line(int x1, int y1, int x2, int y2, Colour colour) {
    page_line(m_window, pixels(x1), pixels(y1), pixels(x2), pixels(y2), pageColour(colour));
}

void Surface::circle(int centreX, int centreY, int radius, Colour colour) {
    page_circle(m_window, pixels(centreX), pixels(centreY), pixels(radius), pageColour(colour));
}

void Surface::point(int x, int y) {
    m_currentX = pixels(x);
    m_currentY = pixels(y);
    page_box(m_window, m_currentX, m_currentY, m_currentX, m_currentY, pageColour(m_foreground));
}

void Surface::print(const Text& text) {
    const int lineHeight = page_print(m_window, m_currentX, m_currentY, m_printFamily.c_str(), m_printPoints,
                                      pageColour(m_foreground), text.c_str());
    m_currentX = 0;
    m_currentY += lineHeight;
}

void Surface::setPrintFontSize(double points) {
    m_printPoints = points;
}

} // namespace toolkit::web
