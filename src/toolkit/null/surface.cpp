#include "surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace toolkit::null {

namespace {
constexpr double kDotsPerInch = 96;
constexpr Colour kForeground{}; // black

int pixels(int twips) {
    return twipsToPixels(twips, kDotsPerInch);
}
} // namespace

Surface::Surface(int width, int height, Colour background, double printPoints)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width * height), background)
    , m_printPoints(printPoints) {}

void Surface::set(int x, int y, Colour colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<std::size_t>(y * m_width + x)] = colour;
}

Colour Surface::at(int x, int y) const {
    const int px = pixels(x);
    const int py = pixels(y);
    if (px < 0 || py < 0 || px >= m_width || py >= m_height)
        return {};
    return m_pixels[static_cast<std::size_t>(py * m_width + px)];
}

void Surface::box(int x1, int y1, int x2, int y2, Colour colour) {
    const auto [left, right] = std::minmax({pixels(x1), pixels(x2)});
    const auto [top, bottom] = std::minmax({pixels(y1), pixels(y2)});
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            set(x, y, colour);
    }
}

// Bresenham's, both ends included.
void Surface::line(int x1, int y1, int x2, int y2, Colour colour) {
    int x = pixels(x1);
    int y = pixels(y1);
    const int toX = pixels(x2);
    const int toY = pixels(y2);
    const int dx = std::abs(toX - x);
    const int dy = -std::abs(toY - y);
    const int stepX = x < toX ? 1 : -1;
    const int stepY = y < toY ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x, y, colour);
        if (x == toX && y == toY)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// The midpoint circle, one pixel wide.
void Surface::circle(int centreX, int centreY, int radius, Colour colour) {
    const int cx = pixels(centreX);
    const int cy = pixels(centreY);
    int x = pixels(radius);
    int y = 0;
    int error = 1 - x;
    while (x >= y) {
        for (const auto& [u, v] :
             {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}})
            set(cx + u, cy + v, colour);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

void Surface::point(int x, int y) {
    m_currentX = pixels(x);
    m_currentY = pixels(y);
    set(m_currentX, m_currentY, kForeground);
}

void Surface::print(const Text& text) {
    m_printed.push_back({m_currentX, m_currentY, text, m_printPoints});
    m_currentX = 0;
    m_currentY += static_cast<int>(std::lround(m_printPoints * kDotsPerInch / 72));
}

void Surface::setPrintFontSize(double points) {
    m_printPoints = points;
}

} // namespace toolkit::null
