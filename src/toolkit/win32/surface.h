#pragma once

#include "core/drawing.h"
#include "window.h"

#include <windows.h>

namespace toolkit::win32 {

// Immediate drawing on a window's client area, in twips. The drawing is kept
// in a device-independent bitmap of the designed client area in pixels, made
// at the first drawing, so it survives every repaint; the window copies it to
// the screen under its controls, and shows its background wherever a larger
// window reaches past it, or everywhere before anything is drawn. A change of
// DPI draws the kept drawing again at the new size.
class Surface : private DrawingTarget, public Drawing {
public:
    Surface(HWND owner, int dpi, TwipRect clientArea, Colour background, const FontSpec& printFont);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The owner's WM_PAINT.
    void paint(HDC target, const RECT& exposed) const;
    void setDpi(int dpi);

    // The kept drawing at (x, y) in pixels, for tests that look at it.
    Colour pixel(int x, int y) const;

private:
    int pixels(int twips) const override;
    void fill(std::span<const PixelBox> boxes, Colour colour) override;
    PrintedLine layOut(int x, int y, const Text& text, double points) override;
    void printAt(int x, int y, const Text& text, double points, Colour colour) override;
    void changed(const PixelBox& bounds) override;

    SIZE designedSize() const;
    void needBitmap();
    void makeBitmap();
    void usePrintFont(double points);

    HWND m_owner;
    int m_dpi;
    TwipRect m_clientArea;
    Colour m_background;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    DWORD* m_bits = nullptr;
    SIZE m_size{};
    FontSpec m_printFontSpec;
    HFONT m_printFont = nullptr;
    int m_printFontDpi = 0;
};

} // namespace toolkit::win32
