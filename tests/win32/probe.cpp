// Prints what a child would see of the running program, one line per window
// and control, tab-separated UTF-8, for the session test to read:
//   window  NAME TITLE CLIENT-X CLIENT-Y WIDTH HEIGHT VISIBLE ACTIVE
//   control WINDOW NAME X Y WIDTH HEIGHT ENABLED CHECKED FOCUSED TEXT ACCESSIBLE-NAME DESCRIPTION
// Positions are screen pixels. It finds the windows by their class and the
// design names the program keeps on each of them.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {
constexpr wchar_t kFormClass[] = L"PikoraForm";

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::string atomText(HWND hwnd, const wchar_t* property) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, property)));
    if (!atom)
        return {};
    wchar_t name[256] = {};
    const UINT length = GlobalGetAtomNameW(atom, name, 256);
    return utf8(std::wstring(name, length));
}

std::string text(HWND hwnd) {
    wchar_t buffer[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000,
                        &length);
    return utf8(std::wstring(buffer, length));
}

HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

struct Walk {
    std::string window;
    HWND focus;
};

BOOL CALLBACK printControl(HWND hwnd, LPARAM context) {
    const auto& walk = *reinterpret_cast<const Walk*>(context);
    const std::string name = atomText(hwnd, L"PikoraName");
    if (name.empty())
        return TRUE;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const LRESULT checked = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    const bool isButton = lstrcmpiW(className, L"Button") == 0;
    std::printf("control\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%d\t%s\t%s\t%s\n", walk.window.c_str(),
                name.c_str(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                IsWindowEnabled(hwnd) ? 1 : 0, isButton && checked == BST_CHECKED ? 1 : 0,
                hwnd == walk.focus ? 1 : 0, text(hwnd).c_str(),
                atomText(hwnd, L"PikoraAccessibleName").c_str(),
                atomText(hwnd, L"PikoraAccessibleDescription").c_str());
    return TRUE;
}

BOOL CALLBACK printWindow(HWND hwnd, LPARAM) {
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    if (std::wstring(className) != kFormClass || !IsWindowVisible(hwnd))
        return TRUE;
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const std::string name = atomText(hwnd, L"PikoraName");
    std::printf("window\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t1\t%d\n", name.c_str(), text(hwnd).c_str(), origin.x,
                origin.y, client.right, client.bottom, GetForegroundWindow() == hwnd ? 1 : 0);
    Walk walk{name, focusOf(hwnd)};
    EnumChildWindows(hwnd, printControl, reinterpret_cast<LPARAM>(&walk));
    return TRUE;
}
} // namespace

int main() {
    EnumWindows(printWindow, 0);
    return 0;
}
