// A window made larger than designed by dragging its sizable border: what the
// drag uncovers shows the window's background colour, and the drawing kept so
// far stays where it was. Read from the screen, as a child would see it.

#define DOCTEST_CONFIG_IMPLEMENT
#include "checks.h"
#include "toolkit/win32/application.h"
#include "toolkit/win32/form.h"

#include <windows.h>

#include <memory>

using toolkit::TwipRect;
using toolkit::twipsToPixels;

namespace {

constexpr toolkit::Colour kYellow = toolkit::rgb(255, 255, 192);
constexpr toolkit::Colour kBlue = toolkit::rgb(0, 0, 255);
constexpr TwipRect kClient{1065, 345, 5775, 5790};

toolkit::Colour shown(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return toolkit::rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

TEST_CASE("a resized window shows its background colour") {
    auto window = toolkit::createWindow({u"Form4", u"３にちょうせん", kClient, kYellow}, {});
    auto& form = static_cast<toolkit::win32::Form&>(*window);
    window->showOrRaise();
    // A box along the designed client area's bottom right corner.
    window->surface().box(kClient.width - 1500, kClient.height - 600, kClient.width, kClient.height, kBlue);

    RECT frame;
    GetWindowRect(form.hwnd(), &frame);
    SetWindowPos(form.hwnd(), nullptr, 0, 0, frame.right - frame.left + 120, frame.bottom - frame.top + 90,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(form.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GdiFlush();

    RECT client;
    GetClientRect(form.hwnd(), &client);
    const int width = twipsToPixels(kClient.width, 96);
    const int height = twipsToPixels(kClient.height, 96);
    CHECK(client.right >= width + 100);
    CHECK(client.bottom >= height + 80);
    const struct {
        const char* row;
        int x;
        int y;
        toolkit::Colour colour;
    } rows[] = {
        {"the kept box, where it was", width - 10, height - 10, kBlue},
        {"right of the designed area", width + 50, height / 2, kYellow},
        {"below it", width / 2, height + 40, kYellow},
        {"past its corner", width + 50, height + 40, kYellow},
        {"the new area's far corner", static_cast<int>(client.right) - 2, static_cast<int>(client.bottom) - 2,
         kYellow},
    };
    for (const auto& each : rows) {
        INFO(each.row);
        CHECK(shown(form.hwnd(), each.x, each.y) == each.colour);
    }
    window.reset();
}

} // namespace

int main(int argc, char** argv) {
    toolkit::win32::setUpProcess();
    return doctest::Context(argc, argv).run();
}
