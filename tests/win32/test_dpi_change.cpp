// A window moved to a monitor of another DPI: Windows sends it WM_DPICHANGED
// with the new DPI and a suggested place. Its client area, every control and
// font, and the drawing kept so far follow, at every step of a round trip.
// An answer of two digits typed into a box shows both, read from the screen,
// at every DPI. And a system older than 10 finds the same DPIs with its own
// calls.

#define DOCTEST_CONFIG_IMPLEMENT
#include "checks.h"
#include "toolkit/win32/application.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/form.h"

#include <windows.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using toolkit::ControlKind;
using toolkit::PixelRect;
using toolkit::TwipRect;
using toolkit::twipsToPixels;

namespace {

constexpr toolkit::Colour kGreen = toolkit::rgb(128, 255, 128);
constexpr toolkit::Colour kBlue = toolkit::rgb(0, 0, 255);
constexpr TwipRect kClient{60, 345, 4980, 6900};
constexpr TwipRect kButton{840, 840, 3135, 405};
constexpr TwipRect kBox{2400, 1150, 400, 420};
constexpr double kBoxPoints = 14.25;

const toolkit::ControlSpec kControls[] = {
    {ControlKind::Button, u"Command1", u"いち", kButton},
    {ControlKind::TextBox, u"Text1", {}, kBox, {}, toolkit::pGothic(kBoxPoints)},
};

PixelRect clientRectOf(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

TEST_CASE("a DPI change moves, sizes and scales everything") {
    auto window = toolkit::createWindow({u"Form1", u"ぴ　こ　ら", kClient, kGreen}, kControls);
    auto& form = static_cast<toolkit::win32::Form&>(*window);
    window->showOrRaise();
    // A box drawn at the start: (500, 250) to (1500, 600) in twips.
    window->surface().box(500, 250, 1500, 600, kBlue);

    const struct {
        const char* row;
        int dpi;
    } rows[] = {{"to 150 %", 144}, {"to 200 %", 192}, {"back to 100 %", 96}};
    for (const auto& each : rows) {
        INFO(each.row);
        RECT suggested{100, 100, 600, 800};
        SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(each.dpi, each.dpi),
                     reinterpret_cast<LPARAM>(&suggested));

        RECT client;
        GetClientRect(form.hwnd(), &client);
        CHECK(static_cast<int>(client.right) == twipsToPixels(kClient.width, each.dpi));
        CHECK(static_cast<int>(client.bottom) == twipsToPixels(kClient.height, each.dpi));
        RECT frame;
        GetWindowRect(form.hwnd(), &frame);
        CHECK(static_cast<int>(frame.left) == 100);

        const struct {
            const char* row;
            toolkit::TextView name;
            TwipRect twips;
        } controls[] = {{"Command1", u"Command1", kButton}, {"Text1", u"Text1", kBox}};
        for (const auto& control : controls) {
            INFO(control.row);
            CHECK(clientRectOf(form.controlWindow(control.name)) == twipsToPixels(control.twips, each.dpi));
        }
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.controlWindow(u"Text1"), WM_GETFONT, 0, 0)),
                   sizeof(font), &font);
        CHECK(static_cast<int>(font.lfHeight) == -static_cast<int>(std::lround(kBoxPoints * each.dpi / 72)));

        // The kept drawing, scaled: inside the box, and just beyond its right edge.
        const auto at = [&](int x, int y) {
            return form.surface().pixel(twipsToPixels(x, each.dpi), twipsToPixels(y, each.dpi));
        };
        CHECK(at(1000, 400) == kBlue);
        CHECK(at(1600, 400) == kGreen);
    }
    window.reset();
}

// The runs of columns holding a dark pixel in `width` x `height` pixels of
// `source` from (x, y): the glyphs, as far as they are apart. Rows with no
// white in them are edges, not glyphs.
std::vector<std::pair<int, int>> inkRuns(HDC source, int x, int y, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC copy = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    const auto at = [&](int column, int row) { return pixels[row * width + column] & 0xFFFFFF; };
    const auto dark = [&](int column, int row) {
        const DWORD p = at(column, row);
        return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 128;
    };
    std::vector<bool> glyphRow(height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width && !glyphRow[row]; ++column)
            glyphRow[row] = at(column, row) == 0xFFFFFF;
    }
    std::vector<std::pair<int, int>> runs;
    for (int column = 0; column < width; ++column) {
        bool ink = false;
        for (int row = 0; row < height && !ink; ++row)
            ink = glyphRow[row] && dark(column, row);
        if (ink && !runs.empty() && runs.back().second == column)
            runs.back().second = column + 1;
        else if (ink)
            runs.emplace_back(column, column + 1);
    }
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    return runs;
}

