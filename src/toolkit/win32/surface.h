#pragma once

#include "window.h"

#include <windows.h>

namespace toolkit::win32 {

// Immediate drawing on a window's client area, in twips. The drawing is kept in
// a device-independent bitmap the size of the client area in pixels, so it
// survives every repaint; the window copies it to the screen under its
// controls. A change of DPI scales the kept drawing to the new size.
class Surface : public toolkit::Surface {
public:
    Surface(HWND owner, int dpi, TwipRect clientArea, Colour background, const FontSpec& printFont);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void box(int x1, int y1, int x2, int y2, Colour colour) override;
    void line(int x1, int y1, int x2, int y2, Colour colour) override;
    void circle(int centreX, int centreY, int radius, Colour colour) override;
    void point(int x, int y) override;
    void print(const Text& text) override;
    void setPrintFontSize(double points) override;

    // The owner's WM_PAINT.
    void paint(HDC target, const RECT& exposed) const;
    void setDpi(int dpi);

    // The kept drawing at (x, y) in pixels, for tests that look at it.
    Colour pixel(int x, int y) const;

private:
    POINT toPixels(int x, int y) const;
    void makeBitmap(int width, int height);
    void makePrintFont();
    void damage(RECT area);

    HWND m_owner;
    int m_dpi;
    TwipRect m_clientArea;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    const DWORD* m_bits = nullptr;
    SIZE m_size{};
    FontSpec m_printFontSpec;
    HFONT m_printFont = nullptr;
    COLORREF m_foreground = RGB(0, 0, 0);
    POINT m_current{}; // pixels
};

} // namespace toolkit::win32
