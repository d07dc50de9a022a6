// The contract's probe on the Win32 backend, run under wine: real windows on
// an X server, keys and clicks sent as messages through the program's own
// event loop, and the drawing read back from the window's DIB.

#include "core_clock.h"
#include "probe.h"
#include "toolkit/win32/application.h"
#include "toolkit/win32/form.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace contract::probe {

namespace {
toolkit::win32::Form& form(toolkit::Window& window) {
    return static_cast<toolkit::win32::Form&>(window);
}
} // namespace

const char* backend() {
    return "win32";
}

int host(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& suite) {
    // Shell scripts read what the suite prints: lines end without a carriage return.
    _setmode(_fileno(stdout), _O_BINARY);
    toolkit::win32::setUpProcess();
    return suite(std::vector<std::string>(argv + 1, argv + argc));
}

void settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        toolkit::win32::dispatch(message);
}

void useTestClock(toolkit::Window& window, toolkit::TextView timer) {
    core_clock::use(window, timer);
}

void advance(toolkit::Window& window, toolkit::TextView timer, std::chrono::milliseconds by) {
    core_clock::advance(window, timer, by);
}

toolkit::Colour pixel(toolkit::Window& window, int x, int y) {
    const int dpi = form(window).dpi();
    return form(window).surface().pixel(toolkit::twipsToPixels(x, dpi), toolkit::twipsToPixels(y, dpi));
}

bool isShown(toolkit::Window& window) {
    return form(window).hwnd() && IsWindowVisible(form(window).hwnd());
}

bool isFront(toolkit::Window& window) {
    settle();
    return form(window).hwnd() && GetForegroundWindow() == form(window).hwnd();
}

toolkit::Text focus(toolkit::Window& window) {
    settle();
    HWND focused = GetFocus();
    return focused ? form(window).controlName(focused) : toolkit::Text();
}

// The key as the keyboard would send it, with Shift held for backwards.
void pressTab(toolkit::Window& window, bool backwards) {
    settle();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    keys[VK_SHIFT] = backwards ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND target = GetFocus() ? GetFocus() : form(window).hwnd();
    MSG press{target, WM_KEYDOWN, VK_TAB, 1, GetTickCount(), {}};
    toolkit::win32::dispatch(press);
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
    settle();
}

// BM_CLICK presses and releases the mouse on the control, as a child's click does.
void click(toolkit::Window& window, toolkit::TextView name) {
    SendMessageW(form(window).controlWindow(name), BM_CLICK, 0, 0);
}

void closeBox(toolkit::Window& window) {
    SendMessageW(form(window).hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace contract::probe