int inkWidth(const std::vector<std::pair<int, int>>& runs) {
    return runs.empty() ? 0 : runs.back().second - runs.front().first;
}

constexpr int kEdge = 2;
// An answer box as the challenge screens have it, alone.
const toolkit::ControlSpec kAnswerBox[] = {
    {ControlKind::TextBox, u"Text1", {}, kBox, {}, toolkit::pGothic(kBoxPoints)},
};

// "12" typed at 96 dpi scrolled the box and hid the "1" when the stand-in for
// the P face drew its digits 0.63 em wide.
TEST_CASE("two typed digits fit their box") {
    auto window = toolkit::createWindow({u"Form4", u"３にちょうせん", kClient, kGreen}, kAnswerBox);
    auto& form = static_cast<toolkit::win32::Form&>(*window);
    window->showOrRaise();
    const HWND box = form.controlWindow(u"Text1");
    for (const int dpi : {96, 120, 144, 192}) {
        INFO(dpi, " dpi");
        RECT suggested{100, 100, 600, 800};
        SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        SetWindowTextW(box, L"");
        SetFocus(box);
        for (const wchar_t digit : {L'1', L'2'})
            SendMessageW(box, WM_CHAR, digit, 0);
        HideCaret(box);
        RedrawWindow(form.hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);

        // The box's client area as it shows on the screen, inside the 2 px
        // of its sunken edge...
        RECT client;
        GetClientRect(box, &client);
        HDC shownDc = GetDC(box);
        const auto shown =
            inkRuns(shownDc, kEdge, kEdge, client.right - 2 * kEdge, client.bottom - 2 * kEdge);
        ReleaseDC(box, shownDc);
        ShowCaret(box);

        // ...against "12" in the box's font, drawn whole.
        HDC canvas = CreateCompatibleDC(nullptr);
        HBITMAP paper = CreateCompatibleBitmap(GetDC(nullptr), 4 * client.right, client.bottom);
        SelectObject(canvas, paper);
        RECT all{0, 0, 4 * client.right, client.bottom};
        FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        TextOutW(canvas, 0, 0, L"12", 2);
        const auto whole = inkRuns(canvas, 0, 0, 4 * client.right, client.bottom);
        DeleteDC(canvas);
        DeleteObject(paper);

        CHECK(shown.size() == 2);
        CHECK(inkWidth(shown) == inkWidth(whole));
    }
    window.reset();
}

// Where Windows lacks the DPI calls of 10, the program finds the same DPIs and
// frames with those of 8.1, or of 7, as the newer calls give here.
TEST_CASE("older systems find the same DPI") {
    using namespace toolkit::win32;
    auto window = toolkit::createWindow({u"Form1", u"ぴ　こ　ら", kClient, kGreen}, kControls);
    const HWND hwnd = static_cast<Form&>(*window).hwnd();
    const int dpi = static_cast<int>(GetDpiForSystem());
    RECT expected{0, 0, 332, 460};
    AdjustWindowRectExForDpi(&expected, WS_OVERLAPPEDWINDOW, FALSE, 0, static_cast<UINT>(dpi));

    const struct {
        const char* row;
        DpiCalls calls;
        bool perMonitor;
    } rows[] = {
        {"Windows 8.1: shcore's per-monitor calls", findDpiCalls(nullptr, LoadLibraryW(L"shcore.dll")), true},
        {"Windows 7: the system's DPI", findDpiCalls(nullptr, nullptr), false},
    };
    for (const auto& each : rows) {
        INFO(each.row);
        CHECK((each.calls.dpiForMonitor != nullptr) == each.perMonitor);
        CHECK(!each.calls.dpiForWindow);
        CHECK(!each.calls.adjustForDpi);
        CHECK(systemDpi(each.calls) == dpi);
        CHECK(windowDpi(hwnd, each.calls) == static_cast<int>(GetDpiForWindow(hwnd)));
        RECT frame{0, 0, 332, 460};
        frameForClient(frame, WS_OVERLAPPEDWINDOW, 0, dpi, each.calls);
        CHECK(EqualRect(&frame, &expected));
    }
}

} // namespace

int main(int argc, char** argv) {
    toolkit::win32::setUpProcess();
    return doctest::Context(argc, argv).run();
}
