/*
 * Passes the drawing core's pixel boxes and text to the page, which paints them on the window's
 * canvas.
 */
#include "surface.h"

#include "twips_web.h"

#include <utility>

namespace toolkit::web {

static_assert(sizeof(PixelBox) == 4 * sizeof(int), "the page reads boxes as four ints each");

// DrawingTarget is the first base, so it exists when Drawing receives *this; the members are set
// only after Drawing's constructor returns.
Surface::Surface(ElementId window, Text printFamily, double printPoints)
    : Drawing(*this, Keeping::Pixels, printPoints)
    , m_window(window)
    , m_printFamily(std::move(printFamily)) {}

int Surface::pixels(int twips) const {
    return web::pixels(twips);
}

void Surface::fill(std::span<const PixelBox> boxes, Colour colour) {
    // Needs at least one box, as front() on an empty span is undefined.
    page_fill(m_window, &boxes.front().left, static_cast<int>(boxes.size()), pageColour(colour));
}

void Surface::grow(const PixelBox& box, const PixelBox& within, Colour colour) {
    page_grow(m_window, box.left, box.top, box.right, box.bottom, within.right, pageColour(colour));
}

PrintedLine Surface::layOut(int x, int y, const Text& text, double points) {
    // Text at (10, 20) measuring 40 by 16 gives the box 9, 19, 51, 37 and the line height 16.
    int advanceAndHeight[2] = {0, 0};
    page_measure(m_printFamily.c_str(), points, text.c_str(), advanceAndHeight);
    // The ink may reach a little past the advance and the cell.
    return {{x - 1, y - 1, x + advanceAndHeight[0] + 1, y + advanceAndHeight[1] + 1}, advanceAndHeight[1]};
}

void Surface::printAt(int x, int y, const Text& text, double points, Colour colour) {
    page_print(m_window, x, y, m_printFamily.c_str(), points, pageColour(colour), text.c_str());
}

} // namespace toolkit::web
