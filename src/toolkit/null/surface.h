#pragma once

#include "core/drawing.h"
#include "window.h"

#include <vector>

namespace toolkit::null {

// Drawing into a pixel grid in memory, at 96 DPI (15 twips a pixel), read
// back by tests. There are no fonts: print() only notes what it printed
// where, and a line of text is as tall as its point size at 96 DPI.
class Surface : private DrawingTarget, public Drawing {
public:
    struct Printed {
        int x; // pixels
        int y;
        Text text;
        double points;
    };

    Surface(int width, int height, Colour background, double printPoints);

    // The colour at (x, y) twips of the client area.
    Colour at(int x, int y) const;
    const std::vector<Printed>& printed() const { return m_printed; }

private:
    int pixels(int twips) const override;
    void fill(std::span<const PixelBox> boxes, Colour colour) override;
    PrintedLine layOut(int x, int y, const Text& text, double points) override;
    void printAt(int x, int y, const Text& text, double points, Colour colour) override;
    void changed(const PixelBox&) override {}

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
    std::vector<Printed> m_printed;
};

} // namespace toolkit::null
