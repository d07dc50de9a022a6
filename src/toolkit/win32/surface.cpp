#include "surface.h"

#include "fonts_win32.h"
#include "text_win32.h"

#include <algorithm>

namespace toolkit::win32 {

namespace {
COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// Both corners included, as the designs' boxes are.
RECT spanning(POINT a, POINT b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

} // namespace

Surface::Surface(HWND owner, int dpi, TwipRect clientArea, Colour background, const FontSpec& printFont)
    : m_owner(owner)
    , m_dpi(dpi)
    , m_clientArea(clientArea)
    , m_printFontSpec(printFont) {
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    makeBitmap(twipsToPixels(clientArea.width, dpi), twipsToPixels(clientArea.height, dpi));
    const RECT all{0, 0, m_size.cx, m_size.cy};
    HBRUSH brush = CreateSolidBrush(toColorRef(background));
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
    SetBkMode(m_dc, TRANSPARENT);
    makePrintFont();
}

Surface::~Surface() {
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    if (m_printFont)
        DeleteObject(m_printFont);
}

void Surface::makeBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = std::max(1, width);
    info.bmiHeader.biHeight = -std::max(1, height); // top-down: row 0 is the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(m_dc, made);
    if (!m_oldBitmap)
        m_oldBitmap = previous;
    m_bitmap = made;
    m_bits = static_cast<const DWORD*>(bits);
    m_size = {std::max(1, width), std::max(1, height)};
}

void Surface::makePrintFont() {
    if (m_printFont)
        DeleteObject(m_printFont);
    m_printFont = createDesignFont(m_printFontSpec, m_dpi);
    SelectObject(m_dc, m_printFont);
}

POINT Surface::toPixels(int x, int y) const {
    return {twipsToPixels(x, m_dpi), twipsToPixels(y, m_dpi)};
}

// The screen hears of it when the event loop next paints: Windows folds every
// invalidated rectangle into one WM_PAINT, so a burst of ticks costs one copy.
void Surface::damage(RECT area) {
    InflateRect(&area, 1, 1);
    InvalidateRect(m_owner, &area, FALSE);
}

void Surface::box(int x1, int y1, int x2, int y2, Colour colour) {
    const RECT area = spanning(toPixels(x1, y1), toPixels(x2, y2));
    HBRUSH brush = CreateSolidBrush(toColorRef(colour));
    FillRect(m_dc, &area, brush);
    DeleteObject(brush);
    damage(area);
}

void Surface::line(int x1, int y1, int x2, int y2, Colour colour) {
    const POINT from = toPixels(x1, y1);
    const POINT to = toPixels(x2, y2);
    HPEN pen = CreatePen(PS_SOLID, 1, toColorRef(colour));
    HGDIOBJ old = SelectObject(m_dc, pen);
    MoveToEx(m_dc, from.x, from.y, nullptr);
    LineTo(m_dc, to.x, to.y);
    // GDI leaves a line's last pixel out; the designs' lines end on it.
    SetPixelV(m_dc, to.x, to.y, toColorRef(colour));
    SelectObject(m_dc, old);
    DeleteObject(pen);
    damage(spanning(from, to));
}

void Surface::circle(int centreX, int centreY, int radius, Colour colour) {
    const POINT centre = toPixels(centreX, centreY);
    const int r = twipsToPixels(radius, m_dpi);
    HPEN pen = CreatePen(PS_SOLID, 1, toColorRef(colour));
    HGDIOBJ oldPen = SelectObject(m_dc, pen);
    HGDIOBJ oldBrush = SelectObject(m_dc, GetStockObject(HOLLOW_BRUSH));
    // The bounding box's right and bottom edges are outside the ellipse.
    Ellipse(m_dc, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
    SelectObject(m_dc, oldBrush);
    SelectObject(m_dc, oldPen);
    DeleteObject(pen);
    damage({centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1});
}

void Surface::point(int x, int y) {
    m_current = toPixels(x, y);
    SetPixelV(m_dc, m_current.x, m_current.y, m_foreground);
    damage({m_current.x, m_current.y, m_current.x + 1, m_current.y + 1});
}

void Surface::print(const Text& design) {
    const std::wstring text = toWide(design);
    SetTextColor(m_dc, m_foreground);
    // The text's cell starts at the current place, as a caption's would.
    SetTextAlign(m_dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(m_dc, m_current.x, m_current.y, text.c_str(), static_cast<int>(text.size()));
    SIZE extent{};
    GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    damage({m_current.x, m_current.y, m_current.x + extent.cx, m_current.y + metrics.tmHeight});
    m_current = {0, m_current.y + metrics.tmHeight};
}

void Surface::setPrintFontSize(double points) {
    m_printFontSpec.points = points;
    makePrintFont();
}

void Surface::paint(HDC target, const RECT& exposed) const {
    BitBlt(target, exposed.left, exposed.top, exposed.right - exposed.left, exposed.bottom - exposed.top,
           m_dc, exposed.left, exposed.top, SRCCOPY);
}

void Surface::setDpi(int dpi) {
    if (dpi == m_dpi)
        return;
    // Keep the drawing: scale the old bitmap into one of the new size.
    HDC oldDc = m_dc;
    HBITMAP oldBitmap = m_bitmap;
    const SIZE oldSize = m_size;
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ original = m_oldBitmap;
    m_oldBitmap = nullptr;
    makeBitmap(twipsToPixels(m_clientArea.width, dpi), twipsToPixels(m_clientArea.height, dpi));
    SetStretchBltMode(m_dc, COLORONCOLOR);
    StretchBlt(m_dc, 0, 0, m_size.cx, m_size.cy, oldDc, 0, 0, oldSize.cx, oldSize.cy, SRCCOPY);
    SelectObject(oldDc, original);
    DeleteObject(oldBitmap);
    DeleteDC(oldDc);
    SetBkMode(m_dc, TRANSPARENT);
    m_current = {MulDiv(m_current.x, dpi, m_dpi), MulDiv(m_current.y, dpi, m_dpi)};
    m_dpi = dpi;
    makePrintFont();
    InvalidateRect(m_owner, nullptr, FALSE);
}

Colour Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
        return {};
    GdiFlush();
    const DWORD value = m_bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.cx) +
                               static_cast<std::size_t>(x)];
    return rgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF));
}

} // namespace toolkit::win32
