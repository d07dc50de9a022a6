#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace toolkit {

namespace {
constexpr Colour kForeground{}; // black

// Text printed over itself darkens the edges of its letters each time, as the
// window showed it; past this many times no pixel changes any more.
constexpr int kTimesSeen = 64;

PixelBox spanning(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
} // namespace

Drawing::Drawing(DrawingTarget& target, Keeping keeping, double printPoints)
    : m_target(target)
    , m_keeping(keeping)
    , m_printPoints(printPoints) {}

int Drawing::device(int pixels) const {
    const double ratio = m_target.deviceRatio();
    return ratio == 1 ? pixels : nearestInt(pixels * ratio);
}

// Every call but print: the shapes, with no text.
void Drawing::addShape(Kind kind, int a, int b, int c, int d, Colour colour) {
    add({kind, a, b, c, d, colour, {}, 0, 0, {}});
}

void Drawing::box(int x1, int y1, int x2, int y2, Colour colour) {
    addShape(Kind::Box, x1, y1, x2, y2, colour);
}

void Drawing::line(int x1, int y1, int x2, int y2, Colour colour) {
    addShape(Kind::Line, x1, y1, x2, y2, colour);
}

void Drawing::circle(int centreX, int centreY, int radius, Colour colour) {
    addShape(Kind::Circle, centreX, centreY, radius, 0, colour);
}

void Drawing::point(int x, int y) {
    m_placeX = x;
    m_placeY = y;
    m_placeLines = 0;
    m_placeAtLeft = false;
    addShape(Kind::Point, x, y, 0, 0, kForeground);
}

// The text's cell starts at the current place, as a caption's would; the
// next line starts at the left edge, one line further down.
void Drawing::print(const Text& text) {
    add({Kind::Text,
         m_placeAtLeft ? 0 : m_placeX,
         m_placeY,
         0,
         0,
         kForeground,
         text,
         m_printPoints,
         m_placeLines,
         {}});
    m_placeAtLeft = true;
    ++m_placeLines;
}

void Drawing::setPrintFontSize(double points) {
    m_printPoints = points;
}

PixelBox Drawing::boundsOf(Operation& op) {
    const DrawingTarget& t = m_target;
    switch (op.kind) {
    case Kind::Box:
    case Kind::Line:
        return spanning(t.pixels(op.a), t.pixels(op.b), t.pixels(op.c), t.pixels(op.d));
    case Kind::Circle: {
        const int x = t.pixels(op.a);
        const int y = t.pixels(op.b);
        const int r = t.pixels(op.c);
        return {x - r, y - r, x + r, y + r};
    }
    case Kind::Point:
        return spanning(t.pixels(op.a), t.pixels(op.b), t.pixels(op.a), t.pixels(op.b));
    case Kind::Text: {
        // Every line since the place has the same height at one size.
        const int x = m_target.pixels(op.a);
        const int top = m_target.pixels(op.b);
        const int height = m_target.layOut(x, top, op.text, op.points).height;
        return m_target.layOut(x, top + op.lines * height, op.text, op.points).ink;
    }
    }
    return {};
}

// The last operation, when it is a box that `box` repeats or lengthens: same
// left, top, bottom and colour, and at least as long.
const Drawing::Operation* Drawing::lastBoxLike(const Operation& box) const {
    if (m_operations.empty())
        return nullptr;
    const Operation& last = m_operations.back();
    if (last.kind != Kind::Box || !(last.colour == box.colour))
        return nullptr;
    const PixelBox& was = last.bounds;
    const PixelBox& now = box.bounds;
    if (was.left != now.left || was.top != now.top || was.bottom != now.bottom || now.right < was.right)
        return nullptr;
    return &last;
}

// The latest box before the last one that holds `box` and is of another colour.
const Drawing::Operation* Drawing::trackOf(const Operation& box) const {
    const auto within =
        std::find_if(m_operations.rbegin() + 1, m_operations.rend(), [&](const Operation& op) {
            return op.kind == Kind::Box && !(op.colour == box.colour) && op.bounds.contains(box.bounds);
        });
    return within == m_operations.rend() ? nullptr : &*within;
}

PixelBox Drawing::deviceBox(const PixelBox& b) const {
    const int left = device(b.left);
    const int top = device(b.top);
    return {left, top, std::max(left, device(b.right + 1) - 1), std::max(top, device(b.bottom + 1) - 1)};
}

void Drawing::add(Operation op) {
    op.bounds = boundsOf(op);
    // A box over the last one, pixel for pixel and in its colour, changes
    // nothing: a bar growing by less than a pixel a tick does so one tick in
    // three at 96 dpi, and the window need not hear of it.
    const Operation* like = op.kind == Kind::Box ? lastBoxLike(op) : nullptr;
    const bool repeatsLast = like && like->bounds == op.bounds;
    // A box like the last one inside an earlier box of another colour grows a
    // strip: a bar on its track, tick by tick. A backend may show the growth
    // its own way.
    const Operation* within = like ? trackOf(op) : nullptr;
    const bool grows = within != nullptr;
    PixelBox changed = op.bounds;
    if (grows) {
        m_within = deviceBox(within->bounds);
        // Only the growth is new.
        changed.left = std::min(changed.right, m_operations.back().bounds.right + 1);
    }
    if (op.kind == Kind::Box) {
        std::erase_if(m_operations, [&](const Operation& old) { return op.bounds.contains(old.bounds); });
    } else {
        const auto same = std::find_if(m_operations.begin(), m_operations.end(), [&](const Operation& old) {
            return old.kind == op.kind && old.a == op.a && old.b == op.b && old.c == op.c && old.d == op.d &&
                   old.colour == op.colour && old.text == op.text && old.points == op.points &&
                   old.lines == op.lines;
        });
        if (same != m_operations.end()) {
            op.times = std::min(kTimesSeen, same->times + 1);
            m_operations.erase(same);
        }
    }
    m_operations.push_back(std::move(op));
    Operation& added = m_operations.back();
    if (m_keeping == Keeping::Pixels) {
        m_growing = grows;
        paint(added);
        m_growing = false;
    }
    if (!repeatsLast)
        m_target.changed(changed);
}

void Drawing::replay(const PixelBox& area) {
    for (Operation& op : m_operations) {
        if (op.bounds.meets(area))
            paint(op, op.times);
    }
}

void Drawing::replay() {
    for (Operation& op : m_operations) {
        op.bounds = boundsOf(op);
        paint(op, op.times);
    }
}

void Drawing::paint(Operation& op, int times) {
    const DrawingTarget& t = m_target;
    m_cells.clear();
    const auto cell = [this](int x, int y) { m_cells.push_back({x, y, x, y}); };
    switch (op.kind) {
    case Kind::Box: {
        const PixelBox cells = deviceBox(op.bounds);
        if (m_growing)
            m_target.grow(cells, m_within, op.colour);
        else
            m_target.fill(std::span(&cells, 1), op.colour);
        return;
    }
    case Kind::Line: {
        // Bresenham's, both ends included.
        int x = device(t.pixels(op.a));
        int y = device(t.pixels(op.b));
        const int toX = device(t.pixels(op.c));
        const int toY = device(t.pixels(op.d));
        const int dx = std::abs(toX - x);
        const int dy = -std::abs(toY - y);
        const int stepX = x < toX ? 1 : -1;
        const int stepY = y < toY ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            cell(x, y);
            if (x == toX && y == toY)
                break;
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
        break;
    }
    case Kind::Circle: {
        // The midpoint circle, one pixel wide.
        const int cx = device(t.pixels(op.a));
        const int cy = device(t.pixels(op.b));
        int x = device(t.pixels(op.c));
        int y = 0;
        int error = 1 - x;
        while (x >= y) {
            for (const auto& [u, v] :
                 {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}})
                cell(cx + u, cy + v);
            ++y;
            if (error < 0) {
                error += 2 * y + 1;
            } else {
                --x;
                error += 2 * (y - x) + 1;
            }
        }
        break;
    }
    case Kind::Point:
        cell(device(op.bounds.left), device(op.bounds.top));
        break;
    case Kind::Text: {
        const int x = t.pixels(op.a);
        const int top = t.pixels(op.b);
        const int height = op.lines == 0 ? 0 : m_target.layOut(x, top, op.text, op.points).height;
        for (int i = 0; i < times; ++i)
            m_target.printAt(x, top + op.lines * height, op.text, op.points, op.colour);
        return;
    }
    }
    m_target.fill(m_cells, op.colour);
}

} // namespace toolkit
