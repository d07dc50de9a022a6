#pragma once

#include "page.h"
#include "window.h"

namespace toolkit::web {

// Immediate drawing on a window's client area, in twips, made into CSS pixels
// here and drawn by the page on a canvas under the controls. The page keeps
// the drawing as a list of what was drawn and draws it again whenever the
// canvas must be made anew (a zoom, another screen's pixel ratio), so it is
// crisp at any ratio and survives everything but the window's closing.
class Surface : public toolkit::Surface {
public:
    Surface(ElementId window, const FontSpec& printFont);

    void box(int x1, int y1, int x2, int y2, Colour colour) override;
    // One CSS pixel wide.
    void line(int x1, int y1, int x2, int y2, Colour colour) override;
    void circle(int centreX, int centreY, int radius, Colour colour) override;
    void point(int x, int y) override;
    void print(const Text& text) override;
    void setPrintFontSize(double points) override;

private:
    ElementId m_window;
    Text m_printFamily;
    double m_printPoints;
    Colour m_foreground{}; // black
    int m_currentX = 0;    // CSS pixels
    int m_currentY = 0;
};

} // namespace toolkit::web
