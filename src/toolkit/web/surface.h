#pragma once

#include "core/drawing.h"
#include "page.h"
#include "window.h"

namespace toolkit::web {

// Immediate drawing on a window's client area, in twips, made into boxes of
// CSS pixels here and filled by the page on a canvas under the controls. The
// page draws a CSS pixel on whole device pixels; when the canvas must be made
// anew (a zoom, another screen's pixel ratio) it asks for the kept drawing
// again, so it is crisp at any ratio and survives everything but the window's
// closing.
class Surface : private DrawingTarget, public Drawing {
public:
    // The print font's face as its CSS family list (fontFamily), and its size.
    Surface(ElementId window, Text printFamily, double printPoints);

private:
    int pixels(int twips) const override;
    void fill(std::span<const PixelBox> boxes, Colour colour) override;
    void grow(const PixelBox& box, const PixelBox& within, Colour colour) override;
    PrintedLine layOut(int x, int y, const Text& text, double points) override;
    void printAt(int x, int y, const Text& text, double points, Colour colour) override;
    void changed(const PixelBox&) override {}

    ElementId m_window;
    Text m_printFamily;
};

} // namespace toolkit::web
