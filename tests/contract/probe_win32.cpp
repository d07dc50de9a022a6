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
#include <string>

namespace contract::probe {

namespace {
toolkit::win32::Form& form(toolkit::Window& window) {
    return *toolkit::win32::form(window);
}

HWND controlWindow(toolkit::Window& window, toolkit::TextView name) {
    return form(window).controlWindow(name);
}

std::wstring windowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

toolkit::Text fromWide(const std::wstring& wide) {
    return toolkit::Text(wide.begin(), wide.end());
}

// What the window keeps under `property`, as a tool in another process reads it.
toolkit::Text keptText(HWND hwnd, const wchar_t* property) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, property)));
    wchar_t text[256] = {};
    if (atom)
        GlobalGetAtomNameW(atom, text, 256);
    return fromWide(text);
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

// The key as the keyboard would send it, down and up through the event loop,
// with Shift held for Shift+Tab.
void press(toolkit::Window& window, Key key) {
    static constexpr WPARAM kKeys[] = {VK_TAB, VK_TAB,  VK_RETURN, VK_SPACE,
                                       VK_UP,  VK_DOWN, VK_LEFT,   VK_RIGHT};
    settle();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    keys[VK_SHIFT] = key == Key::BackTab ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND target = GetFocus() ? GetFocus() : form(window).hwnd();
    const WPARAM code = kKeys[static_cast<int>(key)];
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(code), MAPVK_VK_TO_VSC)) << 16;
    toolkit::win32::dispatch(MSG{target, WM_KEYDOWN, code, scan | 1, GetTickCount(), {}});
    settle();
    toolkit::win32::dispatch(MSG{target, WM_KEYUP, code, scan | 1 | 0xC0000000, GetTickCount(), {}});
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
    settle();
}

void type(toolkit::Window& window, toolkit::TextView text) {
    settle();
    HWND target = GetFocus() ? GetFocus() : form(window).hwnd();
    for (const char16_t c : text)
        toolkit::win32::dispatch(MSG{target, WM_CHAR, static_cast<WPARAM>(c), 1, GetTickCount(), {}});
    settle();
}

toolkit::Text selectedText(toolkit::Window& window, toolkit::TextView name) {
    HWND box = controlWindow(window, name);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return fromWide(windowText(box).substr(start, end - start));
}

Font font(toolkit::Window& window, toolkit::TextView name) {
    auto made = reinterpret_cast<HFONT>(SendMessageW(controlWindow(window, name), WM_GETFONT, 0, 0));
    LOGFONTW font{};
    GetObjectW(made, sizeof font, &font);
    return {fromWide(font.lfFaceName), -font.lfHeight * 72.0 / form(window).dpi(),
            static_cast<int>(font.lfWeight)};
}

toolkit::Text accessibleName(toolkit::Window& window, toolkit::TextView name) {
    return keptText(controlWindow(window, name), toolkit::win32::kAccessibleNameProperty);
}

toolkit::Text accessibleDescription(toolkit::Window& window, toolkit::TextView name) {
    return keptText(controlWindow(window, name), toolkit::win32::kAccessibleDescriptionProperty);
}

// As a click on the title bar does: the window comes to the front and is activated.
void activate(toolkit::Window& window) {
    SetForegroundWindow(form(window).hwnd());
    SetActiveWindow(form(window).hwnd());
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
