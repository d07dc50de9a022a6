#pragma once

#include "window.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace toolkit {

// A box of pixels, both corners included.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(const PixelBox& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    bool meets(const PixelBox& other) const {
        return other.left <= right && other.right >= left && other.top <= bottom && other.bottom >= top;
    }
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Fills boxes into a grid of pixels `width` wide, row after row from the top;
// what lies outside the grid is dropped.
template <class Pixel>
void fillGrid(Pixel* grid, int width, int height, std::span<const PixelBox> boxes, Pixel value) {
    for (const PixelBox& box : boxes) {
        const int right = std::min(width - 1, box.right);
        for (int y = std::max(0, box.top); y <= std::min(height - 1, box.bottom); ++y) {
            Pixel* row = grid + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = std::max(0, box.left); x <= right; ++x)
                row[x] = value;
        }
    }
}

// A line of printed text as the backend's font lays it out, in the drawing's
// pixels: where its ink may reach, and how far down the next line starts.
struct PrintedLine {
    PixelBox ink;
    int height = 0;
};

// What a backend does for the drawing: it knows its pixels, fills boxes of
// them and prints text. Which boxes, and where, the drawing decides.
class DrawingTarget {
public:
    // The drawing's pixels for `twips` at the backend's DPI.
    virtual int pixels(int twips) const = 0;
    // Device pixels to one of the drawing's: lines, circles and points are one
    // device pixel wide, boxes cover the device pixels of their pixels.
    virtual double deviceRatio() const { return 1; }
    // Boxes of device pixels, all in one colour.
    virtual void fill(std::span<const PixelBox> boxes, Colour colour) = 0;
    // A box that grows a strip within an earlier box of another colour (see
    // Drawing::add), both in device pixels; filling it is enough.
    virtual void grow(const PixelBox& box, const PixelBox& /*within*/, Colour colour) {
        fill(std::span(&box, 1), colour);
    }
    // Where `text` would go with the top left of its cell at (x, y), in the drawing's pixels.
    virtual PrintedLine layOut(int x, int y, const Text& text, double points) = 0;
    virtual void printAt(int x, int y, const Text& text, double points, Colour colour) = 0;
    // The drawing has changed within `bounds`, the drawing's pixels.
    virtual void changed(const PixelBox& bounds) = 0;

protected:
    ~DrawingTarget() = default;
};

// The drawing on a window's client area, written once for every backend: the
// twips of each call made into the backend's pixels, the print cursor, lines
// and circles rasterised, and the list of what was drawn, kept so that the
// same pixels can be drawn again at another DPI or ratio, or into a repaint.
// A box drops whatever it covers whole, and a call that repeats an earlier one
// takes its place, so the list stays short however long the window is used.
class Drawing : public Surface {
public:
    // Pixels: the target keeps the pixels, and each call paints at once.
    // Operations: the target keeps nothing, and paints by replaying the list.
    enum class Keeping { Pixels, Operations };

    Drawing(DrawingTarget& target, Keeping keeping, double printPoints);

    void box(int x1, int y1, int x2, int y2, Colour colour) override;
    void line(int x1, int y1, int x2, int y2, Colour colour) override;
    void circle(int centreX, int centreY, int radius, Colour colour) override;
    void point(int x, int y) override;
    void print(const Text& text) override;
    void setPrintFontSize(double points) override;

    // Paints everything kept whose bounds meet `area` (the drawing's pixels),
    // in order: into a repaint, or into a target made anew at another DPI.
    void replay(const PixelBox& area);
    void replay();
    bool empty() const { return m_operations.empty(); }
    double printPoints() const { return m_printPoints; }

private:
    enum class Kind { Box, Line, Circle, Point, Text };
    struct Operation {
        Kind kind;
        int a; // twips: corners, ends, or centre and radius; the print's place
        int b;
        int c;
        int d;
        Colour colour;
        Text text;         // printed text
        double points = 0; // its size
        int lines = 0;     // lines printed since the place was set
        PixelBox bounds{}; // the drawing's pixels
        int times = 1;     // text printed over itself this often
    };

    void add(Operation operation);
    void addShape(Kind kind, int a, int b, int c, int d, Colour colour);
    void paint(Operation& operation, int times = 1);
    PixelBox boundsOf(Operation& operation);
    const Operation* lastBoxLike(const Operation& box) const;
    const Operation* trackOf(const Operation& box) const;
    PixelBox deviceBox(const PixelBox& box) const;
    int device(int pixels) const;

    DrawingTarget& m_target;
    Keeping m_keeping;
    std::vector<Operation> m_operations;
    std::vector<PixelBox> m_cells; // scratch for rasterising
    double m_printPoints;
    // The print cursor: the place the last point set, and the lines printed since.
    int m_placeX = 0; // twips
    int m_placeY = 0;
    int m_placeLines = 0;
    bool m_placeAtLeft = false; // a print moved it to the left edge
    bool m_growing = false;     // the box being painted grows a strip
    PixelBox m_within{};        // within this box, device pixels
};

} // namespace toolkit
