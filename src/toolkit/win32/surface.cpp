#include "surface.h"

#include "fonts_win32.h"
#include "text_win32.h"

#include <algorithm>

namespace toolkit::win32 {

namespace {
COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

void fillRect(HDC dc, const RECT& area, Colour colour) {
    HBRUSH brush = CreateSolidBrush(toColorRef(colour));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}
} // namespace

Surface::Surface(HWND owner, int dpi, TwipRect clientArea, Colour background, const FontSpec& printFont)
    : Drawing(*this, Keeping::Pixels, printFont.points)
    , m_owner(owner)
    , m_dpi(dpi)
    , m_clientArea(clientArea)
    , m_background(background)
    , m_printFontSpec(printFont) {}

Surface::~Surface() {
    if (!m_dc)
        return;
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    if (m_printFont)
        DeleteObject(m_printFont);
}

SIZE Surface::designedSize() const {
    return {std::max(1, twipsToPixels(m_clientArea.width, m_dpi)),
            std::max(1, twipsToPixels(m_clientArea.height, m_dpi))};
}

// Made at the first drawing: a window never drawn on (the menu) is painted in
// its background colour and keeps no bitmap.
void Surface::needBitmap() {
    if (m_dc)
        return;
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SetBkMode(m_dc, TRANSPARENT);
    // The text's cell starts at the current place, as a caption's would.
    SetTextAlign(m_dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    makeBitmap();
}

// The designed client area at the DPI, in the background colour.
void Surface::makeBitmap() {
    const SIZE size = designedSize();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top-down: row 0 is the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(m_dc, made);
    if (m_oldBitmap)
        DeleteObject(previous);
    else
        m_oldBitmap = previous;
    m_bitmap = made;
    m_bits = static_cast<DWORD*>(bits);
    m_size = size;
    fillRect(m_dc, {0, 0, size.cx, size.cy}, m_background);
}

void Surface::usePrintFont(double points) {
    if (m_printFont && points == m_printFontSpec.points && m_printFontDpi == m_dpi)
        return;
    m_printFontSpec.points = points;
    m_printFontDpi = m_dpi;
    HFONT made = createDesignFont(m_printFontSpec, m_dpi);
    SelectObject(m_dc, made);
    if (m_printFont)
        DeleteObject(m_printFont);
    m_printFont = made;
}

int Surface::pixels(int twips) const {
    return twipsToPixels(twips, m_dpi);
}

// Straight into the bitmap's bits, once GDI has finished what it was asked.
void Surface::fill(std::span<const PixelBox> boxes, Colour colour) {
    needBitmap();
    GdiFlush();
    const DWORD value =
        static_cast<DWORD>(colour.red) << 16 | static_cast<DWORD>(colour.green) << 8 | colour.blue;
    fillGrid(m_bits, static_cast<int>(m_size.cx), static_cast<int>(m_size.cy), boxes, value);
}

PrintedLine Surface::layOut(int x, int y, const Text& design, double points) {
    needBitmap();
    usePrintFont(points);
    const std::wstring text = toWide(design);
    SIZE extent{};
    GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    return {{x - 1, y - 1, x + extent.cx, y + metrics.tmHeight}, metrics.tmHeight};
}

void Surface::printAt(int x, int y, const Text& design, double points, Colour colour) {
    needBitmap();
    usePrintFont(points);
    const std::wstring text = toWide(design);
    SetTextColor(m_dc, toColorRef(colour));
    TextOutW(m_dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// The screen hears of it when the event loop next paints: Windows folds every
// invalidated rectangle into one WM_PAINT, so a burst of ticks costs one copy.
void Surface::changed(const PixelBox& b) {
    const RECT area{b.left - 1, b.top - 1, b.right + 2, b.bottom + 2};
    InvalidateRect(m_owner, &area, FALSE);
}

// A window made larger than designed shows its background past the drawing,
// which stays where it was.
void Surface::paint(HDC target, const RECT& exposed) const {
    if (!m_dc) {
        fillRect(target, exposed, m_background);
        return;
    }
    const RECT kept{0, 0, m_size.cx, m_size.cy};
    RECT copied{};
    if (IntersectRect(&copied, &exposed, &kept)) {
        BitBlt(target, copied.left, copied.top, copied.right - copied.left, copied.bottom - copied.top, m_dc,
               copied.left, copied.top, SRCCOPY);
    }
    if (exposed.right > kept.right)
        fillRect(target, {std::max(exposed.left, kept.right), exposed.top, exposed.right, exposed.bottom},
                 m_background);
    if (exposed.bottom > kept.bottom)
        fillRect(target,
                 {exposed.left, std::max(exposed.top, kept.bottom), std::min(exposed.right, kept.right),
                  exposed.bottom},
                 m_background);
}

void Surface::setDpi(int dpi) {
    if (dpi == m_dpi)
        return;
    m_dpi = dpi;
    if (!m_dc)
        return;
    makeBitmap();
    replay();
    InvalidateRect(m_owner, nullptr, FALSE);
}

Colour Surface::pixel(int x, int y) const {
    const SIZE size = m_dc ? m_size : designedSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return {};
    if (!m_dc)
        return m_background;
    GdiFlush();
    const DWORD value = m_bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.cx) +
                               static_cast<std::size_t>(x)];
    return rgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF));
}

} // namespace toolkit::win32
