/*
 * Keeps filled boxes as rows of colours in memory, which at() reads back by twips; text given to
 * printAt() leaves no pixels and is only listed.
 */
#include "surface.h"

#include <cmath>

namespace toolkit::null {

namespace {
constexpr double kDotsPerInch = 96;
} // namespace

Surface::Surface(int width, int height, Colour background, double printPoints)
    : Drawing(*this, Keeping::Pixels, printPoints)
    , m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width * height), background) {}

int Surface::pixels(int twips) const {
    return twipsToPixels(twips, kDotsPerInch);
}

Colour Surface::at(int x, int y) const {
    const int px = pixels(x);
    const int py = pixels(y);
    // Off the grid the answer is a default Colour, not the background.
    if (px < 0 || py < 0 || px >= m_width || py >= m_height)
        return {};
    return m_pixels[static_cast<std::size_t>(py * m_width + px)];
}

void Surface::fill(std::span<const PixelBox> boxes, Colour colour) {
    fillGrid(m_pixels.data(), m_width, m_height, boxes, colour);
}

PrintedLine Surface::layOut(int x, int y, const Text&, double points) {
    // At 9 points this gives 12 rows, y to y + 11; the width is not measured, so both sides are x.
    const int height = static_cast<int>(std::lround(points * kDotsPerInch / 72));
    return {{x, y, x, y + height - 1}, height};
}

void Surface::printAt(int x, int y, const Text& text, double points, Colour) {
    m_printed.push_back({x, y, text, points});
}

} // namespace toolkit::null
