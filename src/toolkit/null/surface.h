#pragma once

#include "window.h"

#include <vector>

namespace toolkit::null {

// Drawing into a pixel grid in memory, at 96 DPI (15 twips a pixel), read
// back by tests. There are no fonts: print() only notes what it printed
// where, and a line of text is as tall as its point size at 96 DPI.
class Surface : public toolkit::Surface {
public:
    struct Printed {
        int x; // pixels
        int y;
        Text text;
        double points;
    };

    Surface(int width, int height, Colour background, double printPoints);

    void box(int x1, int y1, int x2, int y2, Colour colour) override;
    void line(int x1, int y1, int x2, int y2, Colour colour) override;
    void circle(int centreX, int centreY, int radius, Colour colour) override;
    void point(int x, int y) override;
    void print(const Text& text) override;
    void setPrintFontSize(double points) override;

    // The colour at (x, y) twips of the client area.
    Colour at(int x, int y) const;
    const std::vector<Printed>& printed() const { return m_printed; }

private:
    void set(int x, int y, Colour colour); // pixels; outside the grid is dropped

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
    std::vector<Printed> m_printed;
    double m_printPoints;
    int m_currentX = 0; // pixels
    int m_currentY = 0;
};

} // namespace toolkit::null
